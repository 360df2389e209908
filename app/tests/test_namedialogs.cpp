// The save-as name dialog, the new-image dialog and the new-image command,
// on the real windows.
#include "ui/mainwindow/allforms.h"
#include "runner/scriptrunner.h"
#include "operations/files/newimage.h"
#include "support/scriptedprompter.h"
#include "support/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

constexpr int kTestBoundMs = 20000;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Windows over a temporary tools folder, with an image listed in the left pane.
class NameDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form1->Language = QStringLiteral("us");
        Form1->ListBox1->addItems({"12   \"game\"             prg", "1    \"hello world\"      seq"});
        Form1->GroupBox1->setTitle(QStringLiteral(" game.d64 "));
        Form1->ImagePath = folder.path() + QStringLiteral("/game.d64");
        Form1->ImageFileName = QStringLiteral("game.d64");
        Form1->ImageType = QStringLiteral("d64");
        Form1->Pfadangabe->setText(Form1->ImagePath);
        Form1->ImageModified = QStringLiteral("nein");
    }
    void TearDown() override { killAll(kMarkerProgram); }

    ProgramFolder folder{ProgramFolder::Tools::FromBuild};
    FormSet forms;
};

// ------------------------------------------------------------------ save as

TEST_F(NameDialogs, SaveAsOpensWithTheSelectedNameAndCancelInTheLanguage)
{
    struct Case {
        const char* language;
        const char* cancel;
        const char* title;   // another language leaves the last one
    } const cases[] = {{"us", "Cancel", " Save as"}, {"de", "Abbrechen", " Speichern unter"},
                       {"xx", "Abbrechen", " Speichern unter"}};
    for (const Case& c : cases) {
        Form1->Language = c.language;
        Form1->SelectedName = QString::fromUtf8("Spiel*Ä\"2");
        FormSaveAs->show();
        EXPECT_EQ(FormSaveAs->windowTitle(), c.title);
        EXPECT_EQ(FormSaveAs->Edit1->text(), "spiel_ae2") << "the name field filter applies";
        EXPECT_EQ(FormSaveAs->Button1->text(), c.cancel) << c.language;
        FormSaveAs->hide();
    }
}

TEST_F(NameDialogs, SaveAsOkPassesOnlyANewName)
{
    struct Case {
        const char* typed;
        const char* message;   // empty: accepted
    } const cases[] = {
        {"", "Come on, just give me one character, I know you can!!"},
        {"game", "File name already exists!"},
        {"hello world", "File name already exists!"},
        {"game2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Form1->SelectedName = QStringLiteral("before");
        Form1->DialogCancelled = 0;
        FormSaveAs->show();
        FormSaveAs->Edit1->setText(c.typed);
        ScriptedPrompter script;
        if (*c.message)
            script.expect(ExpectMessage{c.message, PromptAnswer::Ok, "Diskferry"});
        FormSaveAs->Button2Click();
        const bool accepted = !*c.message;
        EXPECT_EQ(FormSaveAs->isVisible(), !accepted);
        EXPECT_EQ(Form1->SelectedName, accepted ? QString(c.typed) : QStringLiteral("before"));
        EXPECT_EQ(Form1->DialogCancelled, 0);
        FormSaveAs->hide();
    }
}

TEST_F(NameDialogs, SaveAsCancelAndClosingTheWindowBothCancel)
{
    for (bool byFrame : {false, true}) {
        Form1->DialogCancelled = 0;
        Form1->SelectedName = QStringLiteral("keep");
        FormSaveAs->show();
        FormSaveAs->Edit1->setText(QStringLiteral("other"));
        if (byFrame)
            FormSaveAs->close();
        else
            FormSaveAs->Button1Click();
        EXPECT_FALSE(FormSaveAs->isVisible());
        EXPECT_EQ(Form1->DialogCancelled, 1) << byFrame;
        EXPECT_EQ(Form1->SelectedName, "keep");
    }
}

// ----------------------------------------------------------- new-image dialog

TEST_F(NameDialogs, NewImageDialogTextsFollowTheLanguage)
{
    struct Case {
        const char* language;
        const char* label;
        const char* cancel;
        const char* title;
    } const cases[] = {{"us", "Disk name", "Cancel", " new disk image"},
                       {"de", "Diskname", "Abbrechen", " Neues Disk-Image"}};
    for (const Case& c : cases) {
        Form1->Language = c.language;
        FormNeuDiskImage->show();
        EXPECT_EQ(FormNeuDiskImage->windowTitle(), c.title);
        EXPECT_EQ(FormNeuDiskImage->egal->title(), " Format ");
        EXPECT_EQ(FormNeuDiskImage->StaticText1->text(), c.label);
        EXPECT_EQ(FormNeuDiskImage->Button1->text(), c.cancel);
        FormNeuDiskImage->hide();
    }
}

TEST_F(NameDialogs, NewImageDialogResetsTheNameButKeepsTheId)
{
    FormNeuDiskImage->show();
    EXPECT_EQ(FormNeuDiskImage->Edit1->text(), "diskferry cbm");
    EXPECT_EQ(FormNeuDiskImage->Edit1->selectedText(), "diskferry cbm");
    FormNeuDiskImage->Edit1->setText(QStringLiteral("mine"));
    FormNeuDiskImage->Edit2->clear();
    FormNeuDiskImage->Edit2->insert(QStringLiteral("z"));
    FormNeuDiskImage->Edit2->insert(QStringLiteral(" "));   // a blank is dropped
    FormNeuDiskImage->Edit2->insert(QStringLiteral("9"));
    FormNeuDiskImage->hide();
    FormNeuDiskImage->show();
    EXPECT_EQ(FormNeuDiskImage->Edit1->text(), "diskferry cbm");
    EXPECT_EQ(FormNeuDiskImage->Edit2->text(), "z9");
    FormNeuDiskImage->hide();
}

TEST_F(NameDialogs, NewImageDialogFormatOfEachRadioButton)
{
    EXPECT_EQ(FormNeuDiskImage->checkedFormat(), "d64") << "the first format is checked at start";
    const std::pair<QRadioButton*, const char*> buttons[] = {
        {FormNeuDiskImage->RadioButton1, "d64"}, {FormNeuDiskImage->RadioButton2, "g64"},
        {FormNeuDiskImage->RadioButton3, "x64"}, {FormNeuDiskImage->RadioButton5, "d71"},
        {FormNeuDiskImage->RadioButton6, "d81"}, {FormNeuDiskImage->RadioButton7, "d80"},
        {FormNeuDiskImage->RadioButton4, "d82"},
    };
    for (const auto& [button, format] : buttons) {
        button->setChecked(true);
        EXPECT_EQ(FormNeuDiskImage->checkedFormat(), format);
        EXPECT_TRUE(button->text().startsWith(QString(format).toUpper() + "    "));
    }
}

TEST_F(NameDialogs, FailedCreationLeavesWorkingCopyAndPaneUntouched)
{
    writeFile(folder.tool("temp.d64"), "the listed image");
    ASSERT_TRUE(QFile::remove(folder.tool("c1541")));
    const QString pathBefore = Form1->ImagePath;
    const QString folderBefore = currentFolder();

    FormNeuDiskImage->show();
    FormNeuDiskImage->RadioButton6->setChecked(true);
    FormNeuDiskImage->Edit1->setText(QStringLiteral("test"));
    FormNeuDiskImage->Edit2->setText(QStringLiteral("ab"));
    ScriptedPrompter script;
    script.expect(ExpectMessage{"Error while creating disk images.", PromptAnswer::Ok, "Error!"});
    FormNeuDiskImage->Button2Click();

    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].text.contains("c1541")) << "says why: " << script.messages()[0].text.toStdString();
    EXPECT_FALSE(FormNeuDiskImage->isVisible());
    EXPECT_EQ(readAll(folder.tool("temp.d64")), "the listed image");
    EXPECT_EQ(Form1->ListBox1->count(), 2);
    EXPECT_EQ(Form1->ImagePath, pathBefore);
    EXPECT_EQ(Form1->Pfadangabe->text(), pathBefore);
    EXPECT_EQ(Form1->ImageType, "d64");
    EXPECT_EQ(Form1->ImageModified, "nein");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(currentFolder(), folderBefore);
}

TEST_F(NameDialogs, CreatedImageIsListedAsTheUnsavedLeftImage)
{
    struct Case {
        QRadioButton* TFormNeuDiskImage::*button;
        const char* format;
        const char* language;
        const char* fileName;
        const char* blocksFree;
        qint64 size;
    } const cases[] = {
        {&TFormNeuDiskImage::RadioButton1, "d64", "us", " unnamed ", "664 blocks free.", 174848},
        {&TFormNeuDiskImage::RadioButton5, "d71", "de", " unbenannt ", "1328 blocks free.", 349696},
        {&TFormNeuDiskImage::RadioButton6, "d81", "us", " unnamed ", "3160 blocks free.", 819200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Form1->Language = c.language;
        Form1->ImageModified = QStringLiteral("nein");
        FormNeuDiskImage->show();
        (FormNeuDiskImage->*c.button)->setChecked(true);
        FormNeuDiskImage->Edit1->setText(QStringLiteral("test"));
        FormNeuDiskImage->Edit2->setText(QStringLiteral("ab"));
        {
            ScriptedPrompter script;   // no message on success
            FormNeuDiskImage->Button2Click();
        }
        EXPECT_FALSE(FormNeuDiskImage->isVisible());
        EXPECT_EQ(Form1->ImageType, c.format);
        EXPECT_EQ(Form1->ImagePath, QStringLiteral("New Image ") + c.format);
        EXPECT_EQ(Form1->Pfadangabe->text(), Form1->ImagePath);
        EXPECT_EQ(Form1->ImageFileName, c.fileName);
        EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" %1 ").arg(c.fileName));
        EXPECT_EQ(Form1->ImageModified, "ja");
        EXPECT_EQ(Form1->LoadGivenImage, "nein");
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(QFileInfo(folder.tool("temp.d64")).size(), c.size) << "the format under the working copy's name";
        // listed: empty, named, the format's free blocks
        EXPECT_EQ(Form1->ListBox1->count(), 0);
        EXPECT_TRUE(Form1->DiskName->text().contains("\"test")) << Form1->DiskName->text().toStdString();
        EXPECT_TRUE(Form1->DiskName->text().contains(" ab ")) << Form1->DiskName->text().toStdString();
        EXPECT_EQ(Form1->BlockFree->text(), c.blocksFree);
    }
}

// ------------------------------------------------------------ the command

struct CommandCase {
    const char* name;
    int busy;
    const char* modified;
    std::optional<PromptAnswer> answer;   // the save question, when asked
    bool dialogOpens;
    bool saved;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class NewImageCommand : public NameDialogs, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(NewImageCommand, AsksAboutUnsavedChangesFirst)
{
    const CommandCase& c = GetParam();
    writeFile(Form1->ImagePath, "saved");
    writeFile(folder.tool("temp.d64"), "changed");
    Form1->Busy = c.busy;
    Form1->ImageModified = c.modified;

    bool opened = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        opened = FormNeuDiskImage->isVisible();
        FormNeuDiskImage->Button1Click();
    });
    closer.start(0);

    ScriptedPrompter script;
    if (c.answer)
        script.expect(ExpectMessage{"Save changes to game.d64 ?", *c.answer, "Diskferry"});
    Form1->item("NewD64")->trigger();

    EXPECT_EQ(opened, c.dialogOpens);
    EXPECT_EQ(readAll(Form1->ImagePath), c.saved ? "changed" : "saved");
    if (c.answer) {
        EXPECT_EQ(script.messages().at(0).buttons, PromptButtons::YesNoCancel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, NewImageCommand,
    ::testing::Values(CommandCase{"Unchanged", 0, "nein", std::nullopt, true, false},
                      CommandCase{"Busy", 1, "ja", std::nullopt, false, false},
                      CommandCase{"ChangedYesSavesOnly", 0, "ja", PromptAnswer::Yes, false, true},
                      CommandCase{"ChangedNo", 0, "ja", PromptAnswer::No, true, false},
                      CommandCase{"ChangedCancel", 0, "ja", PromptAnswer::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
