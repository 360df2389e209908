// Floppy to image, end to end: the real scripts, the interpreter and the
// drive tools on the virtual drive; the new image's files are compared with
// the disk's byte for byte.
#include "model/flagstrings.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace df;
using namespace df::test;

struct DiskFile {
    QString name;   // with ",s" for a SEQ file
    QByteArray bytes;
};

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u + quint32(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xff);
    }
    return bytes;
}

const QList<DiskFile> kFiles{{"alpha", pattern(9000, 1)}, {"beta", pattern(254, 2)}, {"gamma,s", pattern(3, 3)}};

QString cbmName(const QString& name)
{
    return name.section(QLatin1Char(','), 0, 0);
}

// Answers the modal windows as they come up: a poll of the application's
// active modal window, so nothing depends on when a dialog opens.
class DialogAnswers {
public:
    DialogAnswers()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            const auto answer = answers_.find(modal);
            if (!modal || answer == answers_.end() || !modal->isVisible())
                return;
            auto act = answer->second;
            answers_.erase(answer);
            act();
        });
        timer_.start();
    }
    void on(QWidget* window, std::function<void()> act) { answers_[window] = std::move(act); }
    bool allUsed() const { return answers_.empty(); }

private:
    QTimer timer_;
    std::map<QWidget*, std::function<void()>> answers_;
};

class FloppyReadE2E : public WindowE2E {
protected:
    void SetUp() override
    {
        WindowE2E::SetUp();
        Form1->SerialD64Seconds = 70;
        Form1->WarpOption = QStringLiteral("--warp");
        ASSERT_TRUE(makeDisk("disk.d64", "d64", kFiles));
    }
    void TearDown() override
    {
        for (const char* tool : {"d64copy.exe", "nibread.exe", "nibconv.exe"})
            killAll(QString::fromLatin1(tool));
        WindowE2E::TearDown();
    }

    // A disk in the virtual drive's folder holding `files`.
    bool makeDisk(const QString& name, const char* format, const QList<DiskFile>& files)
    {
        const QString path = QStringLiteral("vdrive/") + name;
        QFile::remove(tools.path(path));
        if (auto failed = runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("test disk,ab"),
                                               QString::fromLatin1(format), tools.path(path)})) {
            ADD_FAILURE() << failed->toStdString();
            return false;
        }
        for (const DiskFile& f : files)
            if (auto failed = writeIntoImage(tools, path, f.name, f.bytes)) {
                ADD_FAILURE() << failed->toStdString();
                return false;
            }
        return true;
    }

    void onlyOpenCbm(bool on) { FormEinstellungen->CheckBoxOnlyCBM4Win->setChecked(on); }

    // The new image in the left working copy holds the disk's files, byte for byte.
    void expectFilesOf(const QList<DiskFile>& files, const char* disk = "vdrive/disk.d64")
    {
        EXPECT_EQ(Form1->ListBox1->count(), files.size());
        for (const DiskFile& f : files) {
            const QByteArray read = fileInImage(tools, QStringLiteral("temp.d64"), cbmName(f.name));
            EXPECT_EQ(read, f.bytes) << f.name.toStdString();
            EXPECT_EQ(read, fileInImage(tools, QString::fromLatin1(disk), cbmName(f.name)));
        }
    }

    void expectNewImage(const char* type)
    {
        EXPECT_EQ(Form1->ImagePath, QStringLiteral("New Image ") + type);
        EXPECT_EQ(Form1->Pfadangabe->text(), Form1->ImagePath);
        EXPECT_EQ(Form1->ImageType, QString::fromLatin1(type));
        EXPECT_EQ(Form1->ImageFileName, " unnamed ");
        EXPECT_EQ(Form1->ImageModified, kJa);
    }

    void expectIdle()
    {
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(Form1->DialogCancelled, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (const char* name :
             {"temp.log", "error.tmp", "temp.nib", "temp.g64", "temp.d71", "doit.bat", "abort.tmp", "temp_keep.d64"})
            EXPECT_FALSE(QFile::exists(tools.path(QString::fromLatin1(name)))) << name;
    }

    // Loads an image of our own into the left pane first.
    void loadImage()
    {
        ASSERT_TRUE(makeDisk("../mine.d64", "d64", {{"mine", pattern(700, 9)}}));
        Form1->openImage(tools.path(QStringLiteral("mine.d64")));
        ASSERT_EQ(Form1->ListBox1->count(), 1);
    }

    void chooseNibtools(bool g64)
    {
        answers.on(FormTransferWahl, [g64] {
            FormTransferWahl->RadioButtonnibtools->click();
            (g64 ? FormTransferWahl->RadioButtonG64 : FormTransferWahl->RadioButtonD64)->click();
            FormTransferWahl->SpeedButton2->click();
        });
        answers.on(FormNibtoolsOptionen, [] { FormNibtoolsOptionen->SpeedButton1->click(); });
    }

    DialogAnswers answers;
};

TEST_F(FloppyReadE2E, OpenCbmReadsA1541DiskIntoANewD64ThatSaveAsWrites)
{
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    Form1->cbm2winClick();
    expectNewImage("d64");
    expectFilesOf(kFiles);
    EXPECT_EQ(QFileInfo(tools.path("temp.d64")).size(), 174848);
    expectIdle();
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));

    prompts.expect(ExpectFile{tools.programFolder() + QStringLiteral("/copy.d64"), FileDialogKind::Save});
    Form1->Imagespeichernunter1Click();
    EXPECT_EQ(Form1->ImagePath, tools.programFolder() + QStringLiteral("/copy.d64"));
    EXPECT_EQ(Form1->ImageModified, kNein);
    for (const DiskFile& f : kFiles)
        EXPECT_EQ(fileInImage(tools, QStringLiteral("../copy.d64"), cbmName(f.name)), f.bytes);
}

TEST_F(FloppyReadE2E, ChoiceDialogReadsFortyTracksAndShowsTheLog)
{
    answers.on(FormTransferWahl, [] {
        FormTransferWahl->RadioButtonCBM4Win->click();
        FormTransferWahl->RadioButtonTrack140->click();
        FormTransferWahl->CheckBoxLogFile->setChecked(true);
        FormTransferWahl->SpeedButton2->click();
    });
    ScriptedPrompter prompts;
    // The disk has 35 tracks: the five more cannot be read, the rest can. The
    // ticked log comes without a question, the five tracks in one line.
    prompts.expect(ExpectMessage{"Error while creating image !\n\rThe floppy disk was not read completely.\n\r"
                                 "The drive reports: 21, READ ERROR\n\r\n\rTracks 36 - 40 could not be read.        "
                                 "\n\r\n\rLog file will be displayed.",
                                 PromptAnswer::Ok, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_EQ(prompts.messages().at(0).buttons, PromptButtons::Ok);
    EXPECT_TRUE(answers.allUsed());
    expectNewImage("d64");
    expectFilesOf(kFiles);
    EXPECT_EQ(QFileInfo(tools.path("temp.d64")).size(), 196608) << "40 tracks";
    ASSERT_TRUE(FormTextEditor->isVisible());
    EXPECT_TRUE(FormTextEditor->lines().join('\n').contains("blocks copied"))
        << FormTextEditor->lines().join('\n').toStdString();
    EXPECT_EQ(FormTextEditor->width(), 440);
    FormTextEditor->close();
    expectIdle();
}

TEST_F(FloppyReadE2E, NibtoolsReadsG64AndD64)
{
    setDrive({{"parallel", "yes"}});
    for (const bool g64 : {true, false}) {
        SCOPED_TRACE(g64 ? "g64" : "d64");
        chooseNibtools(g64);
        ScriptedPrompter prompts;   // the hidden console still leaves nibread's log: no refusal
        Form1->ImageModified = kNein;
        Form1->cbm2winClick();
        EXPECT_TRUE(answers.allUsed());
        expectNewImage(g64 ? "g64" : "d64");
        expectFilesOf(kFiles);
        EXPECT_EQ(FormNibtoolsOptionen->NibOptions, " -D8");
        EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));
        expectIdle();
    }
}

TEST_F(FloppyReadE2E, A1571DiskFullerThanOneSideIsReadIntoAD71)
{
    QList<DiskFile> big = kFiles;
    big << DiskFile{"delta", pattern(200000, 4)};   // more than one side holds
    ASSERT_TRUE(makeDisk("two.d71", "d71", big));
    setDrive({{"model", "1571"}, {"disk", "two.d71"}});
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    Form1->cbm2winClick();
    EXPECT_TRUE(FormTransferWahl->RadioButtonCBM4WinD71->isChecked());
    expectNewImage("d71");
    expectFilesOf(big, "vdrive/two.d71");
    EXPECT_EQ(QFileInfo(tools.path("temp.d64")).size(), 349696);
    expectIdle();
}

// Both sides asked of a disk written on one: one line names the tracks of
// the empty side; No to the log means no log.
TEST_F(FloppyReadE2E, AD71ReadOfAOneSidedDiskNamesTheMissingTracksInOneLine)
{
    setDrive({{"model", "1571"}});
    answers.on(FormTransferWahl, [] {
        FormTransferWahl->RadioButtonCBM4Win->click();
        FormTransferWahl->RadioButtonCBM4WinD71->click();
        FormTransferWahl->CheckBoxLogFile->setChecked(false);
        FormTransferWahl->SpeedButton2->click();
    });
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Error while creating image !\n\rThe floppy disk was not read completely.",
                                 PromptAnswer::No, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_TRUE(answers.allUsed());
    ASSERT_EQ(prompts.messages().size(), 1u);
    const QString text = prompts.messages()[0].text;
    EXPECT_TRUE(text.contains("\n\r\n\rTracks 36 - 70 could not be read.        \n\r\n\rWould you like to see log file?"))
        << text.toStdString();
    EXPECT_EQ(text.count("\n\r"), 6) << "one line for all missing tracks: " << text.toStdString();
    EXPECT_FALSE(FormTextEditor->isVisible()) << "No means no";
    expectIdle();
}

// A double-sided disk read into an image of one side: the user hears so
// before the read and may take d64copy's D71 of both sides instead.
TEST_F(FloppyReadE2E, OneSideOfADoubleSidedDiskIsAskedAboutFirst)
{
    QList<DiskFile> big = kFiles;
    big << DiskFile{"delta", pattern(200000, 4)};   // more than one side holds
    ASSERT_TRUE(makeDisk("two.d71", "d71", big));
    struct Case {
        const char* name;
        bool nibtools;               // else OpenCBM with the target D64
        PromptAnswer answer;
        const char* newImage;        // nothing: nothing read
    } const cases[] = {
        {"nibtools, yes: d64copy reads both sides", true, PromptAnswer::Yes, "d71"},
        {"nibtools, no: side 1 only", true, PromptAnswer::No, "g64"},
        {"nibtools, cancel: nothing read", true, PromptAnswer::Cancel, nullptr},
        {"OpenCBM D64, yes: both sides", false, PromptAnswer::Yes, "d71"},
        {"OpenCBM D64, no: side 1 only", false, PromptAnswer::No, "d64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDrive({{"model", "1571"}, {"disk", "two.d71"}, {"parallel", "yes"}});
        Form1->ImageModified = kNein;
        loadImage();
        answers.on(FormTransferWahl, [c] {
            if (c.nibtools) {
                FormTransferWahl->RadioButtonnibtools->click();
                FormTransferWahl->RadioButtonG64->click();
            } else {
                FormTransferWahl->RadioButtonCBM4Win->click();
                FormTransferWahl->RadioButtonCBM4WinD64->click();
            }
            FormTransferWahl->SpeedButton2->click();
        });
        if (c.nibtools && c.answer == PromptAnswer::No)
            answers.on(FormNibtoolsOptionen, [] { FormNibtoolsOptionen->SpeedButton1->click(); });
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{c.nibtools ? "nibtools read side 1 of a disk only, but the disk in the drive "
                                                  "is double-sided"
                                                : "A D64 image holds side 1 of a disk only",
                                     c.answer, "Diskferry"});
        Form1->cbm2winClick();
        EXPECT_TRUE(answers.allUsed());
        if (c.newImage) {
            expectNewImage(c.newImage);
            if (QString::fromLatin1(c.newImage) == "d71")
                expectFilesOf(big, "vdrive/two.d71");
        } else {
            EXPECT_EQ(Form1->ImagePath, tools.path(QStringLiteral("mine.d64"))) << "the image loaded before stays";
            EXPECT_EQ(Form1->ListBox1->count(), 1);
        }
        expectIdle();
    }
}

TEST_F(FloppyReadE2E, AD71ChoiceLeftFromA1571ReadsOneSideOnA1541)
{
    FormTransferWahl->RadioButtonCBM4WinD71->setChecked(true);
    onlyOpenCbm(true);   // no dialog: the last choice stays
    ScriptedPrompter prompts;
    Form1->cbm2winClick();
    expectNewImage("d64");
    expectFilesOf(kFiles);
    expectIdle();
}

TEST_F(FloppyReadE2E, AReadErrorIsReportedWithTheLogAndTheImageIsStillLoaded)
{
    // Track 19 holds part of "alpha"'s neighbours only; the directory stays readable.
    setDrive({{"read_errors", "30"}});
    ASSERT_TRUE(makeDisk("disk.d64", "d64", kFiles));
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{test::byShapes("[Warning] track 30: 21, READ ERROR",
                                                "The drive reports: 21, READ ERROR\n\r\n\rTrack 30 could not be read."),
                                 PromptAnswer::Yes, "Diskferry"});
    Form1->cbm2winClick();
    expectNewImage("d64");
    expectFilesOf(kFiles);
    EXPECT_TRUE(FormTextEditor->isVisible()) << "the user asked for the log";
    FormTextEditor->close();
    expectIdle();
}

TEST_F(FloppyReadE2E, NoDiskKeepsTheImageLoadedBeforeAndNeverLoadsItAsNew)
{
    loadImage();
    const QString before = Form1->ImagePath;
    setDrive({{"disk", "none"}});
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"74, DRIVE NOT READY", PromptAnswer::No, {}});
    prompts.expect(ExpectMessage{"Unexpected error while creating disk image!", PromptAnswer::Ok, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_EQ(Form1->ImagePath, before);
    EXPECT_EQ(Form1->ImageModified, kNein);
    EXPECT_EQ(listLines(Form1->ListBox1).size(), 1);
    EXPECT_EQ(fileInImage(tools, "temp.d64", "mine"), pattern(700, 9));
    expectIdle();
}

TEST_F(FloppyReadE2E, NoDiskWithNibtoolsIsAFailureToo)
{
    setDrive({{"parallel", "yes"}, {"disk", "none"}});
    // Left by an earlier run: never renamed into the new image.
    ASSERT_TRUE(QFile::copy(tools.path("vdrive/disk.d64"), tools.path("temp.g64")));
    chooseNibtools(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Unexpected error while creating disk image!", PromptAnswer::Ok, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_NE(Form1->ImagePath, "New Image g64");
    EXPECT_EQ(Form1->Pfadangabe->text(), "READY");
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    EXPECT_FALSE(QFile::exists(tools.path("temp.d64")));
    expectIdle();
}

TEST_F(FloppyReadE2E, NoDiskInA1571GivesNoBlockSumAndNoTransfer)
{
    setDrive({{"model", "1571"}, {"disk", "none"}});
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Would you like to format disk now?", PromptAnswer::No, {}});
    Form1->cbm2winClick();
    EXPECT_EQ(prompts.messages().size(), 1u) << "no transfer, no transfer message";
    EXPECT_NE(Form1->ImagePath, "New Image d64");
    EXPECT_NE(Form1->ImagePath, "New Image d71");
    EXPECT_FALSE(QFile::exists(tools.path("temp.d64")));
    expectIdle();
}

TEST_F(FloppyReadE2E, NibtoolsWithoutParallelCableSaysSo)
{
    setDrive({{"parallel", "no"}});
    chooseNibtools(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"No parallel cable (XP-1541) detected!", PromptAnswer::Ok, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_EQ(Form1->Pfadangabe->text(), "READY");
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    expectIdle();
}

TEST_F(FloppyReadE2E, NibtoolsRefusingItsOptionsSaysSo)
{
    setDrive({{"parallel", "yes"}});
    answers.on(FormTransferWahl, [] {
        FormTransferWahl->RadioButtonnibtools->click();
        FormTransferWahl->SpeedButton2->click();
    });
    answers.on(FormNibtoolsOptionen, [] {
        FormNibtoolsOptionen->EditStartTrack->setText("30");   // above the end track
        FormNibtoolsOptionen->EditEndTrack->setText("20");
        FormNibtoolsOptionen->SpeedButton1->click();
    });
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"nibtools refuses settings, please reconsider!", PromptAnswer::Ok, "Diskferry"});
    Form1->cbm2winClick();
    EXPECT_EQ(FormNibtoolsOptionen->NibOptions, " -D8 -S30 -E20");
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    expectIdle();
}

TEST_F(FloppyReadE2E, AbortMidReadResetsTheDriveAndANormalReadFollows)
{
    loadImage();
    setDrive({{"time_factor", "1"}});
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"", PromptAnswer::Yes, {}});   // "really abort?"
    // Abort once d64copy is at work.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        if (findProcess(QStringLiteral("d64copy.exe")) != 0 && Form1->commandEnabled("SpeedButtonAbbruch")) {
            poll.stop();
            Form1->SpeedButtonAbbruchClick();
        }
    });
    poll.start();
    Form1->cbm2winClick();
    EXPECT_FALSE(poll.isActive()) << "the read ended before it could be aborted";
    EXPECT_EQ(findProcess(QStringLiteral("d64copy.exe")), 0);
    EXPECT_EQ(Form1->Pfadangabe2->text(), "USER ABORT");
    // The image loaded before is back as it was.
    EXPECT_EQ(fileInImage(tools, "temp.d64", "mine"), pattern(700, 9));
    EXPECT_TRUE(Form1->StatusCBM->text().startsWith("73,")) << Form1->StatusCBM->text().toStdString();
    expectIdle();

    setDrive({});
    Form1->cbm2winClick();
    expectNewImage("d64");
    expectFilesOf(kFiles);
    expectIdle();
}

TEST_F(FloppyReadE2E, YesToSavingANewImageWhoseSaveAsIsCancelledKeepsIt)
{
    onlyOpenCbm(true);
    {
        ScriptedPrompter prompts;
        Form1->cbm2winClick();
    }
    expectNewImage("d64");
    QFile before(tools.path("temp.d64"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    ASSERT_TRUE(makeDisk("disk.d64", "d64", {{"other", pattern(100, 7)}}));
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Save changes to", PromptAnswer::Yes, {}});
    prompts.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
    Form1->cbm2winClick();
    expectNewImage("d64");
    QFile after(tools.path("temp.d64"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(Form1->ListBox1->count(), kFiles.size());
    expectIdle();
}

TEST_F(FloppyReadE2E, EarlyEndsLeaveNoHourglassAndBusyAloneGuards)
{
    // Cancel in the choice dialog.
    answers.on(FormTransferWahl, [] { FormTransferWahl->SpeedButton1->click(); });
    {
        ScriptedPrompter prompts;
        Form1->cbm2winClick();
    }
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    expectIdle();

    // Cancel in the nibtools options.
    answers.on(FormTransferWahl, [] {
        FormTransferWahl->RadioButtonnibtools->click();
        FormTransferWahl->SpeedButton2->click();
    });
    answers.on(FormNibtoolsOptionen, [] { FormNibtoolsOptionen->SpeedButton2->click(); });
    {
        ScriptedPrompter prompts;
        Form1->cbm2winClick();
    }
    EXPECT_TRUE(answers.allUsed());
    expectIdle();

    // No drive answers.
    setDrive({{"connected", "no"}});
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Floppy disk drive detection false", PromptAnswer::Ok, {}});
        Form1->cbm2winClick();
    }
    expectIdle();

    // While busy nothing happens: no detection, no dialog, no message.
    Form1->Busy = 1;
    {
        ScriptedPrompter prompts;
        Form1->cbm2winClick();
    }
    EXPECT_EQ(Form1->Busy, 1);
    Form1->Busy = 0;
}

TEST_F(FloppyReadE2E, MenuItemAndButtonRunTheRead)
{
    onlyOpenCbm(true);
    ScriptedPrompter prompts;
    Form1->item(QStringLiteral("SendeImageanPC1"))->trigger();
    expectNewImage("d64");
    Form1->ImageModified = kNein;
    Form1->ListBox1->clear();
    Form1->item(QStringLiteral("cbm2win"))->setEnabled(true);
    Form1->item(QStringLiteral("cbm2win"))->trigger();
    EXPECT_EQ(Form1->ListBox1->count(), kFiles.size());
}

}   // namespace
