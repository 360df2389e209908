// Writing the left image onto the disk of the virtual drive, by OpenCBM and
// by nibtools: the disk's files against the image's, byte for byte; the
// failures the tools report; a format first; abort; the guards before it.
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "support/imagetool.h"
#include "support/dialogsteps.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using namespace df;
using test::ExpectMessage;
using test::listLines;
using test::ScriptedPrompter;
using test::abortWhenOverlayShown;
using test::whenShown;

enum class Chain { OpenCbm, Nibtools };

struct Choice {
    Chain chain = Chain::OpenCbm;
    bool forty = false;
    bool format = false;
    bool log = false;
    bool unformat = false;        // nibtools
    bool cancelOptions = false;   // nibtools: Cancel in the options window
};

const QByteArray kFirst = QByteArray(3000, 'a') + "first";
const QByteArray kSecond = QByteArray(40000, 'b') + "second";
const QByteArray kThird("third, a short one");

class ImageWriteE2E : public test::WindowE2E {
protected:
    void TearDown() override
    {
        for (const char* tool : {"d64copy.exe", "nibwrite.exe", "cbmforng.exe", "g2d.exe"})
            killAll(QString::fromLatin1(tool));
        killAll(kMarkerProgram);
        FormTextEditor->hide();
        WindowE2E::TearDown();
    }

    QByteArray bytes(const QString& name) const
    {
        QFile f(tools.path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray disk() const { return bytes(QStringLiteral("vdrive/disk.d64")); }

    // An image of `type` with three files, in the tools folder.
    void makeImage(const QString& file, const QString& type)
    {
        ASSERT_FALSE(test::runImageTool(tools, {"-format", "written,wr", type, tools.path(file)}));
        ASSERT_FALSE(test::writeIntoImage(tools, file, "first", kFirst));
        ASSERT_FALSE(test::writeIntoImage(tools, file, "second", kSecond));
        ASSERT_FALSE(test::writeIntoImage(tools, file, "third,s", kThird));
    }

    // A 40-track D64: the three files, and tracks 36 to 40 full of a pattern.
    void makeFortyTrackImage(const QString& file)
    {
        makeImage(file, QStringLiteral("d64"));
        QFile f(tools.path(file));
        ASSERT_TRUE(f.open(QIODevice::Append));
        QByteArray extra(5 * 17 * 256, 0);
        for (int i = 0; i < extra.size(); ++i)
            extra[i] = char(i * 7 + 3);
        f.write(extra);
    }

    void expectDiskHoldsTheFiles()
    {
        EXPECT_EQ(test::fileInImage(tools, "vdrive/disk.d64", "first"), kFirst);
        EXPECT_EQ(test::fileInImage(tools, "vdrive/disk.d64", "second"), kSecond);
        EXPECT_EQ(test::fileInImage(tools, "vdrive/disk.d64", "third"), kThird);
        const QString listed = listLines(Form1->ListBox2).join('|');
        EXPECT_TRUE(listed.contains("\"first\"") && listed.contains("\"second\"") && listed.contains("\"third\""))
            << listed.toStdString();
        EXPECT_TRUE(Form1->DiskName2->text().contains("written")) << Form1->DiskName2->text().toStdString();
    }

    void answerWarning(const Choice& c, std::function<void(TFormWarnung*)> check = {})
    {
        whenShown<TFormWarnung>(FormWarnung, [c, check](TFormWarnung* d) {
            if (check)
                check(d);
            (c.chain == Chain::Nibtools ? d->RadioButtonNibTools : d->RadioButtonCBM4Win)->setChecked(true);
            d->RadioButtonNibToolsClick();
            (c.forty ? d->RadioButtonTrack140 : d->RadioButtonTrack135)->setChecked(true);
            d->CheckBoxFormatieren->setChecked(c.format);
            d->CheckBoxLogFile->setChecked(c.log);
            d->Button2Click();
        });
        if (c.chain == Chain::Nibtools)
            whenShown<TFormNibtoolsOptionen>(FormNibtoolsOptionen, [c](TFormNibtoolsOptionen* d) {
                d->CheckBoxUnformatDisk->setChecked(c.unformat);
                if (c.cancelOptions)
                    d->SpeedButton2Click();
                else
                    d->SpeedButton1Click();
            });
    }

    void answerFormat(const QString& name, std::function<void(TFormCBMFormat*)> more = {})
    {
        whenShown<TFormCBMFormat>(FormCBMFormat, [name, more](TFormCBMFormat* d) {
            d->Edit1->setText(name);
            d->Edit2->setText(QStringLiteral("fr"));
            if (more)
                more(d);
            d->Button2Click();
        });
    }

    void write(const Choice& c)
    {
        answerWarning(c);
        Form1->win2cbmClick();
    }

    QStringList leftovers() const
    {
        QStringList found;
        for (const char* name : {"doit.bat", "temp.log", "error.tmp", "temp.g64", "temp_a.d64", "temp.d71", "temp.nib",
                                 "abort.tmp", "status.tmp", "DIR.TXT", "guckstdu.txt"})
            if (QFile::exists(tools.path(QString::fromLatin1(name))))
                found << QString::fromLatin1(name);
        if (findProcess(kMarkerProgram) != 0)
            found << QStringLiteral("marker running");
        return found;
    }

    void expectFinishedCleanly()
    {
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(Form1->DialogCancelled, 0);
        EXPECT_EQ(Form1->FormatInsideWrite, 0);
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_FALSE(Form1->ProgressBarHintergrund->isVisibleTo(Form1));
        EXPECT_TRUE(FormWarnung->CheckBoxFormatieren->isEnabled());
        EXPECT_EQ(QDir::currentPath(), tools.programFolder());
    }
};

// ------------------------------------------------------------ written whole

TEST_F(ImageWriteE2E, D64ByOpenCbm)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray workingCopy = bytes("temp.d64");
    write({});
    expectDiskHoldsTheFiles();
    EXPECT_EQ(disk(), bytes("mine.d64"));
    EXPECT_EQ(bytes("temp.d64"), workingCopy);
    EXPECT_EQ(Form1->Pfadangabe->text(), tools.path("mine.d64"));
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, FortyTrackD64ByOpenCbm)
{
    makeFortyTrackImage("forty.d64");
    Form1->openImage(tools.path("forty.d64"));
    write({.forty = true});
    EXPECT_EQ(disk(), bytes("forty.d64")) << "tracks 36 to 40 are written too";
    expectDiskHoldsTheFiles();
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, FortyTrackImageReadFromADiskKeepsItsFortyTracks)
{
    makeFortyTrackImage("forty.d64");
    Form1->openImage(tools.path("forty.d64"));
    // A disk read into a new image: no file stands behind the path line.
    Form1->ImagePath = QStringLiteral("New Image d64");
    Form1->Pfadangabe->setText(Form1->ImagePath);
    write({.forty = true});
    EXPECT_EQ(disk(), bytes("forty.d64"));
    EXPECT_TRUE(FormWarnung->RadioButtonTrack140->isChecked());
    expectFinishedCleanly();
}

// The track choice starts from the image: a 40-track image is offered as
// 40 tracks, whatever was chosen for the image before.
TEST_F(ImageWriteE2E, TheTrackChoiceStartsFromTheImage)
{
    makeImage("mine.d64", "d64");
    makeFortyTrackImage("forty.d64");
    struct Case {
        const char* image;
        bool fortyOffered;
    } const cases[] = {{"forty.d64", true}, {"mine.d64", false}, {"forty.d64", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Form1->openImage(tools.path(c.image));
        bool offered = false;
        whenShown<TFormWarnung>(FormWarnung, [&offered](TFormWarnung* d) {
            offered = d->RadioButtonTrack140->isChecked();
            d->Button2Click();   // OK as offered
        });
        Form1->win2cbmClick();
        EXPECT_EQ(offered, c.fortyOffered);
        // An earlier row may have left the disk with 40 tracks.
        EXPECT_EQ(disk().left(bytes(c.image).size()), bytes(c.image));
        expectFinishedCleanly();
    }
}

// Tracks 1 - 35 of an image that keeps data on tracks 36 - 40: what would
// not reach the disk is named, and No writes nothing.
TEST_F(ImageWriteE2E, ThirtyFiveTracksOfAFortyTrackImageAreAskedAbout)
{
    struct Case {
        const char* name;
        bool dataBeyond35;
        std::optional<PromptAnswer> answer;   // nothing: no question
        bool written;
    } const cases[] = {
        {"no: nothing written", true, PromptAnswer::No, false},
        {"yes: tracks 1 - 35 written", true, PromptAnswer::Yes, true},
        {"empty tracks 36 - 40: no question", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tools.path("forty.d64"));
        if (c.dataBeyond35) {
            makeFortyTrackImage("forty.d64");
        } else {
            makeImage("forty.d64", "d64");
            QFile f(tools.path("forty.d64"));
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(QByteArray(5 * 17 * 256, 0));
        }
        Form1->openImage(tools.path("forty.d64"));
        setDrive({});   // the demo disk again
        const QByteArray before = disk();
        ScriptedPrompter prompts;
        if (c.answer)
            prompts.expect(ExpectMessage{"keeps data on tracks 36 - 40.\n\rThis would not be written to the "
                                         "disk:\n\r85 blocks of data outside the files",
                                         *c.answer, "Warning!"});
        write({.forty = false});
        if (c.written) {
            expectDiskHoldsTheFiles();
            EXPECT_EQ(disk().left(174848), bytes("forty.d64").left(174848));
        } else {
            EXPECT_EQ(disk(), before);
        }
        expectFinishedCleanly();
    }
}

TEST_F(ImageWriteE2E, ThirtyFiveTrackImageIsWrittenAsThirtyFiveTracks)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    write({.forty = true});
    EXPECT_EQ(disk(), bytes("mine.d64"));
    EXPECT_TRUE(FormWarnung->RadioButtonTrack135->isChecked());
    EXPECT_FALSE(FormWarnung->RadioButtonTrack140->isEnabled());
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, D71OnA1571)
{
    setDrive({{"model", "1571"}});
    makeImage("double.d71", "d71");
    Form1->openImage(tools.path("double.d71"));
    answerWarning({}, [](TFormWarnung* d) {
        EXPECT_FALSE(d->CheckBoxFormatieren->isEnabled()) << "a D71 is written without a format first";
        EXPECT_FALSE(d->RadioButtonTrack135->isEnabled());
    });
    Form1->win2cbmClick();
    EXPECT_EQ(disk(), bytes("double.d71"));
    expectDiskHoldsTheFiles();
    expectFinishedCleanly();
}

// An image in the right pane leaves the left image's type as it was: the
// write sends the left D64 as a D64, not as the right pane's D71.
TEST_F(ImageWriteE2E, ARightPaneImageLeavesTheLeftImagesTypeToTheWrite)
{
    setDrive({{"model", "1571"}});
    makeImage("mine.d64", "d64");
    makeImage("double.d71", "d71");
    Form1->openImage(tools.path("mine.d64"));
    {
        ScriptedPrompter prompts;
        prompts.expect(test::ExpectFile{tools.path("double.d71"), FileDialogKind::Open});
        Form1->SpeedButton2Click();
    }
    ASSERT_EQ(Form1->RightHoldsImage, kJa);
    Form1->cbmDIRClick();   // the floppy in the right pane again
    ASSERT_EQ(Form1->RightHoldsImage, kNein);
    answerWarning({}, [](TFormWarnung* d) {
        EXPECT_TRUE(d->CheckBoxFormatieren->isEnabled()) << "a D64 may be formatted first";
    });
    Form1->win2cbmClick();
    EXPECT_EQ(disk(), bytes("mine.d64"));
    expectDiskHoldsTheFiles();
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, G64ByOpenCbmLeavesTheWorkingCopyAG64)
{
    makeImage("gcr.g64", "g64");
    Form1->openImage(tools.path("gcr.g64"));
    const QByteArray workingCopy = bytes("temp.d64");
    ASSERT_EQ(workingCopy, bytes("gcr.g64"));
    write({});
    expectDiskHoldsTheFiles();
    EXPECT_EQ(bytes("temp.d64"), workingCopy) << "a later Save still writes G64 bytes into the .g64 file";
    EXPECT_EQ(Form1->ImageType, "g64");
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, G64ByNibtools)
{
    setDrive({{"parallel", "yes"}});
    makeImage("gcr.g64", "g64");
    Form1->openImage(tools.path("gcr.g64"));
    const QByteArray workingCopy = bytes("temp.d64");
    write({.chain = Chain::Nibtools, .log = true});
    expectDiskHoldsTheFiles();
    EXPECT_EQ(bytes("temp.d64"), workingCopy);
    ASSERT_TRUE(FormTextEditor->isVisible());
    EXPECT_TRUE(FormTextEditor->Memo1->toPlainText().contains("35 tracks written."));
    EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, D64ByNibtools)
{
    setDrive({{"parallel", "yes"}});
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    write({.chain = Chain::Nibtools});
    expectDiskHoldsTheFiles();
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, D64ByNibtoolsUnformattingTheDiskOfTheChosenDrive)
{
    setDrive({{"parallel", "yes"}, {"device", "9"}});
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    write({.chain = Chain::Nibtools, .unformat = true});
    expectDiskHoldsTheFiles();
    EXPECT_EQ(FormNibtoolsOptionen->NibOptions, " -D9");
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, CancelledNibtoolsOptionsWriteNothing)
{
    setDrive({{"parallel", "yes"}});
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    write({.chain = Chain::Nibtools, .cancelOptions = true});
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0);
}

TEST_F(ImageWriteE2E, NibtoolsWithoutTheParallelCableStopsBeforeTheListing)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"No parallel cable (XP-1541) detected!", PromptAnswer::Ok, "Diskferry"});
    write({.chain = Chain::Nibtools});
    EXPECT_EQ(disk(), before);
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, FormatFirstThenWrite)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    answerFormat(QStringLiteral("fresh"));
    write({.format = true});
    expectDiskHoldsTheFiles();
    expectFinishedCleanly();
}

// ----------------------------------------------------------------- failures

TEST_F(ImageWriteE2E, WriteProtectedDiskByOpenCbm)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    setDrive({{"write_protect", "yes"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"[Fatal] 26, WRITE PROTECT ON,00,00", PromptAnswer::No, "Diskferry"});
    write({});
    EXPECT_EQ(disk(), before);
    EXPECT_TRUE(listLines(Form1->ListBox2).join('|').contains("\"hello\"")) << "the disk is listed as it is";
    expectFinishedCleanly();
}

// A failed write says in the message what failed and what the drive said;
// the log is asked for only when "Show log file" was not ticked, and No means no.
TEST_F(ImageWriteE2E, FailedWriteSaysWhatFailedAndAsksForTheLogOnlyWhenNotChosen)
{
    struct Case {
        const char* title;
        std::map<QString, QString> drive;
        bool logTicked;
        const char* language;
        QString message;
        PromptButtons buttons;
        bool logShown;
    } const cases[] = {
        {"write protected", {{"write_protect", "yes"}}, false, "us",
         "Error while creating image !\n\rThe disk image was not written to the floppy disk completely.\n\r"
         "The drive reports: 26, WRITE PROTECT ON\n\r\n\r[Fatal] 26, WRITE PROTECT ON,00,00        \n\r\n\r"
         "Would you like to see log file?",
         PromptButtons::YesNo, false},
        {"write protected, log ticked", {{"write_protect", "yes"}}, true, "us",
         "Error while creating image !\n\rThe disk image was not written to the floppy disk completely.\n\r"
         "The drive reports: 26, WRITE PROTECT ON\n\r\n\r[Fatal] 26, WRITE PROTECT ON,00,00        \n\r\n\r"
         "Log file will be displayed.",
         PromptButtons::Ok, true},
        {"no disk, German, log ticked", {{"disk", "none"}}, true, "de",
         QString::fromUtf8("Fehler beim erstellen des Images!\n\rDas Disk-Image wurde nicht vollständig auf die "
                           "Diskette geschrieben.\n\rDas Laufwerk meldet: 74, DRIVE NOT READY\n\r\n\r"
                           "[Fatal] 74, DRIVE NOT READY,00,00        \n\r\n\rLogdatei wird angezeigt."),
         PromptButtons::Ok, true},
    };
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Form1->Language = QString::fromLatin1(c.language);
        setDrive(c.drive);
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{c.message.left(20), PromptAnswer::No, "Diskferry"});
        if (c.drive.count("disk"))   // the listing afterwards finds no disk
            prompts.expect(ExpectMessage{QString(), PromptAnswer::No});
        write({.log = c.logTicked});
        ASSERT_GE(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, c.message);
        EXPECT_EQ(prompts.messages()[0].buttons, c.buttons);
        EXPECT_EQ(FormTextEditor->isVisible(), c.logShown);
        FormTextEditor->hide();
        expectFinishedCleanly();
    }
    Form1->Language = QStringLiteral("us");
}

TEST_F(ImageWriteE2E, WriteProtectedDiskByNibtoolsIsReportedToo)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    setDrive({{"write_protect", "yes"}, {"parallel", "yes"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"26, WRITE PROTECT ON,00,00", PromptAnswer::Yes, "Diskferry"});
    write({.chain = Chain::Nibtools});
    EXPECT_EQ(disk(), before);
    EXPECT_TRUE(FormTextEditor->isVisible()) << "Yes shows the log";
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, NoDisk)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    setDrive({{"disk", "none"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"74, DRIVE NOT READY,00,00", PromptAnswer::No, "Diskferry"});
    prompts.expect(ExpectMessage{"Would you like to format disk now?", PromptAnswer::No});
    write({});
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, FailedFormatStopsTheWrite)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    setDrive({{"read_errors", "20"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Error while formatting disk!", PromptAnswer::Ok});
    answerFormat(QStringLiteral("fresh"), [](TFormCBMFormat* d) { d->CheckBox1->setChecked(true); });
    write({.format = true});
    setDrive({});
    EXPECT_TRUE(test::fileInImage(tools, "vdrive/disk.d64", "first").isEmpty()) << "nothing was written";
    FormCBMFormat->CheckBox1->setChecked(false);
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, AbortedFormatStopsTheWrite)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    setDrive({{"hang", "cbmforng"}});
    answerFormat(QStringLiteral("fresh"));
    abortWhenOverlayShown();
    write({.format = true});
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(Form1->Pfadangabe2->text(), "USER ABORT");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0);
}

TEST_F(ImageWriteE2E, CancelledFormatStopsTheWrite)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    whenShown<TFormCBMFormat>(FormCBMFormat, [](TFormCBMFormat* d) { d->Button1Click(); });
    write({.format = true});
    EXPECT_EQ(disk(), before) << "Cancel leaves the disk as it was";
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    expectFinishedCleanly();
}

TEST_F(ImageWriteE2E, AbortMidWriteEndsTheToolAndResetsTheDrive)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    const QByteArray workingCopy = bytes("temp.d64");
    setDrive({{"hang", "d64copy"}});
    abortWhenOverlayShown();
    write({});
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->Pfadangabe2->text(), "USER ABORT");
    EXPECT_EQ(Form1->Pfadangabe->text(), tools.path("mine.d64"));
    EXPECT_EQ(findProcess(QStringLiteral("d64copy.exe")), 0);
    EXPECT_TRUE(Form1->StatusCBM->text().contains("CBM DOS", Qt::CaseInsensitive)) << Form1->StatusCBM->text().toStdString();
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(bytes("temp.d64"), workingCopy);
    EXPECT_EQ(leftovers(), QStringList{});
}

// ------------------------------------------------------------------ guards

TEST_F(ImageWriteE2E, NoImageAfterAnAbortedReadIsNoImage)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    // What an aborted read leaves: the pane cleared, "USER ABORT", part of a disk in temp.d64.
    Form1->BlockFree->clear();
    Form1->ListBox1->clear();
    Form1->Pfadangabe->setText(QStringLiteral("USER ABORT"));
    QFile partial(tools.path("temp.d64"));
    ASSERT_TRUE(partial.resize(20000));
    const QByteArray before = disk();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Please load disk image first!", PromptAnswer::Ok, "Diskferry"});
    Form1->win2cbmClick();
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageWriteE2E, A1581DisablesTheButton)
{
    setDrive({{"model", "1581"}});
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    Form1->CBMStatusButtonClick();
    ASSERT_TRUE(Form1->GroupBox2->title().startsWith(" 1581")) << Form1->GroupBox2->title().toStdString();
    Form1->setCommandEnabled(QStringLiteral("win2cbm"), true);
    const QByteArray before = disk();
    Form1->win2cbmClick();   // no dialog, no message
    EXPECT_FALSE(Form1->commandEnabled(QStringLiteral("win2cbm")));
    EXPECT_FALSE(FormWarnung->isVisible());
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageWriteE2E, D71WithNibtoolsIsRefused)
{
    setDrive({{"model", "1571"}, {"parallel", "yes"}});
    makeImage("double.d71", "d71");
    Form1->openImage(tools.path("double.d71"));
    const QByteArray before = disk();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"nibtools write 1541 disks only", PromptAnswer::Ok, "Diskferry"});
    write({.chain = Chain::Nibtools});
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_TRUE(FormWarnung->CheckBoxFormatieren->isEnabled());
}

TEST_F(ImageWriteE2E, CancelledWarningWritesNothing)
{
    makeImage("mine.d64", "d64");
    Form1->openImage(tools.path("mine.d64"));
    const QByteArray before = disk();
    for (const auto& cancel : {std::function<void(TFormWarnung*)>([](TFormWarnung* d) { d->Button1Click(); }),
                               std::function<void(TFormWarnung*)>([](TFormWarnung* d) { d->reject(); })}) {
        whenShown<TFormWarnung>(FormWarnung, cancel);
        Form1->win2cbmClick();
        EXPECT_EQ(disk(), before);
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(leftovers(), QStringList{});
    }
}

}   // namespace
