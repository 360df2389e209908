// Loading images into the left and the right pane through the real command
// interpreter and image tool, in a temporary program folder.
#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "support/listlines.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"
#include "readonlypath.h"

#include "runner/scriptrunner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace df;
using namespace df::test;

namespace {

class ImageLoading : public ::testing::Test {
protected:
    ImageLoading() : folder_(ProgramFolder::Tools::FromBuild) {}

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(folder_.tool(QStringLiteral("c1541")))) << "build the tools first";
        forms_ = std::make_unique<FormSet>();
        Form1->Language = QStringLiteral("us");
    }
    void TearDown() override
    {
        Form1->ImageModified = kNein;   // no save question at teardown
        forms_.reset();
    }

    // An image made by the image tool in the program folder.
    QString makeImage(const QString& name, const QString& type, const QString& diskName,
                      const QStringList& files = {})
    {
        const QString path = folder_.path() + QLatin1Char('/') + name;
        runTool({QStringLiteral("-format"), diskName + QStringLiteral(",df"), type, path});
        for (const QString& file : files) {
            const QString source = folder_.path() + QStringLiteral("/source.prg");
            folder_.write(QStringLiteral("source.prg"), QByteArray(300, 'x'));
            runTool({path, QStringLiteral("-write"), source, file});
        }
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        folder_.write(name, content);
        return folder_.path() + QLatin1Char('/') + name;
    }

    static QStringList items(const QListWidget* list)
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    void loadLeft(ScriptedPrompter& script, const QString& path)
    {
        script.expect(ExpectFile{path, FileDialogKind::Open});
        Form1->D64DIRClick();
    }
    void loadRight(ScriptedPrompter& script, const QString& path)
    {
        script.expect(ExpectFile{path, FileDialogKind::Open});
        Form1->SpeedButton2Click();
    }

    // The waits' pauses are cut short, as in the other end-to-end fixtures:
    // a bounded retry (the start-up check's marker wait, a listing read
    // again, a copy retried) never runs its full length here.
    ScopedRunnerHooks shortPauses_{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    ProgramFolder folder_;
    std::unique_ptr<FormSet> forms_;

private:
    void runTool(const QStringList& args)
    {
        QProcess tool;
        tool.start(folder_.tool(QStringLiteral("c1541")), args);
        ASSERT_TRUE(tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
};

TEST_F(ImageLoading, LeftPaneShowsTheListingAndEnablesImageCommands)
{
    const QString image = makeImage(QStringLiteral("games.d64"), QStringLiteral("d64"), QStringLiteral("my games"),
                                    {QStringLiteral("first"), QStringLiteral("second")});
    Form1->ImageModified = kNein;
    {
        ScriptedPrompter script;
        loadLeft(script, image);
    }
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" games.d64 "));
    EXPECT_EQ(Form1->Pfadangabe->text(), image);
    EXPECT_EQ(Form1->DiskName->text(), QStringLiteral("0  \"my games        \" df 2a"));
    EXPECT_EQ(items(Form1->ListBox1),
              QStringList({paneLine(2, QStringLiteral("first"), QStringLiteral("prg")),
                           paneLine(2, QStringLiteral("second"), QStringLiteral("prg"))}));
    EXPECT_EQ(Form1->BlockFree->text(), QStringLiteral("660 blocks free."));
    EXPECT_EQ(Form1->ImagePath, image);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("games.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->WorkFilePath, folder_.tool(QStringLiteral("temp.d64")));
    EXPECT_TRUE(QFile::exists(folder_.tool(QStringLiteral("temp.d64"))));
    EXPECT_FALSE(QFile::exists(folder_.tool(QStringLiteral("DIR.TXT"))));
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->ImageModified, kNein);
    for (const char* name : {"Imagespeichern1", "ZeigeD64Info1", "Aktualisieren1", "win2cbm", "SpeichernalsLNX1"})
        EXPECT_TRUE(Form1->commandEnabled(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Form1->commandEnabled(QStringLiteral("SchreibeD81aufDiskette1")));
}

TEST_F(ImageLoading, EnablingFollowsTheImageType)
{
    struct Row { const char* file; const char* type; bool lnx, win2cbm, d81Write, dirMaster; };
    const Row rows[] = {
        {"a.d64", "d64", true, true, false, true},
        {"b.D64", "d64", true, true, false, true},
        {"c.d71", "d71", true, false, false, true},   // no 1571 detected
        {"d.d81", "d81", true, false, true, true},
        {"e.g64", "g64", true, true, false, false},
        {"f.d80", "d80", false, false, false, true},
    };
    for (const Row& r : rows) {
        const QString image = makeImage(QString::fromLatin1(r.file), QString::fromLatin1(r.type), QStringLiteral("t"));
        ScriptedPrompter script;
        loadLeft(script, image);
        EXPECT_EQ(Form1->commandEnabled(QStringLiteral("SpeichernalsLNX1")), r.lnx) << r.file;
        EXPECT_EQ(Form1->commandEnabled(QStringLiteral("win2cbm")), r.win2cbm) << r.file;
        EXPECT_EQ(Form1->commandEnabled(QStringLiteral("SchreibeD81aufDiskette1")), r.d81Write) << r.file;
        EXPECT_EQ(Form1->commandEnabled(QStringLiteral("SendenAnDirMaster")), r.dirMaster) << r.file;
    }
}

// A group box title takes "&" for a shortcut mark: the name shows as it is
// spelt, and the program reads it back as it is spelt.
TEST_F(ImageLoading, AnAmpersandInTheFileNameShowsAndReadsBackAsItself)
{
    const QString left = makeImage(QStringLiteral("my disk & co.d64"), QStringLiteral("d64"), QStringLiteral("amp"),
                                   {QStringLiteral("l")});
    const QString right = makeImage(QStringLiteral("r&d.d64"), QStringLiteral("d64"), QStringLiteral("rd"),
                                    {QStringLiteral("r")});
    ScriptedPrompter script;
    loadLeft(script, left);
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" my disk && co.d64 "));
    loadRight(script, right);
    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" r&&d.d64 "));
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("my disk & co.d64"));
}

TEST_F(ImageLoading, RightPaneEntersImageToImageModeAndKeepsTheLeftImage)
{
    const QString left = makeImage(QStringLiteral("left.d64"), QStringLiteral("d64"), QStringLiteral("left disk"),
                                   {QStringLiteral("l")});
    const QString right = makeImage(QStringLiteral("right.d81"), QStringLiteral("d81"), QStringLiteral("right disk"),
                                    {QStringLiteral("r1")});
    ScriptedPrompter script;
    loadLeft(script, left);
    Form1->ImageModified = kJa;   // the right load must not ask about it
    loadRight(script, right);

    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" right.d81 "));
    EXPECT_EQ(Form1->DiskName2->text(), QStringLiteral("0  \"right disk      \" df 3d"));
    EXPECT_EQ(items(Form1->ListBox2), QStringList({paneLine(2, QStringLiteral("r1"), QStringLiteral("prg"))}));
    EXPECT_TRUE(Form1->BlockFree2->text().endsWith(QStringLiteral(" blocks free.")));
    EXPECT_TRUE(QFile::exists(folder_.tool(QStringLiteral("temp_re.d64"))));
    EXPECT_EQ(Form1->WorkFilePath, folder_.tool(QStringLiteral("temp_re.d64")));
    EXPECT_EQ(Form1->RightHoldsImage, kJa);
    EXPECT_EQ(Form1->LoadIntoRight, kNein);
    EXPECT_EQ(Form1->ImagePath, left);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("left.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64")) << "the write, Save as LNX and the hand-overs read it";
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(items(Form1->ListBox1).size(), 1);
    for (const char* name : {"Floppy1", "win2cbm", "cbm2win", "CBMFormat", "SendePRGanCBMLaufwerk1"})
        EXPECT_FALSE(Form1->commandEnabled(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Form1->item(QStringLiteral("Lschen2"))->isVisible());
    EXPECT_TRUE(Form1->item(QStringLiteral("SendePRGD64Image"))->isVisible());

    // A right load that fails leaves the left image's fields as they were too.
    const QString bad = writeFile(QStringLiteral("bad.d71"), QByteArray(1000, '\x55'));
    script.expect(ExpectFile{bad, FileDialogKind::Open});
    script.expect(ExpectMessage{QStringLiteral("Image is possibly damaged."), PromptAnswer::Ok, {}});
    Form1->SpeedButton2Click();
    EXPECT_EQ(Form1->GroupBox2->title(), QStringLiteral(" Load error "));
    EXPECT_EQ(Form1->ImagePath, left);
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
}

TEST_F(ImageLoading, EmptyImageListsNoLinesButItsHeaderAndBlocksFree)
{
    const QString image = makeImage(QStringLiteral("empty.d64"), QStringLiteral("d64"), QStringLiteral("blank"));
    ScriptedPrompter script;
    loadLeft(script, image);
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    EXPECT_EQ(Form1->DiskName->text(), QStringLiteral("0  \"blank           \" df 2a"));
    EXPECT_EQ(Form1->BlockFree->text(), QStringLiteral("664 blocks free."));
}

TEST_F(ImageLoading, DamagedImageIsReportedAndThePaneDoesNotKeepThePreviousImage)
{
    const QString good = makeImage(QStringLiteral("good.d64"), QStringLiteral("d64"), QStringLiteral("good"),
                                   {QStringLiteral("old file")});
    const QString bad = writeFile(QStringLiteral("bad.d64"), QByteArray(1000, '\x55'));
    ScriptedPrompter script;
    loadLeft(script, good);
    ASSERT_EQ(Form1->ListBox1->count(), 1);

    script.expect(ExpectFile{bad, FileDialogKind::Open});
    script.expect(ExpectMessage{QStringLiteral("Could not read Image. Image is possibly damaged."), PromptAnswer::Ok,
                                QStringLiteral("Diskferry!")});
    Form1->D64DIRClick();
    EXPECT_EQ(Form1->ListBox1->count(), 0);
    EXPECT_TRUE(Form1->DiskName->text().isEmpty());
    EXPECT_TRUE(Form1->BlockFree->text().isEmpty());
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" Load error "));
    EXPECT_EQ(Form1->Pfadangabe->text(), QStringLiteral("READY"));
    EXPECT_EQ(Form1->ImageModified, kNein);
    // Nothing is loaded: no command that needs an image stays on, those the
    // previous image's type had enabled included.
    for (const char* name : {"Imagespeichern1", "Speichernunter1", "SpeichernalsLNX1", "SpeichernalsLNX2",
                             "SendeanFloppy1", "win2cbm", "AnDirMastersenden1", "SendenAnDirMaster",
                             "SendeImageanDirMaster1", "Aktualisieren1", "ZeigeD64Info1"})
        EXPECT_FALSE(Form1->commandEnabled(QString::fromLatin1(name))) << name;
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageLoading, ImageThatCannotBeCopiedIsReportedAndNotListed)
{
    const QString good = makeImage(QStringLiteral("fine.d64"), QStringLiteral("d64"), QStringLiteral("fine"),
                                   {QStringLiteral("kept")});
    const QString unreadable = folder_.path() + QStringLiteral("/folder.d64");
    QDir().mkpath(unreadable);   // a folder where an image was expected: the copy cannot succeed
    ScriptedPrompter script;
    loadLeft(script, good);
    ScopedRunnerHooks quickRetries({[](int) {}, {}, {}});
    script.expect(ExpectFile{unreadable, FileDialogKind::Open});
    script.expect(ExpectMessage{QStringLiteral("Could not copy the image"), PromptAnswer::Ok, QStringLiteral("Diskferry!")});
    Form1->D64DIRClick();
    EXPECT_EQ(Form1->ListBox1->count(), 0) << "the previous image's lines must not stand under the new name";
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" Load error "));
    EXPECT_EQ(Form1->Pfadangabe->text(), QStringLiteral("READY"));
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageLoading, RefreshOfAMissingWorkingCopyReportsIt)
{
    const QString image = makeImage(QStringLiteral("gone.d64"), QStringLiteral("d64"), QStringLiteral("gone"));
    ScriptedPrompter script;
    loadLeft(script, image);
    QFile::remove(folder_.tool(QStringLiteral("temp.d64")));
    Form1->ImageModified = kJa;
    script.expect(ExpectMessage{QStringLiteral("Could not read Image."), PromptAnswer::Ok, QStringLiteral("Diskferry!")});
    Form1->Aktualisieren1Click();
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" Load error "));
    EXPECT_EQ(Form1->LoadGivenImage, kNein);
    // The changes went with the working copy: there is nothing left to save.
    EXPECT_EQ(Form1->ImageModified, kNein);
    EXPECT_FALSE(Form1->commandEnabled(QStringLiteral("Imagespeichern1")));
    EXPECT_EQ(Form1->Busy, 0);
}

// How the listing of the left working copy is made to fail.
enum class Breakage {
    DamagedCopy,           // the tool lists nothing usable
    ListingNeverWritten,   // the tool's listing cannot be written (the tools folder is read-only)
};

struct RelistCase {
    const char* name;
    Breakage breakage;
    bool newImage;          // the first listing of a new image instead of a refresh
    const char* message;
};

TEST_F(ImageLoading, FailedRelistingKeepsTheImageAndItsUnsavedChanges)
{
    const RelistCase cases[] = {
        {"refresh of a damaged copy", Breakage::DamagedCopy, false, "Image is possibly damaged."},
        {"refresh without a listing", Breakage::ListingNeverWritten, false, "left no directory listing"},
        {"new image with a damaged copy", Breakage::DamagedCopy, true, "Image is possibly damaged."},
    };
    const QByteArray damaged(1000, '\x55');
    for (const RelistCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder_.path() + QStringLiteral("/kept.d64"));
        const QString image = makeImage(QStringLiteral("kept.d64"), QStringLiteral("d64"), QStringLiteral("kept"),
                                        {QStringLiteral("one file")});
        Form1->ImageModified = kNein;
        ScriptedPrompter script;
        loadLeft(script, image);
        ASSERT_EQ(Form1->ListBox1->count(), 1);

        // An operation changed the working copy, which now cannot be listed.
        Form1->ImageModified = kJa;
        folder_.write(QStringLiteral("bin/temp.d64"), damaged);
        int listingWaitMs = 0;
        {
            // A tools folder nobody may write into (root included): the tool's listing cannot be made.
            std::optional<testsupport::ReadOnlyPath> readOnlyTools;
            if (c.breakage == Breakage::ListingNeverWritten) {
                readOnlyTools.emplace(folder_.toolsPath().toStdString());
                ASSERT_TRUE(readOnlyTools->holds()) << readOnlyTools->why();
            }
            // The listing is read again every 25 ms; count that wait instead of sleeping it.
            ScopedRunnerHooks counted({[&](int ms) {
                if (ms == 25)
                    listingWaitMs += ms;
                else
                    QThread::msleep(ms);
            }, {}, {}});
            script.expect(ExpectMessage{QString::fromLatin1(c.message), PromptAnswer::Ok, QStringLiteral("Diskferry!")});
            if (c.newImage) {
                // What the new-image dialog does after the tool made the image.
                Form1->ImagePath = QStringLiteral("New Image d64");
                Form1->Pfadangabe->setText(Form1->ImagePath);
                Form1->ImageFileName = QStringLiteral("New Image");
                Form1->ImageType = QStringLiteral("d64");
                Form1->LoadGivenImage = kJa;
                Form1->D64DIRClick();
            } else {
                Form1->Aktualisieren1Click();
            }
        }
        EXPECT_LE(listingWaitMs, 5000) << "a listing that never comes is not awaited for long";

        EXPECT_EQ(Form1->ImageModified, kJa);
        EXPECT_EQ(Form1->LoadGivenImage, kNein);
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(Form1->Pfadangabe->text(), Form1->ImagePath) << "the path line still names the image";
        for (const char* name : {"Imagespeichern1", "Imagespeichernunter1", "Speichern2", "Speichernunter1",
                                 "Aktualisieren1"})
            EXPECT_TRUE(Form1->commandEnabled(QString::fromLatin1(name))) << name;
        if (c.newImage) {
            EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" New Image "));
            EXPECT_EQ(Form1->ListBox1->count(), 0) << "the previous image's lines must not stand under the new name";
            continue;
        }
        EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" kept.d64 "));
        EXPECT_EQ(Form1->ListBox1->count(), 1) << "the pane keeps this image's last listing";

        // Exit asks about the changes, and Save writes what there is.
        script.expect(ExpectMessage{QStringLiteral("Save changes to kept.d64 ?"), PromptAnswer::Cancel, {}});
        Form1->Beenden2Click();
        Form1->Imagespeichern1Click();
        QFile saved(image);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), damaged);
        EXPECT_EQ(Form1->ImageModified, kNein);
    }
}

TEST_F(ImageLoading, RefreshListsTheWorkingCopyAndKeepsTheModifiedFlag)
{
    const QString image = makeImage(QStringLiteral("base.d64"), QStringLiteral("d64"), QStringLiteral("base"));
    const QString other = makeImage(QStringLiteral("other.d64"), QStringLiteral("d64"), QStringLiteral("other"),
                                    {QStringLiteral("x")});
    ScriptedPrompter script;
    loadLeft(script, image);
    // An operation changed the working copy.
    QFile::remove(folder_.tool(QStringLiteral("temp.d64")));
    QFile::copy(other, folder_.tool(QStringLiteral("temp.d64")));
    Form1->ImageModified = kJa;
    Form1->Aktualisieren1Click();
    EXPECT_EQ(Form1->ListBox1->count(), 1);
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" base.d64 "));
}

TEST_F(ImageLoading, UnsavedChangesAreAskedAboutBeforeTheDialog)
{
    const QString first = makeImage(QStringLiteral("one.d64"), QStringLiteral("d64"), QStringLiteral("one"));
    const QString second = makeImage(QStringLiteral("two.d64"), QStringLiteral("d64"), QStringLiteral("two"));
    ScriptedPrompter script;
    loadLeft(script, first);
    Form1->ImageModified = kJa;
    script.expect(ExpectMessage{QStringLiteral("Save changes to one.d64 ?"), PromptAnswer::Cancel, {}});
    Form1->D64DIRClick();   // cancelled: no dialog
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("one.d64"));
    script.expect(ExpectMessage{QStringLiteral("Save changes to one.d64 ?"), PromptAnswer::No, {}});
    script.expect(ExpectFile{second, FileDialogKind::Open});
    Form1->D64DIRClick();
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("two.d64"));
    EXPECT_EQ(Form1->ImageModified, kNein);
}

// Yes to the question about unsaved changes goes on with the load only once
// the changes are saved: otherwise the new image would overwrite them.
TEST_F(ImageLoading, ChangesThatWereNotSavedAfterYesStopTheLoad)
{
    struct Case {
        const char* name;
        bool newImage;   // a new image: Yes opens the save dialog, which the user cancels
    } const cases[] = {
        {"save into a path that cannot be written", false},
        {"save dialog of a new image cancelled", true},
    };
    const QString first = makeImage(QStringLiteral("first.d64"), QStringLiteral("d64"), QStringLiteral("first"));
    writeFile(QStringLiteral("blocker"), "a file, not a folder");
    const QByteArray changed = "the working copy with unsaved changes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->ImageModified = kNein;
        ScriptedPrompter script;
        loadLeft(script, first);
        folder_.write(QStringLiteral("bin/temp.d64"), changed);
        Form1->ImageModified = kJa;
        if (c.newImage) {
            Form1->Pfadangabe->setText(QStringLiteral("New Image d64"));
            script.expect(ExpectMessage{QStringLiteral("Save changes to first.d64 ?"), PromptAnswer::Yes, {}});
            script.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
        } else {
            Form1->ImagePath = folder_.path() + QStringLiteral("/blocker/first.d64");
            script.expect(ExpectMessage{QStringLiteral("Save changes to first.d64 ?"), PromptAnswer::Yes, {}});
            script.expect(ExpectMessage{QStringLiteral("Could not save the image to"), PromptAnswer::Ok,
                                        QStringLiteral("Error!")});
        }
        Form1->D64DIRClick();   // no open dialog follows
        QFile copy(folder_.tool(QStringLiteral("temp.d64")));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), changed);
        EXPECT_EQ(Form1->ImageModified, kJa);
        EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" first.d64 "));
        EXPECT_EQ(Form1->Busy, 0);
    }
}

TEST_F(ImageLoading, CancelledDialogAndLynxChangeNothing)
{
    const QString image = makeImage(QStringLiteral("keep.d64"), QStringLiteral("d64"), QStringLiteral("keep"));
    const QString lynx = writeFile(QStringLiteral("archive.LNX"), "lynx");
    ScriptedPrompter script;
    loadLeft(script, image);
    script.expect(ExpectFile{std::nullopt, FileDialogKind::Open});
    Form1->D64DIRClick();
    // An upper-case ".LNX" opens the unpacking dialog; cancelled, it changes nothing.
    script.expect(ExpectFile{lynx, FileDialogKind::Open});
    bool dialogShown = false;
    QTimer::singleShot(0, FormLynxToD64, [&] {
        dialogShown = FormLynxToD64->isVisible();
        FormLynxToD64->Button2->click();
    });
    Form1->D64DIRClick();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(Form1->ImagePath, image);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("keep.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" keep.d64 "));
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageLoading, BusyWindowIgnoresTheLoader)
{
    Form1->Busy = 1;
    ScriptedPrompter script;   // neither question nor dialog
    Form1->D64DIRClick();
    Form1->SpeedButton2Click();
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" kein Image geladen "));
    Form1->Busy = 0;
}

} // namespace
