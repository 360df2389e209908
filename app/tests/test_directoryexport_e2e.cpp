// Directory export end to end: a pane into the text window, and the batch over
// a folder of images with the real image tool in a temporary program folder.
#include "model/flagstrings.h"
#include "operations/editors/directoryexport.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace df;
using test::ExpectFile;
using test::ExpectMessage;
using test::listLines;
using test::ScriptedPrompter;

const QString kUnreadableNote = QStringLiteral("Could not read Image. Image is possibly damaged.");

// The line the batch writes in place of a listing for an image it cannot read. The one-document
// test expects it after that image's separator and name, followed by the same three empty lines a
// listed image gets.
QByteArray readAll(const QString& path)
{
    // If the file cannot be opened, the result is an empty array, so a text file that was never
    // written compares as empty instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList paneText(QLineEdit* diskName, QListWidget* list, QLineEdit* blocksFree)
{
    // Formats a pane's disk-name field, list lines and blocks-free field with the exporter's own
    // function, so the tests compare exports with what the pane shows rather than with
    // hand-written text.
    return direxport::paneDirectoryText(diskName->text(), listLines(list), blocksFree->text());
}

// Each test gets its own temporary image folder; `folder` ends in a slash so image names can be
// appended directly.
class DirectoryExport : public test::WindowE2E {
protected:
    void SetUp() override
    {
        WindowE2E::SetUp();
        ASSERT_TRUE(images.isValid());
        folder = images.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // Several tests open images or set kJa; clearing the flag here lets the windows close
        // without a prompt.
        Form1->ImageModified = kNein;   // no save question when the windows close
        WindowE2E::TearDown();
    }

    // An image in the image folder, made by the image tool, holding `files`.
    void makeImage(const QString& name, const QString& type, const QString& diskName, const QStringList& files)
    {
        // runImageTool must return nullopt for each step. An ASSERT failure inside this void
        // helper only returns from the helper, and the calling test goes on.
        const QString path = folder + name;
        ASSERT_EQ(test::runImageTool(tools, {QStringLiteral("-format"), diskName + QStringLiteral(",df"), type, path}),
                  std::nullopt);
        // One scratch file in the tools folder is reused for every file of the image. Truncate
        // makes sure each pass starts empty.
        const QString source = tools.path(QStringLiteral("source.bin"));
        for (const QString& file : files) {
            QFile bytes(source);
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The size grows with the name, so files with names of different lengths differ in
            // size: "hello" and "world" both get 300 + 254 * 5 = 1570 bytes, "game" gets 1316.
            bytes.write(QByteArray(300 + 254 * int(file.size()), 'x'));
            bytes.close();
            ASSERT_EQ(test::runImageTool(tools, {path, QStringLiteral("-write"), source, file}), std::nullopt);
        }
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Good images, a damaged one and entries the batch must leave out.
    void makeMixedFolder()
    {
        // Three images have lower-case extensions. One of them is damaged: bad.d64 is 1000 bytes
        // of one value, which the batch picks up but cannot read. LOUD.D64 has an upper-case
        // extension, notes.txt is not an image, and sub.d64 is a folder with an image name. The
        // selection test expects only bad.d64, one.d64 and two.d71.
        makeImage(QStringLiteral("one.d64"), QStringLiteral("d64"), QStringLiteral("disk one"),
                  {QStringLiteral("hello"), QStringLiteral("world")});
        makeImage(QStringLiteral("two.d71"), QStringLiteral("d71"), QStringLiteral("disk two"),
                  {QStringLiteral("game")});
        writeFile(QStringLiteral("bad.d64"), QByteArray(1000, '\x5a'));
        makeImage(QStringLiteral("LOUD.D64"), QStringLiteral("d64"), QStringLiteral("loud"), {});
        writeFile(QStringLiteral("notes.txt"), "not an image");
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub.d64")));
    }

    // What "Only this image" shows for `name` loaded into the left pane: the
    // oracle for the batch's text of that image.
    QStringList leftPaneTextOf(const QString& name)
    {
        // Loads the image into the main window, so the loaded image changes. Tests that care about
        // the left pane must take their snapshots before calling this.
        Form1->openImage(folder + name);
        return paneText(Form1->DiskName, Form1->ListBox1, Form1->BlockFree);
    }

    direxport::BatchOutcome runBatch(bool onePerImage, const QString& destination = {})
    {
        // An empty destination means the text files go beside the images, as the per-image test
        // checks for both an empty and a real destination.
        direxport::BatchRequest request;
        request.imageFolder = folder;
        request.imageNames = direxport::batchImageNames(folder);
        request.onePerImage = onePerImage;
        request.destinationFolder = destination;
        request.language = QStringLiteral("us");
        // The tests run the batch with the current folder set to the tools folder.
        QDir::setCurrent(tools.toolsFolder());
        return direxport::runBatch(request);
    }

    // Chooses the image folder in the dialog and runs it; the messages are
    // expected in this order.
    void runDialog(bool onePerImage, const std::vector<ExpectMessage>& messages = {})
    {
        // The first expected prompt answers the folder chooser opened by SpeedButton1Click with
        // the image folder. The given messages must follow in order while SpeedButton2Click runs
        // the batch.
        ScriptedPrompter prompts;
        prompts.expect(ExpectFile{folder, FileDialogKind::Folder});
        for (const ExpectMessage& m : messages)
            prompts.expect(m);
        FormBatchDirectory->FormShow();
        FormBatchDirectory->SpeedButton1Click();
        (onePerImage ? FormBatchDirectory->RadioButton2 : FormBatchDirectory->RadioButton1)->click();
        FormBatchDirectory->SpeedButton2Click();
    }

    QTemporaryDir images;
    QString folder;
};

TEST_F(DirectoryExport, TheBatchTakesImageFilesWithLowerCaseExtensionsOnly)
{
    makeMixedFolder();
    // The list is sorted by name and keeps bad.d64 even though its bytes are not an image. The
    // extension and the "is a file" test decide, not the contents.
    EXPECT_EQ(direxport::batchImageNames(folder),
              QStringList({QStringLiteral("bad.d64"), QStringLiteral("one.d64"), QStringLiteral("two.d71")}));
}

TEST_F(DirectoryExport, OneDocumentHoldsEveryImageAndNotesTheDamagedOne)
{
    makeMixedFolder();
    const direxport::BatchOutcome outcome = runBatch(false);

    EXPECT_FALSE(outcome.cancelled);
    // `listed` counts only images that could be read (2 of the 3 names). The damaged one goes into
    // `unreadable` instead.
    EXPECT_EQ(outcome.listed, 2);
    EXPECT_EQ(outcome.unreadable, QStringList{QStringLiteral("bad.d64")});
    const QString sep = direxport::kSeparatorLine;
    // Each image gets a block: separator, image name, separator, then its listing or the
    // unreadable note, then three empty lines. The blocks follow the name order, so bad.d64 comes
    // first.
    QStringList expected{sep, QStringLiteral("bad.d64"), sep, kUnreadableNote, {}, {}, {}};
    expected << sep << QStringLiteral("one.d64") << sep << leftPaneTextOf(QStringLiteral("one.d64")) << QString()
             << QString() << QString();
    expected << sep << QStringLiteral("two.d71") << sep << leftPaneTextOf(QStringLiteral("two.d71")) << QString()
             << QString() << QString();
    EXPECT_EQ(outcome.document, expected);
    // The disk formatted as "disk one,df" shows its name upper-cased and padded to 16 characters
    // inside quotes, the ID upper-cased, and the DOS type 2A.
    EXPECT_TRUE(outcome.document.contains(QStringLiteral("0  \"DISK ONE        \" DF 2A")))
        << outcome.document.join('\n').toStdString();
}

TEST_F(DirectoryExport, OneFilePerImageBesideTheImagesOrInTheDestination)
{
    makeMixedFolder();
    QTemporaryDir destination;
    // The first pass writes into the image folder. Its .txt files do not join the second pass's
    // image list, because only image extensions are picked.
    for (const QString& target : {QString(), destination.path()}) {
        SCOPED_TRACE(target.toStdString());
        const direxport::BatchOutcome outcome = runBatch(true, target);
        const QString into = target.isEmpty() ? folder : target + QLatin1Char('/');
        EXPECT_EQ(outcome.listed, 2);
        EXPECT_EQ(outcome.unreadable, QStringList{QStringLiteral("bad.d64")});
        EXPECT_TRUE(outcome.document.isEmpty());
        const QString sep = direxport::kSeparatorLine;
        for (const char* name : {"one.d64", "two.d71"}) {
            const QString image = QString::fromLatin1(name);
            // A per-image file holds the block without the three trailing empty lines, with lines
            // joined by CRLF and encoded as UTF-8.
            const QStringList lines = QStringList{sep, image, sep} + leftPaneTextOf(image);
            EXPECT_EQ(readAll(into + direxport::textFileNameFor(image)), lines.join(QStringLiteral("\r\n")).toUtf8())
                << name;
        }
        // No file is written for the damaged image or for the upper-case LOUD.D64, which is never
        // selected.
        EXPECT_FALSE(QFile::exists(into + QStringLiteral("bad.txt"))) << "a damaged image is skipped";
        EXPECT_FALSE(QFile::exists(into + QStringLiteral("LOUD.txt")));
    }
}

TEST_F(DirectoryExport, ImagesOfOneNameKeepTheirOwnTextFiles)
{
    // The two images share the base name "x". x.d64 gets x.txt and x.d71 gets x.d71.txt, so the
    // second does not overwrite the first.
    makeImage(QStringLiteral("x.d64"), QStringLiteral("d64"), QStringLiteral("the d64"), {});
    makeImage(QStringLiteral("x.d71"), QStringLiteral("d71"), QStringLiteral("the d71"), {});
    runBatch(true);
    EXPECT_TRUE(readAll(folder + QStringLiteral("x.txt")).contains("THE D64"));
    EXPECT_TRUE(readAll(folder + QStringLiteral("x.d71.txt")).contains("THE D71"));
}

// The batch lists the image files themselves: the loaded image, its working
// copy, its unsaved changes and the panes stay as they were, and nobody is
// asked to save.
TEST_F(DirectoryExport, TheBatchLeavesTheLeftImageAlone)
{
    makeMixedFolder();
    makeImage(QStringLiteral("left.d64"), QStringLiteral("d64"), QStringLiteral("left"), {QStringLiteral("mine")});
    // left.d64 is moved out of the image folder so the batch does not list it. It is then opened
    // from its new place.
    QTemporaryDir leftFolder;
    const QString left = leftFolder.path() + QStringLiteral("/left.d64");
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("left.d64"), left));
    Form1->openImage(left);
    ASSERT_EQ(Form1->ListBox1->count(), 1);
    // Marks unsaved changes. The batch must neither clear this flag nor ask to save.
    Form1->ImageModified = kJa;
    const QStringList paneBefore = paneText(Form1->DiskName, Form1->ListBox1, Form1->BlockFree);
    // The working copy temp.d64 in the tools folder must keep its bytes through the batch.
    const QByteArray workCopyBefore = readAll(tools.path(QStringLiteral("temp.d64")));
    const QString pathBefore = Form1->ImagePath;
    const QString captionBefore = Form1->GroupBox1->title();

    ScriptedPrompter prompts;   // any question fails the test
    prompts.expect(ExpectFile{folder, FileDialogKind::Folder});
    bool ran = false;
    // `ran` is asserted true after the menu call returns, so that call must run an event loop (the
    // dialog) in which this zero-delay timer fires. Closing the dialog at the end lets the call
    // return.
    QTimer::singleShot(0, [&] {
        FormBatchDirectory->SpeedButton1Click();
        FormBatchDirectory->SpeedButton2Click();
        ran = true;
        FormBatchDirectory->close();
    });
    Form1->KompletterOrdnerBatchMode1Click();

    ASSERT_TRUE(ran);
    EXPECT_EQ(paneText(Form1->DiskName, Form1->ListBox1, Form1->BlockFree), paneBefore);
    EXPECT_EQ(readAll(tools.path(QStringLiteral("temp.d64"))), workCopyBefore);
    EXPECT_EQ(Form1->ImagePath, pathBefore);
    EXPECT_EQ(Form1->GroupBox1->title(), captionBefore);
    EXPECT_EQ(Form1->ImageModified, kJa);
    // Busy must be back at 0 once the batch is over.
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_TRUE(FormTextEditor->isVisible());
    EXPECT_TRUE(FormTextEditor->lines().contains(QStringLiteral("one.d64")));
    EXPECT_TRUE(FormTextEditor->lines().contains(kUnreadableNote));
    // The text window is modal only while it is opened over the batch dialog. Closing it must drop
    // the modality again.
    EXPECT_TRUE(FormTextEditor->isModal()) << "shown over the batch dialog";
    FormTextEditor->close();
    EXPECT_FALSE(FormTextEditor->isModal()) << "an ordinary window again for the next caller";
}

TEST_F(DirectoryExport, ThePerImageDialogNamesTheImagesItCouldNotRead)
{
    makeMixedFolder();
    // The damaged image is reported by name in one message box, answered with Ok.
    runDialog(true, {ExpectMessage{QStringLiteral("bad.d64"), PromptAnswer::Ok, QStringLiteral("Diskferry")}});
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("one.txt")));
    EXPECT_FALSE(FormTextEditor->isVisible()) << "one file per image shows no document";
    // The progress bar is reset to 0 after the run.
    EXPECT_EQ(FormBatchDirectory->ProgressBar1->value(), 0);
}

TEST_F(DirectoryExport, WithMoreThanTwoHundredImagesTheBarStillMoves)
{
    makeImage(QStringLiteral("image000.d64"), QStringLiteral("d64"), QStringLiteral("many"), {});
    constexpr int kImages = 201;
    // Copies are named with three zero-padded digits, e.g. 7 gives image007.d64, so name order
    // matches number order.
    for (int i = 1; i < kImages; ++i)
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("image000.d64"),
                                folder + QStringLiteral("image%1.d64").arg(i, 3, 10, QLatin1Char('0'))));
    QList<int> positions;
    QObject::connect(FormBatchDirectory->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int value) { positions << value; });
    runDialog(false);

    // valueChanged fires only on a change of value. The recorded values must rise strictly up to
    // 100, then drop to 0 for the reset. Across 201 images there must be at least 100 changes.
    ASSERT_GE(positions.size(), 3);
    EXPECT_EQ(positions[positions.size() - 2], 100);
    EXPECT_EQ(positions.last(), 0);
    EXPECT_GE(positions.size(), 100) << "a step for every per cent";
    for (int i = 1; i < positions.size() - 1; ++i)
        EXPECT_GT(positions[i], positions[i - 1]);
    // Each listing holds one BLOCKS FREE. line, so the single document must contain 201 of them.
    EXPECT_EQ(FormTextEditor->lines().filter(QStringLiteral("BLOCKS FREE.")).size(), kImages);
    FormTextEditor->hide();
}

TEST_F(DirectoryExport, CancelDuringTheThirdImageExportsThreeThenSaysSo)
{
    makeImage(QStringLiteral("d0.d64"), QStringLiteral("d64"), QStringLiteral("ten"), {});
    for (int i = 1; i < 10; ++i)
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("d0.d64"), folder + QStringLiteral("d%1.d64").arg(i)));
    // A press while the third image is listed is seen once it is done, as a
    // press at the moment the bar reaches 30.
    QObject::connect(FormBatchDirectory->ProgressBar1, &QProgressBar::valueChanged, [](int value) {
        // With ten images each one is 10 per cent, so 30 is reached once d0, d1 and d2 are done.
        if (value == 30)
            FormBatchDirectory->SpeedButton3->click();
    });
    runDialog(true, {ExpectMessage{QStringLiteral("User abort!"), PromptAnswer::Ok, QStringLiteral("Diskferry")}});

    // Only those three text files may exist afterwards.
    const QStringList written = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({QStringLiteral("d0.txt"), QStringLiteral("d1.txt"), QStringLiteral("d2.txt")}));
    // After the abort, the cancel flag is cleared, the cancel button is disabled, and the bar is
    // back at 0.
    EXPECT_EQ(FormBatchDirectory->CancelRequested, 0);
    EXPECT_FALSE(FormBatchDirectory->SpeedButton3->isEnabled());
    EXPECT_EQ(FormBatchDirectory->ProgressBar1->value(), 0);
    EXPECT_EQ(Form1->Busy, 0);
}

// Text files named after images never land among the working files.
TEST_F(DirectoryExport, NoTextFilesIntoTheToolsFolder)
{
    // Replaces the working copy with a freshly formatted image, so the tools folder holds a real
    // image named temp.d64 for the batch to find.
    QFile::remove(tools.path(QStringLiteral("temp.d64")));
    ASSERT_EQ(test::runImageTool(tools, {QStringLiteral("-format"), QStringLiteral("work,df"), QStringLiteral("d64"),
                                         tools.path(QStringLiteral("temp.d64"))}),
              std::nullopt);
    folder = tools.toolsFolder() + QLatin1Char('/');
    // With the tools folder chosen as image folder, a message naming the tools folder is expected,
    // and no temp.txt may be written beside the working copy.
    runDialog(true, {ExpectMessage{QStringLiteral("tools folder"), PromptAnswer::Ok, QStringLiteral("Diskferry")}});
    EXPECT_FALSE(QFile::exists(tools.path(QStringLiteral("temp.txt"))));
}

TEST_F(DirectoryExport, AFolderWithoutLowerCaseImagesIsRefused)
{
    // The only image has an upper-case extension, so the folder has nothing to process and the run
    // is refused.
    makeImage(QStringLiteral("GAME.D64"), QStringLiteral("d64"), QStringLiteral("loud"), {});
    runDialog(false, {ExpectMessage{QStringLiteral("Selected folder contains no images to process!"), PromptAnswer::Ok,
                                    QStringLiteral("Diskferry")}});
    EXPECT_FALSE(FormTextEditor->isVisible()) << "Run does nothing";
}

TEST_F(DirectoryExport, TheDialogSpeaksTheLanguage)
{
    // FormShow reads the language from Form1 each time, so calling it again switches the labels.
    // The expected English texts keep their leading spaces.
    Form1->Language = QStringLiteral("de");
    FormBatchDirectory->FormShow();
    EXPECT_EQ(FormBatchDirectory->SpeedButton2->text(), QStringLiteral("Ausführen"));
    EXPECT_EQ(FormBatchDirectory->RadioButton2->text(),
              QStringLiteral("Erstelle je Image eine Textdatei, im gleichen Ordner"));
    Form1->Language = QStringLiteral("us");
    FormBatchDirectory->FormShow();
    EXPECT_EQ(FormBatchDirectory->SpeedButton2->text(), QStringLiteral("  Run"));
    EXPECT_EQ(FormBatchDirectory->SpeedButton3->text(), QStringLiteral(" Cancel"));

    // The destination folder is offered for per-image files only.
    FormBatchDirectory->RadioButton2->click();
    EXPECT_TRUE(FormBatchDirectory->CheckBox1->isEnabled());
    FormBatchDirectory->RadioButton1->click();
    EXPECT_FALSE(FormBatchDirectory->CheckBox1->isEnabled());
    // Going back to the single document disables the destination box and also clears its check.
    EXPECT_FALSE(FormBatchDirectory->CheckBox1->isChecked());
}

TEST_F(DirectoryExport, OnlyThisImageShowsTheLeftPaneInUpperCase)
{
    makeImage(QStringLiteral("games.d64"), QStringLiteral("d64"), QStringLiteral("my games"),
              {QStringLiteral("elite"), QStringLiteral("paradroid")});
    Form1->openImage(folder + QStringLiteral("games.d64"));
    // The window is titled with the image file name and is 323 pixels wide. It holds four lines:
    // disk name, two files, blocks free, all upper-cased.
    Form1->NurdiesesImage1Click();

    EXPECT_TRUE(FormTextEditor->isVisible());
    EXPECT_EQ(FormTextEditor->windowTitle(), QStringLiteral("games.d64"));
    EXPECT_EQ(FormTextEditor->width(), 323);
    const QStringList lines = FormTextEditor->lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], Form1->DiskName->text().toUpper());
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"ELITE\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("PRG")));
    EXPECT_EQ(lines[3], Form1->BlockFree->text().toUpper());
    FormTextEditor->hide();
}

TEST_F(DirectoryExport, TheFloppyDirectoryGoesIntoTheTextWindow)
{
    // Reads the virtual drive's status and directory into the right pane before that pane is
    // exported.
    Form1->CBMStatusButtonClick();
    Form1->cbmDIRClick();
    ASSERT_GT(Form1->ListBox2->count(), 0) << "the virtual drive's demo disk";
    Form1->DirectoryinTexteditorffnen2Click();

    EXPECT_EQ(FormTextEditor->windowTitle(), QStringLiteral("Directory"));
    EXPECT_EQ(FormTextEditor->lines(), paneText(Form1->DiskName2, Form1->ListBox2, Form1->BlockFree2));
    EXPECT_TRUE(FormTextEditor->lines().join('\n').contains(QStringLiteral("\"HELLO\"")));
    // The whole exported floppy text must equal its upper-case form.
    EXPECT_EQ(FormTextEditor->lines().join('\n'), FormTextEditor->lines().join('\n').toUpper());
    FormTextEditor->hide();
}

// The batch's document is its own: after a single export the text window
// is named after the image folder and proposes that name, and the dialog
// shows the folder chosen.
TEST_F(DirectoryExport, TheBatchDocumentIsNamedAfterItsFolderNotAnEarlierExport)
{
    makeImage(QStringLiteral("games.d64"), QStringLiteral("d64"), QStringLiteral("my games"),
              {QStringLiteral("elite")});
    Form1->openImage(folder + QStringLiteral("games.d64"));
    Form1->NurdiesesImage1Click();
    ASSERT_EQ(FormTextEditor->windowTitle(), QStringLiteral("games.d64"));
    FormTextEditor->hide();

    runDialog(false);
    const QString folderName = QDir(folder).dirName();
    // The tooltip shows the full folder path with native separators. The label itself must contain
    // at least the last six characters of the folder name.
    EXPECT_TRUE(FormBatchDirectory->LabelImageFolder->toolTip().startsWith(QDir::toNativeSeparators(images.path())))
        << FormBatchDirectory->LabelImageFolder->toolTip().toStdString();
    EXPECT_TRUE(FormBatchDirectory->LabelImageFolder->text().contains(folderName.right(6)))
        << FormBatchDirectory->LabelImageFolder->text().toStdString();
    ASSERT_TRUE(FormTextEditor->isVisible());
    EXPECT_EQ(FormTextEditor->windowTitle(), folderName + QStringLiteral(".txt"));
    EXPECT_TRUE(FormTextEditor->lines().contains(QStringLiteral("games.d64")));

    ScriptedPrompter prompts;
    // The Save dialog is expected with no fixed folder. The name it proposes is recorded and
    // checked below.
    prompts.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
    FormTextEditor->SpeedButton1Click();
    ASSERT_EQ(prompts.fileRequests().size(), 1u);
    EXPECT_EQ(prompts.fileRequests().back().proposedName, df::proposedTextFileName(folderName + QStringLiteral(".txt")));
    // The proposal must come from the batch document, not from the earlier single export of
    // games.d64.
    EXPECT_NE(prompts.fileRequests().back().proposedName, QStringLiteral("games"));
    FormTextEditor->hide();
}

}   // namespace
