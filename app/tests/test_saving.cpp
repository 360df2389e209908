// Save and Save As from the main window: which file gets the working copy,
// what the pane and the state record say afterwards, and that a failing save
// leaves the image file as it was.
#include "ui/mainwindow/allforms.h"
#include "operations/image/imagesavejob.h"
#include "runner/scriptrunner.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

// Whole contents of the file at path; a missing or unreadable file gives an empty array, so a
// comparison fails instead of the test stopping.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The image disks/game.d64 starts as "saved image" and the working copy bin/temp.d64 as "changed
// copy", so the bytes in any target show whether a save copied the working copy there. Members are
// built in order, so the program folder exists before the forms and outlives them.
class Saving : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("disks/game.d64"), "saved image");
        folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
        Form1->Language = QStringLiteral("us");
        // Taken after the forms are built; expectIdle compares the folder after each operation
        // with it.
        startFolder = QDir::currentPath();
    }

    // The left pane as the loader leaves it for an image file.
    void showImage(const QString& relativePath)
    {
        // The fields the loader sets: for "disks/game.d64" the name is "game.d64", the type its
        // last three characters "d64", the group title " game.d64 ".
        const QString path = folder.path() + '/' + relativePath;
        Form1->ImagePath = path;
        Form1->ImageFileName = QFileInfo(path).fileName();
        Form1->ImageType = Form1->ImageFileName.right(3);
        Form1->GroupBox1->setTitle(' ' + Form1->ImageFileName + ' ');
        Form1->Pfadangabe->setText(path);
        Form1->ImageModified = QStringLiteral("ja");
    }

    // A new image made in the working copy, not yet saved anywhere.
    void showNewImage(const QString& type)
    {
        // Only the path field and the modified flag are set; ImagePath, ImageFileName and
        // ImageType keep what earlier steps left.
        Form1->Pfadangabe->setText(QStringLiteral("New Image ") + type);
        Form1->ImageModified = QStringLiteral("ja");
    }

    QString path(const QString& relativePath) const { return folder.path() + '/' + relativePath; }

    void expectIdle() const
    {
        // Busy back at 0 shows the operation ended its busy state.
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(QDir::currentPath(), startFolder) << "the operation restores the current folder";
    }

    ProgramFolder folder;
    FormSet forms;
    // Only the saves skip their retry pauses; the windows start as usual.
    ScopedRunnerHooks noPauses{RunnerHooks{[](int) {}, [] {}, {}}};
    QString startFolder;
};

TEST_F(Saving, SaveOverAnExistingImage)
{
    showImage(QStringLiteral("disks/game.d64"));
    ScriptedPrompter script;   // no prompt at all
    // Save over a loaded image copies the working copy onto it and clears the modified flag, the
    // path field unchanged.
    Form1->Imagespeichern1Click();
    EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "changed copy");
    EXPECT_EQ(Form1->ImageModified, QStringLiteral("nein"));
    EXPECT_EQ(Form1->Pfadangabe->text(), path(QStringLiteral("disks/game.d64")));
    expectIdle();
}

TEST_F(Saving, SaveWritesTheImageAgainAfterItWasRemoved)
{
    showImage(QStringLiteral("disks/game.d64"));
    // With the image file gone, Save still writes the working copy to its path.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("disks/game.d64"))));
    Form1->Imagespeichern1Click();
    EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "changed copy");
    expectIdle();
}

TEST_F(Saving, SaveDoesNothingWithoutAnImageOrWhileBusy)
{
    ScriptedPrompter script;
    // With READY in the path field there is no image, and the empty script makes any prompt fail
    // the test.
    Form1->Pfadangabe->setText(QStringLiteral("READY"));
    Form1->Imagespeichern1Click();
    Form1->Imagespeichernunter1Click();
    EXPECT_EQ(Form1->Busy, 0);

    showImage(QStringLiteral("disks/game.d64"));
    // While Busy is 1 neither command may run: Busy stays 1, the image keeps "saved image" and the
    // flag stays "ja".
    Form1->Busy = 1;
    Form1->Imagespeichern1Click();
    Form1->Imagespeichernunter1Click();
    EXPECT_EQ(Form1->Busy, 1);
    // Reset here so the fixture's forms are not left busy.
    Form1->Busy = 0;
    EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "saved image");
    EXPECT_EQ(Form1->ImageModified, QStringLiteral("ja"));
}

TEST_F(Saving, FailingSavesKeepTheImageFileAndSayWhy)
{
    struct Case {
        const char* name;
        bool removeWorkingCopy;
        bool imageFolderIsAFile;
        const char* messagePart;
    } const cases[] = {
        {"missing working copy", true, false, "temp.d64"},
        {"folder cannot take the file", false, true, "Could not save the image to"},
    };
    // Each case must show an error box titled "Error!" containing its text, keep the image file's
    // bytes and leave the changes marked unsaved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again each round because the first case removes it.
        folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
        QString image = QStringLiteral("disks/game.d64");
        if (c.imageFolderIsAFile)
            image = QStringLiteral("disks/game.d64/inner.d64");
        if (c.removeWorkingCopy) {
            ASSERT_TRUE(QFile::remove(folder.tool(QStringLiteral("temp.d64"))));
        }
        showImage(image);

        ScriptedPrompter script;
        script.expect(ExpectMessage{QString::fromLatin1(c.messagePart), PromptAnswer::Ok, QStringLiteral("Error!")});
        Form1->Imagespeichern1Click();
        EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "saved image");
        EXPECT_EQ(Form1->ImageModified, QStringLiteral("ja")) << "the changes are still unsaved";
        expectIdle();
    }
}

// ImageType says d64 while the path field says "New Image d71"; filter and default suffix must
// follow the path field. The answer "disks/new" has no suffix, and the checks expect new.d71.
TEST_F(Saving, SaveOfANewImageAsksForItsFirstFileWithItsOwnType)
{
    showNewImage(QStringLiteral("d71"));
    Form1->ImageType = QStringLiteral("d64");
    Form1->DriveType = QStringLiteral("1571");
    Form1->item(QStringLiteral("win2cbm"))->setEnabled(true);
    ScriptedPrompter script;
    script.expect(ExpectFile{path(QStringLiteral("disks/new")), FileDialogKind::Save});
    Form1->Imagespeichern1Click();

    ASSERT_EQ(script.fileRequests().size(), 1u);
    EXPECT_EQ(script.fileRequests()[0].folder, QDir::homePath()) << "a new image has no folder: not the tools folder";
    EXPECT_EQ(script.fileRequests()[0].filter, QStringLiteral("*.d71 (*.d71)"));
    EXPECT_EQ(script.fileRequests()[0].defaultSuffix, QStringLiteral("d71"));
    const QString saved = path(QStringLiteral("disks/new.d71"));
    EXPECT_EQ(contents(saved), "changed copy");
    EXPECT_EQ(Form1->Pfadangabe->text(), saved);
    EXPECT_EQ(Form1->ImagePath, saved);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("new.d71"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d71"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" new.d71 "));
    EXPECT_EQ(Form1->ImageModified, QStringLiteral("nein"));
    EXPECT_FALSE(Form1->commandEnabled(QStringLiteral("win2cbm"))) << "Save As does not look at the drive";
    EXPECT_TRUE(Form1->commandEnabled(QStringLiteral("SpeichernalsLNX1")));
    EXPECT_TRUE(Form1->commandEnabled(QStringLiteral("SendeImageanDirMaster1")));
    expectIdle();
}

// Save As offers the loaded image's folder "disks"; the copy lands at copy.d64, the old image
// keeps its bytes and the pane follows the new file.
TEST_F(Saving, SaveAsToANewPathLeavesTheOldImage)
{
    showImage(QStringLiteral("disks/game.d64"));
    ScriptedPrompter script;
    script.expect(ExpectFile{path(QStringLiteral("copy.d64")), FileDialogKind::Save});
    Form1->Imagespeichernunter1Click();
    EXPECT_EQ(script.fileRequests().at(0).folder, path(QStringLiteral("disks")));
    EXPECT_EQ(contents(path(QStringLiteral("copy.d64"))), "changed copy");
    EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "saved image");
    EXPECT_EQ(Form1->ImagePath, path(QStringLiteral("copy.d64")));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" copy.d64 "));
    EXPECT_TRUE(Form1->commandEnabled(QStringLiteral("win2cbm")));
    expectIdle();
}

// For GAME.D64 the remembered SaveD64Filter is offered unchanged and the default suffix is the
// lower-case "d64"; the cancelled dialog leaves ImageType as "D64".
TEST_F(Saving, SaveAsKeepsFilterAndTypeForAnUpperCaseExtension)
{
    folder.write(QStringLiteral("disks/GAME.D64"), "saved image");
    showImage(QStringLiteral("disks/GAME.D64"));
    Form1->SaveD64Filter = QStringLiteral("*.d81 (*.d81)");   // left from an earlier Save As
    ScriptedPrompter script;
    script.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
    Form1->Imagespeichernunter1Click();
    EXPECT_EQ(script.fileRequests().at(0).filter, QStringLiteral("*.d81 (*.d81)"));
    EXPECT_EQ(script.fileRequests().at(0).defaultSuffix, QStringLiteral("d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("D64"));
}

// Each case answers the save dialog with no file or a path under the program folder, and may
// expect one error box; afterwards the pane must still show the unsaved new d81.
TEST_F(Saving, CancelledOrFailedSaveAsChangesNothing)
{
    struct Case {
        const char* name;
        std::optional<QString> answer;
        const char* message;   // the failure told, if any
    } const cases[] = {
        {"cancelled", std::nullopt, nullptr},
        {"missing folder", QStringLiteral("nowhere/x.d81"), "Could not save the image to"},
        // The next read from the floppy would overwrite it, or it a working file.
        {"the working copy", QStringLiteral("bin/temp.d64"), "working files and tools"},
        {"a new name in the tools folder", QStringLiteral("bin/mine.d81"), "working files and tools"},
        {"a link into the tools folder", QStringLiteral("link.d81"), "working files and tools"},
    };
    // Made once before the loop; each round checks it is still a link and was not replaced by a
    // file.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("bin/temp.d64")), path(QStringLiteral("link.d81"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showNewImage(QStringLiteral("d81"));
        folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
        const QString workingCopy = path(QStringLiteral("bin/temp.d64"));
        // A fixed modification time is stamped on the working copy, so any write into it shows as
        // a changed lastModified; setFileTime needs the file open, hence the scoped QFile.
        const QDateTime written(QDate(2001, 2, 3), QTime(4, 5, 6));
        {
            QFile copy(workingCopy);
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite) && copy.setFileTime(written, QFileDevice::FileModificationTime));
        }
        ScriptedPrompter script;
        // A null answer cancels the dialog; otherwise the chosen path is made absolute under the
        // program folder.
        script.expect(ExpectFile{c.answer ? std::optional(path(*c.answer)) : std::nullopt, FileDialogKind::Save});
        // Only the failing cases expect an error box; the cancelled one expects none.
        if (c.message)
            script.expect(ExpectMessage{QString::fromLatin1(c.message), PromptAnswer::Ok, QStringLiteral("Error!")});
        Form1->Imagespeichernunter1Click();
        EXPECT_EQ(Form1->Pfadangabe->text(), QStringLiteral("New Image d81"));
        EXPECT_EQ(Form1->ImageModified, QStringLiteral("ja"));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("bin/mine.d81"))));
        EXPECT_EQ(QFileInfo(workingCopy).lastModified(), written) << "the working copy is not written over";
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.d81"))).isSymLink());
        expectIdle();
    }
}

// An image the user keeps in the tools folder is saved back where it came
// from; nothing else is written there, least of all a working copy.
TEST_F(Saving, OnlyTheLoadedImageItselfIsSavedBackIntoTheToolsFolder)
{
    // Calls imagesave::saveWorkingCopy directly with the tools folder, the target, the language
    // and whether the target is the loaded image. Only the first case may write: a file in the
    // tools folder that was not loaded is refused, and so are working-copy names even when loaded,
    // TEMP.D64 included although it differs from temp.d64 only in case.
    struct Case {
        const char* name;
        const char* target;
        bool loadedFrom;
        bool written;
    } const cases[] = {
        {"the loaded image", "bin/kept.d64", true, true},
        {"another file there", "bin/kept.d64", false, false},
        {"a working copy as the loaded image", "bin/temp_re.d64", true, false},
        {"the left working copy as the loaded image", "bin/TEMP.D64", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
        // The target is reset to "old image" each round, so its bytes tell whether this round
        // wrote it.
        folder.write(QString::fromLatin1(c.target), "old image");
        const imagesave::Outcome outcome =
            imagesave::saveWorkingCopy({folder.toolsPath(), path(QString::fromLatin1(c.target)),
                                        QStringLiteral("us"), c.loadedFrom});
        // saved() must agree with what the file now holds.
        EXPECT_EQ(outcome.saved(), c.written);
        QFile target(path(QString::fromLatin1(c.target)));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), c.written ? QByteArray("changed copy") : QByteArray("old image"));
    }
}

} // namespace

namespace {

TEST_F(Saving, MenuItemsAndSpeedButtonRunSaveAndSaveAs)
{
    // Three actions save in place and two run Save As; each is enabled by hand, triggered, and
    // must leave the working copy in game.d64 with the flag cleared.
    struct Case {
        const char* item;
        bool asksForAFile;
    } const cases[] = {
        {"Imagespeichern1", false}, {"Speichern2", false}, {"D64Save", false},
        {"Imagespeichernunter1", true}, {"Speichernunter1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Restored each round, since the previous action wrote the working copy over it.
        folder.write(QStringLiteral("disks/game.d64"), "saved image");
        showImage(QStringLiteral("disks/game.d64"));
        ScriptedPrompter script;
        if (c.asksForAFile)
            script.expect(ExpectFile{path(QStringLiteral("disks/game.d64")), FileDialogKind::Save});
        QAction* action = Form1->item(QString::fromLatin1(c.item));
        action->setEnabled(true);
        action->trigger();
        EXPECT_EQ(contents(path(QStringLiteral("disks/game.d64"))), "changed copy");
        EXPECT_EQ(Form1->ImageModified, QStringLiteral("nein"));
    }
}

} // namespace
