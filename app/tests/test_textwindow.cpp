// The text window: fill and show, the save path rules, writing the lines.
#include "ui/windows/tformtexteditor.h"
#include "support/mainwindowstandin.h"
#include "support/scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

TEST(TextWindowPaths, ProposedNameIsTheCaptionUpToItsFirstDot)
{
    struct Case { const char* caption; const char* proposed; };
    const Case cases[] = {
        {"dir.d64", "dir"}, {"game.d64.bak", "game"}, {"Directory", ""}, {"", ""}, {".hidden", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedTextFileName(QString::fromUtf8(c.caption)), QString::fromUtf8(c.proposed)) << c.caption;
}

TEST(TextWindowPaths, ChosenNameIsCutBeforeItsFirstDotAndGetsTxt)
{
    struct Case { const char* chosen; const char* written; };
    const Case cases[] = {
        {"/home/u/my.dir/list", "/home/u/my.dir/list.txt"},
        {"/var/logs/run.log", "/var/logs/run.txt"},
        {"/tmp/a.b.c", "/tmp/a.txt"},
        {"/tmp/plain", "/tmp/plain.txt"},
        {"relative.txt", "relative.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textFilePath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

class TextWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // No main window: a state record and the stand-in of its link.
    MainState state;
    MainWindowStandIn main;
    TFormTextEditor window{WindowContext{state, main}};
    void TearDown() override { window.close(); }
    QByteArray read(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(TextWindow, ShowingTwiceReplacesTheContentAndAppliesCaptionWidthAndFont)
{
    window.showLines({QStringLiteral("first.d64"), {QStringLiteral("a"), QStringLiteral("b")}});
    window.showLines({QStringLiteral("second.d64"), {QStringLiteral("0 \"DISK\" 00 2A"), QStringLiteral("664 BLOCKS FREE.")},
                      700, QStringLiteral("Courier New"), 12, false});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("second.d64"));
    EXPECT_EQ(window.lines(), (QStringList{QStringLiteral("0 \"DISK\" 00 2A"), QStringLiteral("664 BLOCKS FREE.")}));
    EXPECT_EQ(window.width(), 700);
    EXPECT_EQ(window.Memo1->font().pixelSize(), 12);
    EXPECT_FALSE(window.Memo1->font().bold());
    // The memo follows the width a caller set.
    EXPECT_EQ(window.Memo1->width(), window.frameGeometry().width() - 22);
    EXPECT_GT(window.Memo1->width(), 600);
}

TEST_F(TextWindow, SaveWritesTheLinesWithCrLfUnderTheCutName)
{
    ASSERT_TRUE(dir.isValid());
    window.showLines({QStringLiteral("dir.d64"), {QStringLiteral("line one"), QStringLiteral("line two")}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectFile{dir.filePath(QStringLiteral("listing.log")), FileDialogKind::Save});
    window.SpeedButton1Click();
    ASSERT_EQ(prompts.fileRequests().size(), 1u);
    EXPECT_EQ(prompts.fileRequests()[0].proposedName, QStringLiteral("dir"));
    EXPECT_EQ(read(QStringLiteral("listing.txt")), QByteArray("line one\r\nline two"));
}

TEST_F(TextWindow, CancelledSaveWritesNothingAndFailedWriteKeepsTheText)
{
    window.showLines({QStringLiteral("log"), {QStringLiteral("kept")}});
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
        window.SpeedButton1Click();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectFile{dir.filePath(QStringLiteral("no/such/folder/out")), FileDialogKind::Save});
        prompts.expect(ExpectMessage{QStringLiteral("no/such/folder/out.txt")});
        window.SpeedButton1Click();
    }
    EXPECT_EQ(window.lines(), QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(window.isVisible());
}
