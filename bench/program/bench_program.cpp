// The program's own operations, as a user starts them, against the raw time
// of the tools doing the same work: start with the demo image until its
// listing and the drive's status show, load an image into the left pane, list
// the virtual drive, copy one file to the floppy and one to the image. The
// program runs its real scripts through the interpreter and the stand-ins on
// the virtual drive set to answer instantly, so what the program adds (its
// waits, fixed pauses, drive detection and status reads) is what the ratio
// shows. The program runs twice per paired run: with its direct tool runs
// ending when the interpreter ends, and with them ending on their next fixed
// tick as before, so both figures stand side by side. Beside each program
// figure stands the part of it that is still fixed waiting (the runner's
// sleeps that no event can end).
//   usage: bench_program [paired runs]
#include "pairedruns.h"
#include "programbench.h"

#include "model/flagstrings.h"
#include "model/prompts.h"
#include "runner/eventwait.h"
#include "runner/scriptrunner.h"
#include "support/drivesettings.h"
#include "support/imagetool.h"
#include "support/toolsfolder.h"
#include "ui/mainwindow/tform1.h"
#include "ui/mainwindow/allforms.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace df;

// Any dialog would wait for a user who is not there: the run is void.
class NoDialogs final : public Prompter {
public:
    PromptAnswer message(const MessageRequest& request) override
    {
        throw std::runtime_error("message box: " + request.text.toStdString());
    }
    std::optional<QString> file(const FileRequest&) override { throw std::runtime_error("file dialog"); }
    std::optional<QColor> colour(const QColor&, const QString&) override { throw std::runtime_error("colour dialog"); }
};

enum class Waits { EndOnExit, FixedTicks };

struct Operation {
    std::string title;
    std::string rawLabel;
    std::function<void()> prepare;   // untimed: undoes the last run
    std::function<void()> program;   // the program's handler
    bench::Calls raw;                // the tools doing the same work
    std::function<void()> check;     // untimed: throws when the work went wrong
};

// Where a program run's clock stops when the work ends before its handler
// returns (the start ends with the listing shown; the windows then close).
std::optional<double> g_stoppedAt;
QElapsedTimer g_clock;

void stopClock() { g_stoppedAt = double(g_clock.nsecsElapsed()) / 1e9; }

double seconds(const std::function<void()>& work)
{
    g_stoppedAt.reset();
    g_clock.start();
    work();
    const double took = double(g_clock.nsecsElapsed()) / 1e9;
    return g_stoppedAt.value_or(took);
}

struct ProgramRun {
    double seconds = 0;
    double fixedSeconds = 0;   // of it, in the runner's fixed sleeps
};

std::string ms(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", s * 1000);
    return text;
}

int lineOf(const QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(QLatin1Char('"') + name + QLatin1Char('"')))
            return i;
    return -1;
}

void makeCurrent(QListWidget* list, const QString& name, QStringList& workList)
{
    const int row = lineOf(list, name);
    if (row < 0)
        throw std::runtime_error("no line " + name.toStdString());
    list->clearSelection();
    list->setCurrentRow(row);
    workList = QStringList{list->item(row)->text()};
}

void tool(const test::ToolsFolder& tools, const QStringList& args)
{
    if (const std::optional<QString> failed = test::runImageTool(tools, args))
        throw std::runtime_error("c1541 " + args.join(' ').toStdString() + ": " + failed->toStdString());
}

void measure(const Operation& op, int runs, const test::ToolsFolder& tools)
{
    std::vector<double> onExit, onTicks, raw, onExitFixed, onTicksFixed;
    const auto timeProgram = [&](Waits waits) {
        op.prepare();
        // Hooks with a sleep of their own sleep the ticks of the direct
        // runs out whole, as the waits did before; the pauses stay real.
        std::optional<ScopedRunnerHooks> hooks;
        if (waits == Waits::FixedTicks)
            hooks.emplace(RunnerHooks{[](int ms) { QThread::msleep(ms); }, {}, {}});
        const qint64 fixedBefore = fixedWaitedNs();
        ProgramRun run;
        run.seconds = seconds(op.program);
        run.fixedSeconds = std::min(run.seconds, double(fixedWaitedNs() - fixedBefore) / 1e9);
        op.check();
        return run;
    };
    const auto timeRaw = [&] {
        op.prepare();
        QDir::setCurrent(tools.toolsFolder());
        const double took = bench::timeCalls(op.raw);
        QDir::setCurrent(tools.programFolder());
        return took;
    };
    const auto record = [](const ProgramRun& run, std::vector<double>& total, std::vector<double>& fixed) {
        total.push_back(run.seconds);
        fixed.push_back(run.fixedSeconds);
    };
    // One untimed round warms the caches.
    timeProgram(Waits::EndOnExit);
    timeRaw();
    for (int i = 0; i < runs; ++i) {
        // The order turns from run to run, so a busy moment hits every side alike.
        if (i % 2 == 0) {
            raw.push_back(timeRaw());
            record(timeProgram(Waits::EndOnExit), onExit, onExitFixed);
            record(timeProgram(Waits::FixedTicks), onTicks, onTicksFixed);
        } else {
            record(timeProgram(Waits::FixedTicks), onTicks, onTicksFixed);
            record(timeProgram(Waits::EndOnExit), onExit, onExitFixed);
            raw.push_back(timeRaw());
        }
    }
    const double exitMedian = bench::median(onExit), ticksMedian = bench::median(onTicks),
                 rawMedian = bench::median(raw);
    const auto fixedNote = [](const std::vector<double>& fixed) {
        return "   (fixed waiting " + ms(bench::median(fixed)) + ")";
    };
    std::printf("%s\n", op.title.c_str());
    std::printf("  %-44s %s%s\n", "program, direct runs end with the tool", ms(exitMedian).c_str(),
                fixedNote(onExitFixed).c_str());
    std::printf("  %-44s %s%s\n", "program, direct runs end on a fixed tick", ms(ticksMedian).c_str(),
                fixedNote(onTicksFixed).c_str());
    std::printf("  %-44s %s\n", ("raw tools: " + op.rawLabel).c_str(), ms(rawMedian).c_str());
    std::printf("  ratio (program / tools): %.1f   fixed ticks / ending with the tool: %.2f\n\n",
                rawMedian > 0 ? exitMedian / rawMedian : 0, exitMedian > 0 ? ticksMedian / exitMedian : 0);
    std::fflush(stdout);
}

// The program started as a user starts it with the demo image (as main()
// does: windows made, the first show, the drive's detection, the image
// named on the command line), until the image's listing and the drive's
// status are shown.
Operation startOperation(const test::ToolsFolder& tools)
{
    const QString demo = tools.path(QStringLiteral("diskferry-demo.d64"));
    QFile::remove(demo);
    if (!QFile::copy(QStringLiteral(DISKFERRY_DIST_DIR "/demo/diskferry-demo.d64"), demo))
        throw std::runtime_error("no demo image in the program folder (is build/dist built?)");
    const auto shown = std::make_shared<bool>(false);
    const std::string instcbm = tools.path(QStringLiteral("instcbm")).toStdString();
    const std::string cbmctrl = tools.path(QStringLiteral("cbmctrl")).toStdString();
    const std::string c1541 = tools.path(QStringLiteral("c1541")).toStdString();
    return {"Start to the demo listing",
            "instcbm --check + cbmctrl detect, status + c1541 IMG -list",
            [&tools, shown] {
                *shown = false;
                QDir::setCurrent(tools.programFolder());
            },
            [demo, shown] {
                FormSet forms;
                Form1->show();
                Form1->CBMStatusButtonClick();
                Form1->openImage(demo);
                stopClock();
                *shown = Form1->ListBox1->count() > 0 && !Form1->StatusCBM->text().isEmpty()
                      && Form1->StatusCBM->text() != QLatin1String("StatusCBM");
                Form1->ImageModified = kNein;
            },
            {{instcbm, "--check"}, {cbmctrl, "detect"}, {cbmctrl, "status", "8"}, {c1541, demo.toStdString(), "-list"}},
            [shown] {
                if (!*shown)
                    throw std::runtime_error("the demo listing or the drive's status was not shown");
            }};
}

int run(int runs)
{
    test::ToolsFolder tools;
    if (!tools.isValid() || !test::writeDriveSettings(tools, {}))
        throw std::runtime_error("no program folder (is build/dist built?)");
    NoDialogs noDialogs;
    setPrompter(&noDialogs);
    QDir::setCurrent(tools.programFolder());

    std::printf("The program's operations against the raw tools (%d paired runs, medians; the virtual drive "
                "answers instantly)\n\n",
                runs);
    measure(startOperation(tools), runs, tools);
    QDir::setCurrent(tools.programFolder());

    FormSet forms;
    Form1->Language = QStringLiteral("us");
    Form1->TransferMode = QStringLiteral("--transfer=serial2");
    Form1->SerialD64Seconds = 1;

    // The image: one 40-block program to send to the floppy.
    const QString image = tools.path(QStringLiteral("bench.d64"));
    tool(tools, {QStringLiteral("-format"), QStringLiteral("bench,bn"), QStringLiteral("d64"), image});
    if (auto failed = test::writeIntoImage(tools, QStringLiteral("bench.d64"), QStringLiteral("data"),
                                           QByteArray("\x01\x08", 2) + QByteArray(40 * 254 - 2, 'd')))
        throw std::runtime_error(failed->toStdString());
    Form1->openImage(image);
    Form1->cbmDIRClick();
    const QString disk = tools.path(QStringLiteral("vdrive/disk.d64"));
    const QString workCopy = tools.path(QStringLiteral("temp.d64"));
    const std::string c1541 = tools.path(QStringLiteral("c1541")).toStdString();
    const std::string cbmctrl = tools.path(QStringLiteral("cbmctrl")).toStdString();
    const std::string cbmcopy = tools.path(QStringLiteral("cbmcopy")).toStdString();
    const std::string rawImage = tools.path(QStringLiteral("raw.d64")).toStdString();
    QFile::copy(workCopy, QString::fromStdString(rawImage));

    const auto inImage = [&](const QString& path, const QString& name) {
        return !test::fileInImage(tools, QDir(tools.toolsFolder()).relativeFilePath(path), name).isEmpty();
    };
    const auto removeFrom = [&](const QString& path, const QString& name) {
        test::runImageTool(tools, {path, QStringLiteral("-delete"), name});
    };

    std::vector<Operation> operations;
    operations.push_back({"Load an image into the left pane",
                          "c1541 IMG -list",
                          [] {},
                          [&] {
                              Form1->ImageModified = kNein;
                              Form1->openImage(image);
                          },
                          {{c1541, rawImage, "-list"}},
                          [&] {
                              if (lineOf(Form1->ListBox1, QStringLiteral("data")) < 0)
                                  throw std::runtime_error("the image was not listed");
                          }});
    operations.push_back({"List the virtual drive",
                          "cbmctrl dir 8",
                          [] {},
                          [&] { Form1->cbmDIRClick(); },
                          {{cbmctrl, "dir", "8"}},
                          [&] {
                              if (lineOf(Form1->ListBox2, QStringLiteral("hello")) < 0)
                                  throw std::runtime_error("the drive was not listed");
                          }});
    operations.push_back(
        {"Copy a 40-block file to the floppy",
         "c1541 IMG -read + cbmcopy -w",
         [&] {
             removeFrom(disk, QStringLiteral("data"));
             QDir::setCurrent(tools.programFolder());
             makeCurrent(Form1->ListBox1, QStringLiteral("data"), Form1->ListBox4);
         },
         [&] { Form1->SendePRGanCBMLaufwerk1Click(); },
         {{c1541, rawImage, "-read", "data", "data"}, {cbmcopy, "-w", "--transfer=serial2", "8", "data"}},
         [&] {
             if (!inImage(disk, QStringLiteral("data")))
                 throw std::runtime_error("the file did not reach the floppy");
         }});
    operations.push_back(
        {"Copy a file from the floppy to the image",
         "cbmcopy -r + c1541 IMG -write",
         [&] {
             removeFrom(workCopy, QStringLiteral("hello"));
             removeFrom(QString::fromStdString(rawImage), QStringLiteral("hello"));
             for (int row; (row = lineOf(Form1->ListBox1, QStringLiteral("hello"))) >= 0;)
                 delete Form1->ListBox1->takeItem(row);
             QFile::remove(tools.path(QStringLiteral("hello.prg")));
             QDir::setCurrent(tools.programFolder());
             makeCurrent(Form1->ListBox2, QStringLiteral("hello"), Form1->ListBox4);
         },
         [&] { Form1->SendePRGD64ImageClick(); },
         {{cbmcopy, "-r", "--transfer=serial2", "8", "hello"}, {c1541, rawImage, "-write", "hello.prg", "hello"}},
         [&] {
             if (!inImage(workCopy, QStringLiteral("hello")))
                 throw std::runtime_error("the file did not reach the image");
         }});

    for (const Operation& op : operations)
        measure(op, runs, tools);
    Form1->ImageModified = kNein;
    setPrompter(nullptr);
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBench(argc, argv, 5, run);
}
