// Copies from the right image into the left one, end to end: the real script
// through the interpreter and the image tool, in a temporary program folder.
#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "ui/windows/tformneudiskimage.h"
#include "tools/imagetool/dirlisting.h"
#include "support/casenames.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace df;
using test::ExpectFile;
using test::ExpectMessage;
using test::fileInImage;
using test::listLines;
using test::ScriptedPrompter;
using test::selectByName;

const QString kNameExists = QStringLiteral("File name already exists!");
const QString kNoSpace = QStringLiteral("Not enough space at destination image!");
const QString kTransferError = QStringLiteral("Error while transferring file!");
const QString kWrongDirection = QStringLiteral("This direction is not allowed in image-to-image mode!");
const QString kNoImage = QStringLiteral("No disk image loaded, would you like to create a new one?");

// Offset of the first directory entry's type byte in a D64 (track 18, sector 1).
constexpr qint64 kFirstEntryTypeOffset = (17 * 21 + 1) * 256 + 2;

QByteArray bytesOf(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

class ImageToImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        QDir::setCurrent(tools.programFolder());
        forms = std::make_unique<FormSet>();
        Form1->Language = QStringLiteral("us");
        makeImage(QStringLiteral("left.d64"), {{QStringLiteral("first"), bytesOf(18, 'f')}});
        // The right image's first entry becomes a relative file, which the
        // image tool cannot copy.
        makeImage(QStringLiteral("right.d64"), rightFiles);
        QFile right(tools.path("right.d64"));
        ASSERT_TRUE(right.open(QIODevice::ReadWrite));
        ASSERT_TRUE(right.seek(kFirstEntryTypeOffset));
        right.write("\x84", 1);
        right.close();
    }
    void TearDown() override
    {
        Form1->ImageModified = kNein;
        forms.reset();
        killAll(kMarkerProgram);
    }

    void makeImage(const QString& image, const std::vector<std::pair<QString, QByteArray>>& files)
    {
        ASSERT_EQ(test::runImageTool(tools, {"-format", "disk,id", "d64", tools.path(image)}), std::nullopt);
        for (const auto& [name, bytes] : files)
            ASSERT_EQ(test::writeIntoImage(tools, image, name, bytes), std::nullopt) << name.toStdString();
    }

    void loadLeft() { Form1->openImage(tools.path("left.d64")); }
    void loadRight()
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{tools.path("right.d64"), FileDialogKind::Open});
        Form1->SpeedButton2Click();
    }
    void loadBoth()
    {
        loadLeft();
        ASSERT_EQ(Form1->ListBox1->count(), 1);
        loadRight();
        ASSERT_EQ(Form1->RightHoldsImage, kJa);
        ASSERT_EQ(Form1->ListBox2->count(), int(rightFiles.size()));
    }

    // A right click on the line of `name`, then the popup's copy command.
    void copyWithPopup(const QString& name)
    {
        selectByName(Form1->ListBox2, {name});
        const QRect line = Form1->ListBox2->visualItemRect(Form1->ListBox2->currentItem());
        Form1->ListBox2MouseDown(Qt::RightButton, line.center());
        Form1->PopupCBM->close();
        ASSERT_EQ(Form1->ListBox4.size(), 1);
        Form1->item(QStringLiteral("SendePRGD64Image"))->trigger();
    }
    // The lines of `names` dragged from the right list and dropped on the left.
    void dropOnLeft(const QStringList& names)
    {
        selectByName(Form1->ListBox2, names);
        Form1->ListBox2DragOver();
        ASSERT_EQ(Form1->ListBox4.size(), names.size());
        Form1->ListBox1DragDrop();
    }

    int freeBlocks(const QLineEdit* line) const { return line->text().section(QLatin1Char(' '), 0, 0).toInt(); }
    int blocksOf(const QStringList& names) const
    {
        int sum = 0;
        for (const QString& line : listLines(Form1->ListBox2))
            for (const QString& name : names)
                if (line.contains(QLatin1Char('"') + name + QLatin1Char('"')))
                    sum += line.section(QLatin1Char(' '), 0, 0).toInt();
        return sum;
    }
    bool leftHas(const QString& name) const
    {
        return listLines(Form1->ListBox1).join(QLatin1Char('|')).contains(QLatin1Char('"') + name + QLatin1Char('"'));
    }
    QByteArray bytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The left working copy as the image tool lists it now, as pane lines.
    QStringList workingCopyLines()
    {
        QProcess tool;
        tool.start(tools.path("c1541"), {tools.path("temp.d64"), "-list"});
        tool.waitForFinished(20000);
        QStringList text = QString::fromLatin1(tool.readAllStandardOutput()).split('\n');
        if (!text.isEmpty() && text.last().isEmpty())
            text.removeLast();
        const std::optional<PaneListing> listing = paneListingFromDirText(text);
        return listing ? listing->lines : QStringList{QStringLiteral("unlistable")};
    }
    // Fills the left working copy so that `free` blocks stay free; the pane
    // is not told.
    void fillLeftLeaving(int free)
    {
        const int blocks = freeBlocks(Form1->BlockFree) - free;
        ASSERT_EQ(test::writeIntoImage(tools, "temp.d64", "filler", QByteArray(blocks * 254, 'F')), std::nullopt);
    }
    void expectAtRest()
    {
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(Form1->BatchTransfer, 0);
        EXPECT_EQ(Form1->BatchAborted, 0);
        EXPECT_TRUE(Form1->ListBox1->dragEnabled());
        EXPECT_TRUE(Form1->ListBox2->dragEnabled());
        EXPECT_EQ(QDir::currentPath(), tools.programFolder());
        for (const char* leftover : {"doit.bat", "flag.tmp", "Dir.txt", "DIR.TXT", "abort.tmp"})
            EXPECT_FALSE(QFile::exists(tools.path(leftover))) << leftover;
    }

    const std::vector<std::pair<QString, QByteArray>> rightFiles{
        {"rel file", bytesOf(300, 'r')},      // made relative in SetUp
        {"alpha", bytesOf(300, 'a')},
        {"notes,s", bytesOf(700, 'n')},
        {"user data,u", bytesOf(90, 'u')},
        {"big", bytesOf(5000, 'b')},
        {"first", bytesOf(40, 'x')},          // also in the left image
        {"FIRST", bytesOf(60, 'X')},
        {"x&del *.d64", bytesOf(100, '&')},
        {"a/b", bytesOf(120, '/')},
        {"with  blanks", bytesOf(130, ' ')},
        {"temp.d64", bytesOf(140, 't')},      // the left working copy's own name
        {"diskferry.ini", bytesOf(150, 'i')},
    };
    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    test::ToolsFolder tools;
    std::unique_ptr<FormSet> forms;
};

// ------------------------------------------------------------------ copies that work

enum class Via { Popup, Drop };
struct CopyCase {
    const char* what;
    Via via;
    QStringList names;
    bool quickUpdate;   // AutomUpdateaus1 checked: lines added by hand, else relisted
    const char* language = "us";
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

class ImageToImageCopy : public ImageToImage, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ImageToImageCopy, EveryFileArrivesUnchangedAndThePaneShowsIt)
{
    const CopyCase& c = GetParam();
    loadBoth();
    Form1->setCommandChecked(QStringLiteral("AutomUpdateaus1"), c.quickUpdate);
    Form1->Language = QString::fromLatin1(c.language);
    const int freeBefore = freeBlocks(Form1->BlockFree);
    const QByteArray settingsBefore = bytes(tools.path("diskferry.ini"));
    {
        ScriptedPrompter script;   // no message at all
        if (c.via == Via::Popup)
            copyWithPopup(c.names.first());
        else
            dropOnLeft(c.names);
    }
    QStringList quoted;
    for (const QString& name : c.names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    EXPECT_EQ(Form1->SelectedName, quoted.join(QLatin1Char(' '))) << "one image tool call with every name";
    const bool german = Form1->Language == QLatin1String("de");
    const QString title = c.names.size() > 1 ? (german ? QStringLiteral("Kopiere Dateien") : QStringLiteral("Copy files"))
                                             : (german ? QStringLiteral("Kopiere ") : QStringLiteral("Copy ")) +
                                                   c.names.first().toUpper();
    EXPECT_EQ(Form1->WasPassiert->text(), title);
    EXPECT_EQ(Form1->ProgressBar->maximum(), 2);
    EXPECT_TRUE(Form1->ProgressBarHintergrund->isHidden());

    for (const QString& name : c.names) {
        const QByteArray source = fileInImage(tools, "temp_re.d64", name);
        ASSERT_FALSE(source.isEmpty()) << name.toStdString();
        EXPECT_EQ(fileInImage(tools, "temp.d64", name), source) << name.toStdString();
        EXPECT_TRUE(leftHas(name)) << name.toStdString();
    }
    EXPECT_TRUE(leftHas("first"));
    EXPECT_EQ(Form1->ListBox1->count(), 1 + c.names.size());
    EXPECT_EQ(freeBlocks(Form1->BlockFree), freeBefore - blocksOf(c.names));
    EXPECT_EQ(listLines(Form1->ListBox1).join('\n').toStdString(), workingCopyLines().join('\n').toStdString())
        << "the pane shows what the working copy holds";
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(Form1->Pfadangabe2->text(), QStringLiteral("READY"));
    EXPECT_EQ(Form1->Pfadangabe->text(), tools.path("left.d64"));
    if (c.via == Via::Drop) {
        EXPECT_TRUE(Form1->ListBox4.isEmpty());
    }
    EXPECT_EQ(bytes(tools.path("diskferry.ini")), settingsBefore);
    expectAtRest();

    // Saving keeps them.
    Form1->Imagespeichern1Click();
    EXPECT_EQ(Form1->ImageModified, kNein);
    for (const QString& name : c.names)
        EXPECT_EQ(fileInImage(tools, "left.d64", name), fileInImage(tools, "right.d64", name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ImageToImageCopy,
    ::testing::Values(
        CopyCase{"one prg by the popup", Via::Popup, {"alpha"}, true},
        CopyCase{"one seq dropped, relisted", Via::Drop, {"notes"}, false},
        CopyCase{"same name in other case", Via::Popup, {"FIRST"}, true},
        CopyCase{"two dropped", Via::Drop, {"alpha", "notes"}, true},
        CopyCase{"two dropped, German", Via::Drop, {"alpha", "user data"}, true, "de"},
        CopyCase{"one by the popup, German", Via::Popup, {"alpha"}, true, "de"},
        CopyCase{"three types dropped, relisted", Via::Drop, {"alpha", "notes", "user data"}, false},
        CopyCase{"hostile names", Via::Drop, {"x&del *.d64", "a/b", "with  blanks"}, true},
        CopyCase{"names of the tools folder's files", Via::Drop, {"temp.d64", "diskferry.ini"}, true}),
    test::CaseName());

// ------------------------------------------------------------------ refusals and failures

// What is wrong before the copy starts, both images loaded.
enum class Setup {
    Nothing,
    FewBlocksFree,     // the left image lacks one block for all files
    FullBehindPane,    // the working copy filled, the pane not told
    RightCopyGone,     // the right working copy deleted
};
struct FailureCase {
    const char* what;
    Via via;
    QStringList names;
    Setup setup;
    QString message;
    int dialogCancelled;   // afterwards: a refusal before the tool reports to a running drop
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class ImageToImageFailure : public ImageToImage, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageToImageFailure, IsReportedAndNothingIsCopied)
{
    const FailureCase& c = GetParam();
    loadBoth();
    switch (c.setup) {
    case Setup::Nothing:
        break;
    case Setup::FewBlocksFree:
        fillLeftLeaving(blocksOf(c.names) - 1);
        Form1->Aktualisieren1Click();
        ASSERT_EQ(freeBlocks(Form1->BlockFree), blocksOf(c.names) - 1);
        break;
    case Setup::FullBehindPane:
        fillLeftLeaving(1);
        break;
    case Setup::RightCopyGone:
        ASSERT_TRUE(QFile::remove(tools.path("temp_re.d64")));
        break;
    }
    const QStringList leftBefore = listLines(Form1->ListBox1);
    const QString freeBefore = Form1->BlockFree->text();
    const QByteArray workingCopyBefore = bytes(tools.path("temp.d64"));
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{c.message, PromptAnswer::Ok, {}});
        if (c.via == Via::Popup)
            copyWithPopup(c.names.first());
        else
            dropOnLeft(c.names);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages().front().text, c.message);
    }
    EXPECT_EQ(listLines(Form1->ListBox1), leftBefore);
    EXPECT_EQ(Form1->BlockFree->text(), freeBefore);
    EXPECT_EQ(bytes(tools.path("temp.d64")), workingCopyBefore);
    EXPECT_NE(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Pfadangabe->text(), tools.path("left.d64"));
    EXPECT_EQ(Form1->DialogCancelled, c.dialogCancelled);
    expectAtRest();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ImageToImageFailure,
    ::testing::Values(
        FailureCase{"name exists", Via::Popup, {"first"}, Setup::Nothing, kNameExists, 1},
        FailureCase{"one of several names exists", Via::Drop, {"alpha", "first", "notes"}, Setup::Nothing, kNameExists, 0},
        FailureCase{"not enough space for all", Via::Drop, {"alpha", "big"}, Setup::FewBlocksFree, kNoSpace, 0},
        FailureCase{"relative file", Via::Drop, {"rel file"}, Setup::Nothing, kTransferError, 0},
        FailureCase{"relative file among others", Via::Drop, {"rel file", "alpha"}, Setup::Nothing, kTransferError, 0},
        FailureCase{"image full though the pane says not", Via::Drop, {"alpha", "notes"}, Setup::FullBehindPane,
                    kTransferError, 0},
        FailureCase{"right working copy gone", Via::Popup, {"alpha"}, Setup::RightCopyGone, kTransferError, 0}),
    test::CaseName());

TEST_F(ImageToImage, FreeCountEqualToTheNeededBlocksIsEnough)
{
    loadBoth();
    const int needed = blocksOf({"alpha", "big"});
    fillLeftLeaving(needed);
    {
        ScriptedPrompter script;
        Form1->Aktualisieren1Click();
        ASSERT_EQ(freeBlocks(Form1->BlockFree), needed);
        dropOnLeft({"alpha", "big"});
    }
    EXPECT_TRUE(leftHas("alpha"));
    EXPECT_TRUE(leftHas("big"));
    EXPECT_EQ(Form1->BlockFree->text(), QStringLiteral("0 blocks free."));
    EXPECT_EQ(listLines(Form1->ListBox1).join('\n').toStdString(), workingCopyLines().join('\n').toStdString());
}

// A refusal outside a drop leaves its report behind; the next drop must
// still copy.
TEST_F(ImageToImage, EarlierRefusalDoesNotStopTheNextDrop)
{
    loadBoth();
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{kNameExists, PromptAnswer::Ok, {}});
        copyWithPopup(QStringLiteral("first"));
        ASSERT_EQ(Form1->DialogCancelled, 1);
        dropOnLeft({"alpha"});
    }
    EXPECT_TRUE(leftHas("alpha"));
    EXPECT_EQ(Form1->DialogCancelled, 0);
    expectAtRest();
}

// The abort cannot stop the image tool; the pane must show what it copied.
TEST_F(ImageToImage, AbortedCopyLeavesThePaneAsTheWorkingCopy)
{
    loadBoth();
    bool aborted = false;
    ScopedRunnerHooks abortInTheWait{{[](int ms) { QThread::msleep(std::min(ms, 25)); },
                                      [&] {
                                          if (!aborted && !Form1->ProgressBarHintergrund->isHidden()) {
                                              aborted = true;
                                              requestAbort();   // as the abort button after its question
                                          }
                                          QCoreApplication::processEvents();
                                      },
                                      {}}};
    {
        ScriptedPrompter script;
        dropOnLeft({"alpha", "notes"});
    }
    ASSERT_TRUE(aborted);
    EXPECT_EQ(Form1->Pfadangabe2->text(), QStringLiteral("USER ABORT"));
    EXPECT_EQ(listLines(Form1->ListBox1).join('\n').toStdString(), workingCopyLines().join('\n').toStdString());
    EXPECT_EQ(Form1->ImageModified, kJa) << "the working copy holds the files";
    EXPECT_TRUE(Form1->ListBox4.isEmpty());
    EXPECT_EQ(findProcess(kMarkerProgram), 0);
    expectAtRest();
}

// ------------------------------------------------------------------ direction and no image

TEST_F(ImageToImage, DropOnTheRightListIsRefused)
{
    struct Case { const char* what; bool rightImage; };
    for (const Case& c : {Case{"image-to-image mode", true}, Case{"floppy item disabled", false}}) {
        SCOPED_TRACE(c.what);
        loadLeft();
        if (c.rightImage)
            loadRight();
        else
            Form1->setCommandEnabled(QStringLiteral("SendePRGanCBMLaufwerk1"), false);
        const QByteArray rightBefore = bytes(tools.path("temp_re.d64"));
        const QStringList rightLines = listLines(Form1->ListBox2);
        selectByName(Form1->ListBox1, {"first"});
        Form1->ListBox1DragOver();
        ScriptedPrompter script;
        script.expect(ExpectMessage{kWrongDirection, PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        Form1->ListBox2DragDrop();
        EXPECT_EQ(listLines(Form1->ListBox2), rightLines);
        EXPECT_EQ(bytes(tools.path("temp_re.d64")), rightBefore);
        EXPECT_EQ(Form1->Busy, 0);
    }
}

// Answers the new-image dialog once it shows: OK after `name`, or Cancel.
void answerNewImageDialog(std::optional<QString> name)
{
    QTimer::singleShot(10, [name] {
        if (!FormNeuDiskImage->isVisible())
            return answerNewImageDialog(name);
        if (!name)
            return FormNeuDiskImage->Button1Click();
        FormNeuDiskImage->Edit1->setText(*name);
        FormNeuDiskImage->Button2Click();
    });
}

TEST_F(ImageToImage, NoLeftImageOffersANewOne)
{
    struct Case { const char* what; PromptAnswer answer; std::optional<QString> newImage; bool copied; };
    const Case cases[] = {
        {"declined", PromptAnswer::No, std::nullopt, false},
        {"dialog cancelled", PromptAnswer::Yes, std::nullopt, false},
        {"new image made", PromptAnswer::Yes, QStringLiteral("fresh"), true},
    };
    loadRight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Form1->BlockFree->text().isEmpty());
        {
            ScriptedPrompter script;
            script.expect(ExpectMessage{kNoImage, c.answer, QStringLiteral("Diskferry!")});
            if (c.answer == PromptAnswer::Yes)
                answerNewImageDialog(c.newImage);
            copyWithPopup(QStringLiteral("alpha"));
        }
        EXPECT_EQ(leftHas("alpha"), c.copied);
        EXPECT_EQ(Form1->DialogCancelled, c.copied ? 0 : 1);
        EXPECT_EQ(Form1->Busy, 0);
        if (c.copied) {
            EXPECT_EQ(fileInImage(tools, "temp.d64", "alpha"), fileInImage(tools, "temp_re.d64", "alpha"));
        }
    }
}

} // namespace

