// Opening the disk map of a D81 with 120 files, goal under 100 ms: the first
// opening after a listing (the image tool maps the working copy through the
// interpreter, the program reads the map and the window draws it), an
// opening of the kept map, and the image tool's map alone. Medians; the
// ratio is the first opening against the goal.
//   usage: bench_diskmap [runs]
#include "pairedruns.h"
#include "programbench.h"

#include "model/prompts.h"
#include "support/imagetool.h"
#include "support/toolsfolder.h"
#include "ui/mainwindow/tform1.h"
#include "ui/mainwindow/allforms.h"
#include "ui/windows/tformdiskmap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace df;

constexpr int kFiles = 120;
constexpr double kGoalSeconds = 0.100;

class NoDialogs final : public Prompter {
public:
    PromptAnswer message(const MessageRequest& request) override
    {
        throw std::runtime_error("message box: " + request.text.toStdString());
    }
    std::optional<QString> file(const FileRequest&) override { throw std::runtime_error("file dialog"); }
    std::optional<QColor> colour(const QColor&, const QString&) override { throw std::runtime_error("colour dialog"); }
};

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Opens the map and lets the window draw it once.
void openMap()
{
    Form1->DiskmapLinks1Click();
    auto* window = Form1->findChild<TFormDiskMap*>(QStringLiteral("FormDiskMap"));
    if (!window || !window->isVisible() || window->map().files.size() != kFiles)
        throw std::runtime_error("the map did not open with every file");
    window->Map->grab();
}

int run(int runs)
{
    test::ToolsFolder tools;
    if (!tools.isValid())
        throw std::runtime_error("no program folder (is build/dist built?)");
    NoDialogs noDialogs;
    setPrompter(&noDialogs);

    const QString image = tools.path(QStringLiteral("bench.d81"));
    if (auto failed = test::runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("bench,bn"),
                                                 QStringLiteral("d81"), image}))
        throw std::runtime_error(failed->toStdString());
    QFile source(tools.path(QStringLiteral("source.bin")));
    if (!source.open(QIODevice::WriteOnly))
        throw std::runtime_error("source.bin");
    source.write(QByteArray(20 * 254, 'x'));
    source.close();
    // One call writes them all: 120 files of 20 blocks.
    QStringList args{image};
    for (int i = 0; i < kFiles; ++i)
        args << QStringLiteral("-write") << source.fileName() << QStringLiteral("file%1").arg(i, 3, 10, QLatin1Char('0'));
    if (auto failed = test::runImageTool(tools, args))
        throw std::runtime_error(failed->toStdString());

    QDir::setCurrent(tools.programFolder());
    FormSet forms;
    Form1->Language = QStringLiteral("us");
    const bench::Calls raw{{tools.path(QStringLiteral("c1541")).toStdString(), image.toStdString(), "-map"}};

    std::vector<double> first, kept, tool;
    for (int i = 0; i <= runs; ++i) {
        Form1->openImage(image);   // a new listing: the next opening maps again
        if (Form1->ListBox1->count() != kFiles)
            throw std::runtime_error("the image was not listed");
        const double a = seconds(openMap);
        const double b = seconds(openMap);
        QDir::setCurrent(tools.toolsFolder());
        const double c = bench::timeCalls(raw);
        QDir::setCurrent(tools.programFolder());
        if (i == 0)
            continue;   // the untimed round warms the caches
        first.push_back(a);
        kept.push_back(b);
        tool.push_back(c);
    }
    const auto ms = [](double s) { return s * 1000; };
    std::printf("Opening the disk map of a D81 with %d files (%d runs, medians)\n", kFiles, runs);
    std::printf("  %-48s %.1f ms\n", "first opening after a listing", ms(bench::median(first)));
    std::printf("  %-48s %.1f ms\n", "opening again (the kept map)", ms(bench::median(kept)));
    std::printf("  %-48s %.1f ms\n", "the image tool alone: c1541 IMG -map", ms(bench::median(tool)));
    std::printf("  ratio (first opening / 100 ms goal): %.2f\n", bench::median(first) / kGoalSeconds);
    std::fflush(stdout);
    setPrompter(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBench(argc, argv, 5, run);
}
