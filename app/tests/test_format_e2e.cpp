// Formatting the disk of the virtual drive through the format dialog: the
// new disk in the right pane, the failures the formatter reports, cancel and
// abort.
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "support/imagetool.h"
#include "support/dialogsteps.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using namespace df;
using test::ExpectMessage;
using test::ScriptedPrompter;
using test::abortWhenOverlayShown;
using test::whenShown;

const QString kFormatFailed = QStringLiteral("Error while formatting disk!\n\rLog file will be displayed.");

class FormatE2E : public test::WindowE2E {
protected:
    void TearDown() override
    {
        for (const char* tool : {"cbmforng.exe", "cbmctrl.exe"})
            killAll(QString::fromLatin1(tool));
        killAll(kMarkerProgram);
        WindowE2E::TearDown();
    }

    QByteArray disk() const
    {
        QFile f(tools.path(QStringLiteral("vdrive/disk.d64")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Answers the format dialog with a name and an ID, after `more`.
    void answerFormat(const QString& name, const QString& id, std::function<void(TFormCBMFormat*)> more = {})
    {
        whenShown<TFormCBMFormat>(FormCBMFormat, [name, id, more](TFormCBMFormat* d) {
            d->Edit1->setText(name);
            d->Edit2->setText(id);
            if (more)
                more(d);
            d->Button2Click();
        });
    }

    QStringList leftovers() const
    {
        QStringList found;
        for (const char* name : {"doit.bat", "temp.log", "guckstdu.txt", "status.tmp", "abort.tmp", "DIR.TXT"})
            if (QFile::exists(tools.path(QString::fromLatin1(name))))
                found << QString::fromLatin1(name);
        if (findProcess(kMarkerProgram) != 0)
            found << QStringLiteral("marker running");
        return found;
    }
};

TEST_F(FormatE2E, NewDiskUnderTheChosenNameIsListed)
{
    answerFormat(QStringLiteral("Über*Disk"), QStringLiteral("x1"));
    Form1->CBMFormatClick();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(FormCBMFormat->Edit1->text(), "ueber_disk") << "the name field filters as every name field";
    EXPECT_TRUE(Form1->DiskName2->text().contains("\"ueber_disk      \" x1")) << Form1->DiskName2->text().toStdString();
    EXPECT_EQ(Form1->ListBox2->count(), 0);
    EXPECT_EQ(Form1->BlockFree2->text(), "664 blocks free.");
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    EXPECT_EQ(disk().size(), 174848);
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isVisibleTo(Form1));
}

TEST_F(FormatE2E, FortyTracksVerifiedWithRetriesAndTheLogShown)
{
    answerFormat(QStringLiteral("speed"), QStringLiteral("sd"), [](TFormCBMFormat* d) {
        d->RadioButton40->setChecked(true);
        d->CheckBox1->setChecked(true);
        d->CheckBoxLogFile->setChecked(true);
        d->AnzahlWiederhol->setText(QStringLiteral("3"));
    });
    Form1->CBMFormatClick();
    EXPECT_EQ(Form1->BlockFree2->text(), "749 blocks free.");
    EXPECT_EQ(disk().size(), 196608);
    ASSERT_TRUE(FormTextEditor->isVisible());
    const QString log = FormTextEditor->Memo1->toPlainText();
    if (test::linuxShapes()) {
        // The Linux cbmforng's log is its table: a row per track, verified.
        EXPECT_TRUE(log.contains("  40 |     |  17 |")) << log.toStdString();
        EXPECT_EQ(log.count("   OK    "), 40) << log.toStdString();
    } else {
        EXPECT_TRUE(log.contains("40 tracks, options: verify retries 3")) << log.toStdString();
        EXPECT_TRUE(log.contains("00, OK,00,00"));
    }
    FormTextEditor->hide();
}

TEST_F(FormatE2E, EmptiedRetryBoxFormatsWithoutRetries)
{
    answerFormat(QStringLiteral("plain"), QStringLiteral("00"), [](TFormCBMFormat* d) {
        d->AnzahlWiederhol->setText(QStringLiteral("12"));
        EXPECT_EQ(d->AnzahlWiederhol->text(), "9");
        d->AnzahlWiederhol->setText(QString());
        d->CheckBoxLogFile->setChecked(true);
    });
    Form1->CBMFormatClick();
    EXPECT_EQ(FormCBMFormat->AnzahlWiederhol->text(), "0");
    EXPECT_TRUE(Form1->DiskName2->text().contains("plain"));
    // The Linux cbmforng's table: one row per track, no retry.
    const QString log = FormTextEditor->Memo1->toPlainText();
    EXPECT_TRUE(test::linuxShapes() ? log.count("|   ./.   |") == 35 : log.contains("options: none")) << log.toStdString();
    FormTextEditor->hide();
}

TEST_F(FormatE2E, QuoteAndCommaInTheIdCannotMoveTheName)
{
    answerFormat(QStringLiteral("name"), QStringLiteral("\","));
    // The ID box keeps only what the argument can carry; a blank ID becomes the tool's "00".
    Form1->CBMFormatClick();
    EXPECT_EQ(FormCBMFormat->Edit2->text(), "");
    EXPECT_TRUE(Form1->DiskName2->text().contains("\"name            \" 00")) << Form1->DiskName2->text().toStdString();
}

struct FailureCase {
    const char* what;
    std::map<QString, QString> drive;
    const char* logHolds;
    const char* messageSays;   // what failed and the drive's words, in the message itself
};

class FormatFailure : public FormatE2E, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FormatFailure, IsReportedWithItsLogAndTheDiskStaysAsItWas)
{
    const QByteArray before = disk();
    setDrive(GetParam().drive);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{kFormatFailed, PromptAnswer::Ok, "Diskferry"});
    answerFormat(QStringLiteral("never"), QStringLiteral("nv"));
    Form1->CBMFormatClick();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, kFormatFailed + QString::fromLatin1(GetParam().messageSays));
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0) << "the listing that follows clears it";
    ASSERT_TRUE(FormTextEditor->isVisible());
    EXPECT_TRUE(FormTextEditor->Memo1->toPlainText().contains(QString::fromLatin1(GetParam().logHolds)))
        << FormTextEditor->Memo1->toPlainText().toStdString();
    FormTextEditor->hide();
    if (GetParam().drive.count("read_errors") == 0)
        EXPECT_EQ(disk(), before);
    EXPECT_EQ(leftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Drive, FormatFailure,
    ::testing::Values(FailureCase{"write protected", {{"write_protect", "yes"}}, "26, WRITE PROTECT ON,00,00",
                                  "\n\r\n\rThe disk was not formatted.\n\rThe drive reports: 26, WRITE PROTECT ON"},
                      FailureCase{"no disk", {{"disk", "none"}}, "74, DRIVE NOT READY,00,00",
                                  "\n\r\n\rThe disk was not formatted.\n\rThe drive reports: 74, DRIVE NOT READY"}),
    [](const auto& info) { return info.index == 0 ? std::string("WriteProtected") : std::string("NoDisk"); });

TEST_F(FormatE2E, FailedVerifyIsAFailure)
{
    setDrive({{"read_errors", "20"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{kFormatFailed, PromptAnswer::Ok, "Diskferry"});
    answerFormat(QStringLiteral("bad"), QStringLiteral("bd"),
                 [](TFormCBMFormat* d) { d->CheckBox1->setChecked(true); });
    Form1->CBMFormatClick();
    EXPECT_TRUE(FormTextEditor->Memo1->toPlainText().contains("25, WRITE ERROR,20,00"));
    FormTextEditor->hide();
}

// The Linux cbmforng refuses an ID that is not two characters and says why
// only on its error output: the log shown carries the reason.
TEST_F(FormatE2E, RefusedIdShowsTheToolsReason)
{
    if (!test::linuxShapes())
        GTEST_SKIP() << "the classic formatter takes a one-character ID";
    const QByteArray before = disk();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{kFormatFailed, PromptAnswer::Ok, "Diskferry"});
    answerFormat(QStringLiteral("short"), QStringLiteral("a"));
    Form1->CBMFormatClick();
    ASSERT_TRUE(FormTextEditor->isVisible());
    EXPECT_TRUE(FormTextEditor->Memo1->toPlainText().contains("not equal to two characters"))
        << FormTextEditor->Memo1->toPlainText().toStdString();
    FormTextEditor->hide();
    EXPECT_EQ(disk(), before);
}

TEST_F(FormatE2E, ListingWithoutADiskOffersTheFormat)
{
    setDrive({{"disk", "none"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Would you like to format disk now?", PromptAnswer::Yes, "Diskferry!"});
    // The user puts a disk in while the format dialog is open.
    whenShown<TFormCBMFormat>(FormCBMFormat, [this](TFormCBMFormat* d) {
        setDrive({});
        d->Edit1->setText(QStringLiteral("inserted"));
        d->Button2Click();
    });
    Form1->cbmDIRClick();
    EXPECT_TRUE(Form1->DiskName2->text().contains("inserted")) << Form1->DiskName2->text().toStdString();
    EXPECT_EQ(Form1->BlockFree2->text(), "664 blocks free.");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(leftovers(), QStringList{});
}

TEST_F(FormatE2E, CancelStartsNothing)
{
    const QByteArray before = disk();
    whenShown<TFormCBMFormat>(FormCBMFormat, [](TFormCBMFormat* d) { d->Button1Click(); });
    Form1->CBMFormatClick();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(disk(), before);
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isVisibleTo(Form1));
    EXPECT_EQ(leftovers(), QStringList{});
}

TEST_F(FormatE2E, EscapeCancelsAsCancelDoes)
{
    const QByteArray before = disk();
    whenShown<TFormCBMFormat>(FormCBMFormat, [](TFormCBMFormat* d) { d->reject(); });
    Form1->CBMFormatClick();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(leftovers(), QStringList{});
}

TEST_F(FormatE2E, AbortEndsTheFormatterAndResetsTheDrive)
{
    const QByteArray before = disk();
    setDrive({{"hang", "cbmforng"}});
    answerFormat(QStringLiteral("never"), QStringLiteral("nv"));
    abortWhenOverlayShown();
    Form1->CBMFormatClick();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->Pfadangabe2->text(), "USER ABORT");
    EXPECT_EQ(findProcess(QStringLiteral("cbmforng.exe")), 0);
    EXPECT_TRUE(Form1->StatusCBM->text().contains(test::byShapes("CBM DOS", "cbm dos")))
        << "the drive was reset: " << Form1->StatusCBM->text().toStdString();
    EXPECT_EQ(disk(), before);
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isVisibleTo(Form1));
    EXPECT_EQ(leftovers(), QStringList{});
}

}   // namespace
