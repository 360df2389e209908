// The "1581 Tool" menu end to end in the main window: the dialogs, the
// floppy utility on the simulated PC floppy drive, and the left pane.
#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "runner/scriptrunner.h"
#include "support/casenames.h"
#include "support/imagetool.h"
#include "support/pcfloppysettings.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace df;
using test::ExpectFile;
using test::ExpectMessage;
using test::listLines;
using test::ScriptedPrompter;

// Each test gets freshly written PC floppy settings, the program folder as current folder, new
// forms in US English, and mine.d81, a d81 image holding the files "first" and "second". Form1 is
// used only after the FormSet exists.
class PcFloppyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, so no test runs without a usable tools
        // folder.
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        ASSERT_TRUE(test::writePcFloppySettings(tools));
        test::removePcFloppyDisk(tools);
        QDir::setCurrent(tools.programFolder());
        forms = std::make_unique<FormSet>();
        Form1->Language = QStringLiteral("us");
        // The read-back test later looks for "first" in this image's listing.
        ASSERT_FALSE(test::runImageTool(tools, {"-format", "pc floppy,pf", "d81", tools.path("mine.d81")}));
        ASSERT_FALSE(test::writeIntoImage(tools, "mine.d81", "first", QByteArray(3000, 'a')));
        ASSERT_FALSE(test::writeIntoImage(tools, "mine.d81", "second,s", QByteArray(100, 'b')));
    }
    void TearDown() override
    {
        // Cleared before the forms go, whatever the test left; the read-back test ends with it set
        // to kJa.
        Form1->ImageModified = kNein;
        forms.reset();
        // Helper processes still running are killed so they cannot carry over into the next test.
        killAll(QStringLiteral("floptrack"));
        killAll(kMarkerProgram);
    }

    // Hands the key/value changes to writePcFloppySettings, for example {"disk", "none"} before
    // the failed read; a failed write stops the test.
    void setDrive(const std::map<QString, QString>& changes) { ASSERT_TRUE(test::writePcFloppySettings(tools, changes)); }

    // Writes the left image to the disk in drive A: through the write dialog.
    void writeLeftImage(bool format, bool verify)
    {
        FormSchreibeD81Image->CheckBox2->setChecked(format);
        FormSchreibeD81Image->CheckBox1->setChecked(verify);
        // The write must end with this success message, answered Ok; an unexpected prompt fails
        // the test.
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Image written successfully.", PromptAnswer::Ok});
        FormSchreibeD81Image->Button1Click();
    }

    // Runner pauses are capped at 25 ms: a 1000 ms wait sleeps 25 ms, a 10 ms one stays 10 ms.
    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    test::ToolsFolder tools;
    std::unique_ptr<FormSet> forms;
};

// Writes mine.d81 to the floppy, loads another image, then reads the floppy back; the listing must
// match the original, shown as a new unsaved d81.
TEST_F(PcFloppyWindow, WrittenImageIsReadBackIntoTheLeftPaneWithTheSameFiles)
{
    Form1->openImage(tools.path("mine.d81"));
    const QStringList loaded = listLines(Form1->ListBox1);
    ASSERT_TRUE(loaded.join('|').contains("\"first\"")) << loaded.join('|').toStdString();
    EXPECT_TRUE(Form1->commandEnabled("SchreibeD81aufDiskette1"));

    writeLeftImage(true, true);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->ImagePath, tools.path("mine.d81")) << "a write leaves the left pane alone";

    // Something else is loaded when the disk is read back.
    ASSERT_FALSE(test::runImageTool(tools, {"-format", "other,ot", "d81", tools.path("other.d81")}));
    Form1->openImage(tools.path("other.d81"));
    // The pane must really change here, so the equal listing at the end can only come from the
    // read.
    ASSERT_NE(listLines(Form1->ListBox1), loaded);

    FormD81Lesen->Button1Click();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(listLines(Form1->ListBox1), loaded);
    // The read-back disk is tied to no file: it shows as "New Image d81", unnamed and modified.
    EXPECT_EQ(Form1->ImagePath, "New Image d81");
    EXPECT_EQ(Form1->Pfadangabe->text(), "New Image d81");
    EXPECT_EQ(Form1->ImageFileName, " unnamed ");
    EXPECT_EQ(Form1->ImageType, "d81");
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    // The read must return the current folder to the program folder set in SetUp.
    EXPECT_EQ(QDir::currentPath(), tools.programFolder());
    EXPECT_FALSE(Form1->ProgressBarHintergrund->isVisible());
}

TEST_F(PcFloppyWindow, FailedReadLeavesTheLeftPaneAsItWas)
{
    Form1->openImage(tools.path("mine.d81"));
    const QStringList loaded = listLines(Form1->ListBox1);
    // Bytes of the working copy temp.d64 before the read; empty if it cannot be opened.
    const QByteArray workingCopy = [&] {
        QFile f(tools.path("temp.d64"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    setDrive({{"disk", "none"}});
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Read failed: No medium found", PromptAnswer::Ok, "Error!"});
        FormD81Lesen->Button1Click();
    }
    EXPECT_EQ(listLines(Form1->ListBox1), loaded);
    EXPECT_EQ(Form1->ImagePath, tools.path("mine.d81"));
    EXPECT_EQ(Form1->ImageModified, kNein);
    EXPECT_EQ(Form1->Busy, 0);
    QFile f(tools.path("temp.d64"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), workingCopy);
}

TEST_F(PcFloppyWindow, MissingDriverAsksAndChangesNothing)
{
    setDrive({{"driver", "missing"}});
    Form1->openImage(tools.path("mine.d81"));
    const QStringList loaded = listLines(Form1->ListBox1);
    // Both dialogs' OK buttons, each with its own scripted prompter: answering No to the driver
    // question must leave Busy at 0, the listing as it was and no doit.bat behind.
    for (auto* ok : {FormD81Lesen->Button1, FormSchreibeD81Image->Button1}) {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"requires \"trackio.sys\"", PromptAnswer::No, "trackio"});
        ok->click();
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(listLines(Form1->ListBox1), loaded);
        EXPECT_FALSE(QFile::exists(tools.path("doit.bat")));
    }
}

TEST_F(PcFloppyWindow, ReadStopsWhenSavingTheChangedImageIsCancelled)
{
    Form1->openImage(tools.path("mine.d81"));
    Form1->ImagePath = "New Image d81";
    Form1->Pfadangabe->setText("New Image d81");
    Form1->ImageModified = kJa;
    bool dialogShown = false;
    // Closes the read dialog should it open; dies with the test.
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (FormD81Lesen->isVisible()) {
            dialogShown = true;
            FormD81Lesen->reject();
        }
    });
    watch.start(0);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Save changes to", PromptAnswer::Yes, "Diskferry"});
    // No file is chosen, so the save is cancelled, and that must stop the read before its dialog
    // appears.
    prompts.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
    Form1->ErzeugeD81vonDiskette1Click();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Form1->ImageModified, kJa);
}

TEST_F(PcFloppyWindow, DialogTextsInBothLanguages)
{
    struct Case {
        const char* language;
        const char* insert;
        const char* insertBlank;
        const char* driveA;
        const char* format;
        const char* cancel;
    } const cases[] = {
        {"us", "Please insert disk", "Please insert empty DD disk", "Drive A:\\", "Format disk", "Cancel"},
        {"de", "Bitte Diskette einlegen", "Bitte leere 3,5\" DD Diskette", "Laufwerk A:\\", "Formatiere Diskette",
         "Abbrechen"},
    };
    // Each FormShow call must pick up the current Form1->Language.
    for (const Case& c : cases) {
        Form1->Language = c.language;
        FormD81Lesen->FormShow();
        FormSchreibeD81Image->FormShow();
        EXPECT_EQ(FormD81Lesen->StaticText3->text(), c.insert);
        EXPECT_EQ(FormSchreibeD81Image->StaticText3->text(), QString::fromUtf8(c.insertBlank));
        EXPECT_EQ(FormD81Lesen->RadioButton1->text(), c.driveA);
        EXPECT_EQ(FormSchreibeD81Image->CheckBox2->text(), c.format);
        EXPECT_EQ(FormD81Lesen->Button2->text(), c.cancel);
        EXPECT_EQ(FormSchreibeD81Image->Button2->text(), c.cancel);
    }
    // After the shows, format is on, verify off and drive A: selected.
    EXPECT_TRUE(FormSchreibeD81Image->CheckBox2->isChecked());
    EXPECT_FALSE(FormSchreibeD81Image->CheckBox1->isChecked());
    EXPECT_TRUE(FormD81Lesen->RadioButton1->isChecked());
}

} // namespace
