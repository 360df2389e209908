// Image information end to end: the image tool's "-info" output through the
// real command interpreter, shown below the tool's messages; and a change
// saved to the image file and read back from it.
#include "ui/mainwindow/allforms.h"
#include "runner/scriptrunner.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace df;

namespace {

constexpr int kTestBoundMs = 20000;

// Runs the image tool in the current folder and returns its output lines.
QStringList runImageTool(const QString& arguments)
{
    QFile::remove(QStringLiteral("out.txt"));
    EXPECT_EQ(runAndWait(QStringLiteral(" /c c1541 ") + arguments + QStringLiteral(" > out.txt"), 25, {},
                         kTestBoundMs),
              RunResult::Done);
    return readAnsiLines(QStringLiteral("out.txt")).value_or(QStringList());
}

class ImageInfoE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        runImageTool(QStringLiteral("-format \"info disk,ab\" d64 temp.d64"));
        ASSERT_TRUE(QFile::exists(tools.path(QStringLiteral("temp.d64"))));
        // The program takes the folder it starts in as its program folder.
        ASSERT_TRUE(QDir::setCurrent(tools.programFolder()));
        forms.emplace();
        Form1->Language = QStringLiteral("us");
    }
    void TearDown() override
    {
        forms.reset();
        QDir::setCurrent(tools.toolsFolder());
    }

    test::ToolsFolder tools;
    std::optional<FormSet> forms;
};

TEST_F(ImageInfoE2E, ShowsTheToolsDescriptionWithoutItsMessages)
{
    Form1->ListBox1->addItem(QStringLiteral("0    \"x\"               prg"));
    // The handler lets window messages through while the tool runs, so the
    // window is read and closed once it is really up.
    QString shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!FormD64Info->isVisible())
            return;
        watcher.stop();
        shown = FormD64Info->Memo1->toPlainText();
        FormD64Info->Button1Click();
    });
    watcher.start(0);
    Form1->ZeigeD64Info1Click();

    EXPECT_TRUE(shown.contains(QStringLiteral("Disk name: \"info disk\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Blocks free: 664"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("disk image tool"))) << "the tool's messages are cut off";
    EXPECT_FALSE(QFile::exists(tools.path(QStringLiteral("Dir.txt"))));
    EXPECT_EQ(QDir::currentPath(), tools.programFolder());
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImageInfoE2E, EmptyListShowsNothing)
{
    test::ScriptedPrompter script;
    Form1->ZeigeD64Info1Click();
    EXPECT_FALSE(FormD64Info->isVisible());
    EXPECT_FALSE(QFile::exists(tools.path(QStringLiteral("Dir.txt")))) << "the tool did not even run";
}

TEST_F(ImageInfoE2E, ChangeSavedAndReadBackFromTheImageFile)
{
    const QString image = tools.programFolder() + QStringLiteral("/mydisk.d64");
    ASSERT_TRUE(QFile::copy(tools.path(QStringLiteral("temp.d64")), image));
    Form1->ImagePath = image;
    Form1->ImageFileName = QStringLiteral("mydisk.d64");
    Form1->Pfadangabe->setText(image);
    Form1->GroupBox1->setTitle(QStringLiteral(" mydisk.d64 "));

    // A change to the working copy, as every operation makes it.
    ASSERT_TRUE(QDir::setCurrent(tools.toolsFolder()));
    QFile prg(QStringLiteral("hello.prg"));
    ASSERT_TRUE(prg.open(QIODevice::WriteOnly));
    prg.write(QByteArray("\x01\x08hello", 7));
    prg.close();
    runImageTool(QStringLiteral("temp.d64 -write hello.prg \"hello\""));
    ASSERT_TRUE(QDir::setCurrent(tools.programFolder()));
    Form1->ImageModified = QStringLiteral("ja");

    Form1->Imagespeichern1Click();
    EXPECT_EQ(Form1->ImageModified, QStringLiteral("nein"));

    ASSERT_TRUE(QDir::setCurrent(tools.toolsFolder()));
    const QStringList listing = runImageTool(image + QStringLiteral(" -list"));
    EXPECT_TRUE(listing.join('\n').contains(QStringLiteral("\"hello\""))) << listing.join('\n').toStdString();
    ASSERT_TRUE(QDir::setCurrent(tools.programFolder()));
}

} // namespace
