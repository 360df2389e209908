// The BASIC editor end to end: a program of the demo image handed over as
// text through the real scripts, interpreter, image tool and converter;
// changed and saved back; a bad line that leaves the image alone; Save as
// cancelled; RUN in the emulator stand-in; a new program without an image.
#include "model/flagstrings.h"
#include "operations/editors/basicprogram.h"
#include "runner/workfiles.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

using namespace df;

namespace {

// Acts on modal windows as they come up: each step waits until its window is
// visible, then runs. Steps left over fail the test.
class WindowSteps {
public:
    WindowSteps()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~WindowSteps() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " window steps were not reached"; }
    WindowSteps& on(QWidget* window, std::function<void()> act)
    {
        steps_.push_back({window, std::move(act)});
        return *this;
    }

private:
    void poll()
    {
        if (steps_.empty() || busy_ || !steps_.front().window->isVisible())
            return;
        busy_ = true;   // an action may run a script, which lets this timer in again
        auto act = std::move(steps_.front().act);
        steps_.pop_front();
        act();
        busy_ = false;
    }
    struct Step {
        QWidget* window;
        std::function<void()> act;
    };
    std::deque<Step> steps_;
    QTimer timer_;
    bool busy_ = false;
};

class BasicEditorE2E : public test::WindowE2E {
protected:
    void SetUp() override
    {
        WindowE2E::SetUp();
        if (HasFatalFailure())
            return;
        const QString demo = QStringLiteral(DISKFERRY_DIST_DIR "/demo/diskferry-demo.d64");
        ASSERT_TRUE(QFile::copy(demo, tools.path(QStringLiteral("demo.d64")))) << "the demo image is built";
        Form1->openImage(tools.path(QStringLiteral("demo.d64")));
        test::selectByName(Form1->ListBox1, {QStringLiteral("hello")});
        ASSERT_NE(Form1->ListBox1->currentItem(), nullptr);
        FormBASICWahl->C64->setChecked(true);
    }
    void TearDown() override
    {
        if (Form1)
            Form1->ImageModified = kNein;
        WindowE2E::TearDown();
    }

    QByteArray helloInImage() const { return test::fileInImage(tools, QStringLiteral("temp.d64"), "hello"); }

    // The program text of PRG bytes, by the converter run directly.
    QString listed(const QByteArray& prg) const
    {
        QFile file(tools.path(QStringLiteral("probe.prg")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(prg);
        file.close();
        QProcess petcat;
        petcat.start(tools.path(QStringLiteral("petcat")), {QStringLiteral("-2"), QStringLiteral("--"), file.fileName()});
        EXPECT_TRUE(petcat.waitForFinished(20000));
        file.remove();
        return QString::fromLatin1(petcat.readAllStandardOutput());
    }

    // Hands "hello" over, runs `inEditor` while the editor is open, then closes it.
    void editHello(const std::function<void()>& inEditor)
    {
        WindowSteps steps;
        steps.on(FormBASICWahl, [] { FormBASICWahl->SpeedButton1->click(); })
            .on(FormBASICEditor, [&] {
                inEditor();
                FormBASICEditor->SpeedButton2->click();
            });
        Form1->SendePRGanBASICEditor1Click();
    }

    static void appendLine(const QString& line)
    {
        FormBASICEditor->RichEdit1->moveCursor(QTextCursor::End);
        FormBASICEditor->RichEdit1->insertPlainText(QStringLiteral("\n") + line);
    }

    // Nothing the editor's scripts leave behind.
    void expectNoLeftovers() const
    {
        for (const QString& name : {workfiles::kBasicText, workfiles::kBasicProgram, kScriptName,
                                    workfiles::kToolErrors})
            EXPECT_FALSE(QFile::exists(tools.path(name))) << name.toStdString();
        EXPECT_FALSE(QDir(tools.path(QStringLiteral("basicsave"))).exists());
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile file(tools.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void freshDemo()
    {
        QFile::remove(tools.path(QStringLiteral("demo.d64")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DISKFERRY_DIST_DIR "/demo/diskferry-demo.d64"),
                                tools.path(QStringLiteral("demo.d64"))));
        Form1->openImage(tools.path(QStringLiteral("demo.d64")));
    }

    // Reloads the demo image with `name` written into it as `bytes`.
    void addToImage(const QString& name, const QByteArray& bytes)
    {
        ASSERT_EQ(test::writeIntoImage(tools, QStringLiteral("demo.d64"), name, bytes), std::nullopt);
        Form1->openImage(tools.path(QStringLiteral("demo.d64")));
    }
    static int blocksFree() { return Form1->BlockFree->text().section(QLatin1Char(' '), 0, 0).toInt(); }

    // The lines of the emulator stand-in's log, waiting up to `ms` for `count` of them.
    QStringList emulatorStarts(int count, int ms) const
    {
        QElapsedTimer waited;
        waited.start();
        QStringList starts;
        do {
            starts = QString::fromUtf8(bytesOf(QStringLiteral("emulator.log"))).split('\n', Qt::SkipEmptyParts);
            if (starts.size() >= count)
                break;
            QThread::msleep(50);
        } while (waited.elapsed() < ms);
        return starts;
    }
};

// "10 SYS2061" and six bytes of machine code behind the program's end.
const QByteArray kSysLine = QByteArray("\x01\x08\x0b\x08\x0a\x00\x9e" "2061" "\x00\x00\x00", 14);
const QByteArray kMachineCode = QByteArray("\xa9\x00\x8d\x20\xd0\x60", 6);

TEST_F(BasicEditorE2E, AChangedLineIsSavedIntoTheImageAndReadsBack)
{
    const QString before = listed(helloInImage());
    ASSERT_FALSE(before.isEmpty());
    QString shown;
    editHello([&] {
        shown = FormBASICEditor->RichEdit1->toPlainText();
        EXPECT_EQ(FormBASICEditor->windowTitle(), QStringLiteral("hello"));
        appendLine(QStringLiteral("63999 print \"added by the editor\""));
        FormBASICEditor->SpeedButton1->click();
    });
    // The editor showed the program as the converter lists it.
    EXPECT_EQ(shown.trimmed(), before.trimmed());
    const QString after = listed(helloInImage());
    EXPECT_TRUE(after.contains(QStringLiteral("63999 print \"added by the editor\""))) << after.toStdString();
    EXPECT_TRUE(after.startsWith(before.trimmed())) << after.toStdString();
    EXPECT_TRUE(isJa(Form1->ImageModified));
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    expectNoLeftovers();

    // Reopened, the editor holds the new line.
    editHello([&] { shown = FormBASICEditor->RichEdit1->toPlainText(); });
    EXPECT_TRUE(shown.contains(QStringLiteral("63999 print \"added by the editor\"")));
}

TEST_F(BasicEditorE2E, AProgramListedWithCapitalsIsSavedUnderTheSameName)
{
    // A program whose name holds shifted letters, as another tool may have written it.
    ASSERT_EQ(test::runImageTool(tools, {tools.path(QStringLiteral("demo.d64")), QStringLiteral("-rename"),
                                         QStringLiteral("hello"), QStringLiteral("HeLLo")}),
              std::nullopt);
    Form1->openImage(tools.path(QStringLiteral("demo.d64")));
    test::selectByName(Form1->ListBox1, {QStringLiteral("HeLLo")});
    ASSERT_NE(Form1->ListBox1->currentItem(), nullptr);
    editHello([] {
        appendLine(QStringLiteral("63998 rem kept its name"));
        FormBASICEditor->SpeedButton1->click();
    });
    const QByteArray saved = test::fileInImage(tools, QStringLiteral("temp.d64"), "HeLLo");
    EXPECT_TRUE(listed(saved).contains(QStringLiteral("63998 rem kept its name"))) << listed(saved).toStdString();
    EXPECT_TRUE(helloInImage().isEmpty()) << "the program was saved under a lower-case name";
}

TEST_F(BasicEditorE2E, ATextWithABadLineLeavesTheProgramInTheImage)
{
    const QByteArray before = helloInImage();
    ASSERT_FALSE(before.isEmpty());
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("Error while converting file!")});
    editHello([] {
        appendLine(QStringLiteral("print \"no line number\""));
        FormBASICEditor->SpeedButton1->click();
    });
    EXPECT_EQ(helloInImage(), before);
    ASSERT_EQ(prompter.messages().size(), 1u);
    // The converter's own words name the line.
    EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("line"))) << prompter.messages()[0].text.toStdString();
    expectNoLeftovers();
}

TEST_F(BasicEditorE2E, OnAFullImageSaveReplacesTheProgramOnlyWhenTheNewOneFits)
{
    const struct {
        const char* title;
        int addedLines;   // long REM lines
        bool fits;
    } cases[] = {
        {"the new version takes the old one's blocks", 1, true},
        {"six long lines more than the image holds", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Form1->ImageModified = kNein;
        freshDemo();
        addToImage(QStringLiteral("filler"), QByteArray(blocksFree() * 254, '\x11'));
        ASSERT_EQ(blocksFree(), 0);
        test::selectByName(Form1->ListBox1, {QStringLiteral("hello")});
        Form1->ImageModified = kNein;
        const QByteArray before = helloInImage();
        const QStringList paneBefore = test::listLines(Form1->ListBox1);
        const QString line = QStringLiteral("rem ") + QString(70, QLatin1Char('x'));
        test::ScriptedPrompter prompter;
        if (!c.fits)
            prompter.expect(test::ExpectMessage{QStringLiteral("Error while writing file!")});
        editHello([&] {
            for (int n = 0; n < c.addedLines; ++n)
                appendLine(QString::number(63000 + n) + QLatin1Char(' ') + line);
            FormBASICEditor->SpeedButton1->click();
        });
        EXPECT_EQ(test::listLines(Form1->ListBox1), paneBefore);
        EXPECT_FALSE(test::fileInImage(tools, QStringLiteral("temp.d64"), "filler").isEmpty());
        if (c.fits) {
            EXPECT_TRUE(listed(helloInImage()).contains(QStringLiteral("63000 ") + line));
            EXPECT_TRUE(isJa(Form1->ImageModified));
        } else {
            EXPECT_EQ(helloInImage(), before) << "the old program stays";
            EXPECT_FALSE(isJa(Form1->ImageModified));
            ASSERT_EQ(prompter.messages().size(), 1u);
            // The image tool's own words, and what became of the program.
            EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("DISK FULL")))
                << prompter.messages()[0].text.toStdString();
            EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("still holds the program as it was")));
        }
        expectNoLeftovers();
        EXPECT_EQ(Form1->Busy, 0);
    }
}

TEST_F(BasicEditorE2E, MachineCodeAfterTheProgramIsToldAndKeptBySaveAndRun)
{
    qputenv("DISKFERRY_EMULATOR_CLOSE_MS", "300");
    Form1->ViceFolder.clear();
    addToImage(QStringLiteral("sysprog"), kSysLine + kMachineCode);
    test::selectByName(Form1->ListBox1, {QStringLiteral("sysprog")});
    QFile::remove(tools.path(workfiles::kHandOverProgram));
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("sysprog holds 6 bytes after the end of its BASIC program "
                                                       "(machine code or data, loaded at $080D)")});
    prompter.expect(test::ExpectMessage{QStringLiteral("now load at $0819 (before: $080D)")});
    WindowSteps steps;
    QString shown;
    steps.on(FormBASICWahl, [] { FormBASICWahl->SpeedButton1->click(); })
        .on(FormBASICEditor, [&] {
            shown = FormBASICEditor->RichEdit1->toPlainText();
            appendLine(QStringLiteral("20 rem grown"));
            FormBASICEditor->SpeedButton1->click();
            FormBASICEditor->SpeedButton6->click();
            FormBASICEditor->SpeedButton2->click();
        });
    Form1->SendePRGanBASICEditor1Click();
    EXPECT_EQ(shown.trimmed(), QStringLiteral("10 sys2061"));
    ASSERT_EQ(prompter.messages().size(), 2u);
    const QByteArray saved = test::fileInImage(tools, QStringLiteral("temp.d64"), "sysprog");
    EXPECT_TRUE(listed(saved).contains(QStringLiteral("20 rem grown"))) << listed(saved).toStdString();
    EXPECT_EQ(editors::bytesAfterProgram(saved), kMachineCode);
    EXPECT_EQ(editors::loadAddressAt(saved, *editors::programEnd(saved)), 0x0819);
    ASSERT_EQ(emulatorStarts(1, 15000).size(), 1);
    EXPECT_EQ(editors::bytesAfterProgram(bytesOf(workfiles::kHandOverProgram)), kMachineCode) << "RUN keeps them too";
    expectNoLeftovers();
    qunsetenv("DISKFERRY_EMULATOR_CLOSE_MS");
}

TEST(BasicProgramEnd, TheEndIsTheZeroLinkAfterTheLastLine)
{
    const struct {
        const char* title;
        QByteArray prg;
        std::optional<int> end;
    } cases[] = {
        {"one line, nothing after", kSysLine, 14},
        {"machine code after", kSysLine + kMachineCode, 14},
        {"a zero byte inside a line's number is no end",
         QByteArray("\x01\x08\x0a\x08\x00\x00\x8f\x00\x00\x00\xff", 11), 10},
        {"the file ends inside a line", kSysLine.left(9), std::nullopt},
        {"only a load address", QByteArray("\x01\x08", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editors::programEnd(c.prg), c.end) << c.title;
        EXPECT_EQ(editors::bytesAfterProgram(c.prg), c.end ? c.prg.mid(*c.end) : QByteArray()) << c.title;
    }
}

TEST_F(BasicEditorE2E, SaveAsCancelledKeepsTheNameSoSaveReplacesTheSameFile)
{
    const QByteArray other = test::fileInImage(tools, QStringLiteral("temp.d64"), "count");
    ASSERT_FALSE(other.isEmpty());
    editHello([] {
        WindowSteps steps;
        steps.on(FormSaveAs, [] {
            FormSaveAs->Edit1->setText(QStringLiteral("count"));
            FormSaveAs->Button1->click();   // Cancel
        });
        FormBASICEditor->SpeedButton3->click();
        EXPECT_EQ(Form1->SelectedName, QStringLiteral("hello"));
        appendLine(QStringLiteral("63000 rem saved after a cancel"));
        FormBASICEditor->SpeedButton1->click();
    });
    EXPECT_EQ(test::fileInImage(tools, QStringLiteral("temp.d64"), "count"), other);
    EXPECT_TRUE(listed(helloInImage()).contains(QStringLiteral("63000 rem saved after a cancel")));
}

TEST_F(BasicEditorE2E, AProgramThatDoesNotConvertIsNotShownAndClearsTheEditor)
{
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("Error while converting file!")});
    FormBASICEditor->setProgram({QStringLiteral("10 rem an earlier program")});
    Form1->ListBox1->addItem(QStringLiteral("1    \"ghost\"            prg"));
    test::selectByName(Form1->ListBox1, {QStringLiteral("ghost")});
    WindowSteps steps;
    steps.on(FormBASICWahl, [] { FormBASICWahl->SpeedButton1->click(); });
    Form1->SendePRGanBASICEditor1Click();
    EXPECT_FALSE(FormBASICEditor->isVisible());
    EXPECT_TRUE(FormBASICEditor->programLines().isEmpty());
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(BasicEditorE2E, RunConvertsForTheChosenMachineAndStartsItsEmulator)
{
    qputenv("DISKFERRY_EMULATOR_CLOSE_MS", "300");
    Form1->ViceFolder.clear();
    const QString log = tools.path(QStringLiteral("emulator.log"));
    QFile::remove(log);
    QFile::remove(tools.path(workfiles::kHandOverProgram));
    editHello([] {
        FormBASICEditor->ComboBox1->setCurrentIndex(2);
        FormBASICEditor->SpeedButton6->click();
    });
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(log) && waited.elapsed() < 15000)
        QThread::msleep(50);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the emulator was not started";
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), QStringLiteral("x128\tvice.prg"));
    QFile prg(tools.path(workfiles::kHandOverProgram));
    ASSERT_TRUE(prg.open(QIODevice::ReadOnly));
    const QByteArray bytes = prg.readAll();
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(quint8(bytes[0]), 0x01);
    EXPECT_EQ(quint8(bytes[1]), 0x1C) << "the C128's BASIC start";
    qunsetenv("DISKFERRY_EMULATOR_CLOSE_MS");
}

TEST_F(BasicEditorE2E, RunOfABadLineNeverStartsThePreviousProgram)
{
    qputenv("DISKFERRY_EMULATOR_CLOSE_MS", "300");
    Form1->ViceFolder.clear();
    QFile::remove(tools.path(QStringLiteral("emulator.log")));
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("Error while converting file!")});
    editHello([&] {
        FormBASICEditor->ComboBox1->setCurrentIndex(0);
        // A good program first: its vice.prg stays in the tools folder.
        FormBASICEditor->SpeedButton6->click();
        ASSERT_EQ(emulatorStarts(1, 15000).size(), 1);
        ASSERT_TRUE(QFile::exists(tools.path(workfiles::kHandOverProgram)));
        appendLine(QStringLiteral("print \"no line number\""));
        FormBASICEditor->SpeedButton6->click();
    });
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(emulatorStarts(2, 2000).size(), 1) << "the emulator was started again with the earlier program";
    qunsetenv("DISKFERRY_EMULATOR_CLOSE_MS");
}

TEST_F(BasicEditorE2E, TheVersionAndTheEditorsMachineFollowEachOther)
{
    struct Case {
        QRadioButton* button;
        int machine;
    } const cases[] = {{FormBASICWahl->C16, 1}, {FormBASICWahl->C128B, 2}, {FormBASICWahl->C64, 0},
                       {FormBASICWahl->C128A, 2}};
    for (const Case& c : cases) {
        c.button->click();
        EXPECT_EQ(FormBASICEditor->ComboBox1->currentIndex(), c.machine) << c.button->objectName().toStdString();
    }
    FormBASICEditor->ComboBox1->setCurrentIndex(1);
    FormBASICEditor->ComboBox1Click();
    EXPECT_TRUE(FormBASICWahl->C16->isChecked());
}

class NewBasicProgramE2E : public test::WindowE2E {};

TEST_F(NewBasicProgramE2E, WithoutAnImageAndNoAnsweredNothingOpens)
{
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("No disk image loaded"), PromptAnswer::No});
    Form1->NeuesBASICProgramm1Click();
    EXPECT_FALSE(FormBASICEditor->isVisible());
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(NewBasicProgramE2E, AnImageThatWasNotCreatedStopsTheNewProgram)
{
    test::ScriptedPrompter prompter;
    prompter.expect(test::ExpectMessage{QStringLiteral("No disk image loaded"), PromptAnswer::Yes});
    WindowSteps steps;
    steps.on(FormNeuDiskImage, [] { FormNeuDiskImage->Button1->click(); });
    Form1->NeuesBASICProgramm1Click();
    EXPECT_FALSE(FormBASICEditor->isVisible());
    EXPECT_NE(Form1->NewBasicProgram, QStringLiteral("ja"));
    EXPECT_EQ(Form1->Busy, 0);
}

} // namespace
