// The information windows: about box, help window with the cable plans, the
// short help texts and the image information window.
#include "ui/mainwindow/allforms.h"
#include "ui/support/helpfiles.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

class InfoWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("doc/Hilfe.html"),
                     "<html><body><h1>Diskferry Hilfe</h1><pre>c1541 -list</pre></body></html>");
        folder.write(QStringLiteral("doc/XA-1541.pdf"), "%PDF-1.4");
        folder.write(QStringLiteral("doc/online_help/halftracks.txt"), "Halbspuren lesen\nReads half tracks.");
        forms.emplace();
        Form1->Language = QStringLiteral("us");
        setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        setDocumentOpener({});
        forms.reset();
    }

    ProgramFolder folder;
    std::optional<FormSet> forms;
    QStringList opened;
};

TEST_F(InfoWindows, HelpWindowShowsTheHelpFileLoadedAtStart)
{
    EXPECT_TRUE(FormHilfe->HtmlViewer->toPlainText().contains(QStringLiteral("Diskferry Hilfe")));
    Form1->item(QStringLiteral("Hilfedatei1"))->trigger();
    EXPECT_TRUE(FormHilfe->isVisible());
    EXPECT_FALSE(FormHilfe->isModal()) << "the main window keeps working beside the help";
    FormHilfe->Button1Click();
    EXPECT_FALSE(FormHilfe->isVisible());
}

TEST_F(InfoWindows, MissingHelpFileLeavesTheViewerEmpty)
{
    ASSERT_TRUE(QFile::remove(folder.path() + QStringLiteral("/doc/Hilfe.html")));
    FormHilfe->FormCreate(Form1->ToolsFolder);
    EXPECT_TRUE(FormHilfe->HtmlViewer->toPlainText().isEmpty());
}

TEST_F(InfoWindows, CloseButtonSpeaksTheLanguageOfTheMoment)
{
    struct Case {
        const char* language;
        const char* caption;
    } const cases[] = {{"de", "Schließen"}, {"us", "Close"}};
    for (const Case& c : cases) {
        Form1->Language = QString::fromLatin1(c.language);
        for (QDialog* window : {static_cast<QDialog*>(FormHilfe), static_cast<QDialog*>(FormD64Info)}) {
            window->show();
            EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QString::fromUtf8(c.caption))
                << window->objectName().toStdString() << " in " << c.language;
            window->hide();
        }
    }
}

TEST_F(InfoWindows, CablePlansGoToTheDesktopViewer)
{
    FormHilfe->Button2Click();
    EXPECT_EQ(opened, QStringList{folder.path() + QStringLiteral("/doc/XA-1541.pdf")});

    ScriptedPrompter script;   // the XP plan is missing: said, not silently ignored
    script.expect(ExpectMessage{QStringLiteral("XP-1541.pdf"), PromptAnswer::Ok, QStringLiteral("Diskferry")});
    FormHilfe->Button3Click();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(InfoWindows, ShortHelpLoadsItsTopicOrSaysWhyNot)
{
    EXPECT_TRUE(FormOnlineHilfe->loadTopic(Form1->ToolsFolder, QStringLiteral("halftracks.txt")));
    EXPECT_EQ(FormOnlineHilfe->Memo1->toPlainText(), QStringLiteral("Halbspuren lesen\nReads half tracks."));

    ScriptedPrompter script;
    script.expect(ExpectMessage{QStringLiteral("reduce_gaps.txt"), PromptAnswer::Ok, QStringLiteral("Diskferry")});
    EXPECT_FALSE(FormOnlineHilfe->showTopic(Form1->ToolsFolder, QStringLiteral("reduce_gaps.txt")));
    EXPECT_FALSE(FormOnlineHilfe->isVisible());
}

TEST_F(InfoWindows, AboutBoxNamesProgramVersionAndTools)
{
    QStringList texts;
    QTimer::singleShot(0, Formueber, [&] {
        for (QLabel* label : Formueber->findChildren<QLabel*>())
            texts << label->text();
        Formueber->OKButtonClick();
    });
    Form1->item(QStringLiteral("ber1"))->trigger();
    for (const char* expected : {"Diskferry", "Version 0.4e beta", "Sep. 2009", "Diskferry is a frontend tool for:",
                                 "OpenCBM", "TRACKIO.SYS", "PetCat", "Freeware",
                                 "For more information about this tools see help [F1]"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(Formueber->isVisible());
}

TEST(ImageInfoText, DropsTheTwentySevenMessageLines)
{
    QStringList output;
    for (int i = 1; i <= 30; ++i)
        output << QStringLiteral("line %1").arg(i);
    EXPECT_EQ(TFormD64Info::infoLines(output), (QStringList{"line 28", "line 29", "line 30"}));
    EXPECT_TRUE(TFormD64Info::infoLines(output.mid(0, 27)).isEmpty());
    EXPECT_TRUE(TFormD64Info::infoLines(output.mid(0, 5)).isEmpty());
}

TEST(HelpFiles, PathsLieBelowTheProgramFolder)
{
    EXPECT_EQ(helpFilePath(QStringLiteral("/opt/diskferry/bin"), kHelpFile),
              QStringLiteral("/opt/diskferry/doc/Hilfe.html"));
    EXPECT_EQ(helpFilePath(QStringLiteral("/opt/diskferry/bin"), kOnlineHelpFolder + QStringLiteral("halftracks.txt")),
              QStringLiteral("/opt/diskferry/doc/online_help/halftracks.txt"));
}

} // namespace

namespace {

// Without a program for PDF files the plan cannot open, and the user is told why.
TEST_F(InfoWindows, CablePlanWithoutAViewerSaysWhy)
{
    setDocumentOpener([](const QString&) { return false; });
    ScriptedPrompter script;
    script.expect(ExpectMessage{QStringLiteral("no program to show PDF files"), PromptAnswer::Ok,
                                QStringLiteral("Diskferry")});
    FormHilfe->Button2Click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].text.contains(QStringLiteral("XA-1541.pdf")));
}

// The info window holds every line of the tool's text whole: no line is cut
// off at the side and none hidden below.
TEST_F(InfoWindows, ImageInfoWindowFitsItsText)
{
    QStringList output;
    for (int i = 0; i < 27; ++i)
        output << QStringLiteral("message %1").arg(i);
    output << QStringLiteral("description: 1541 disk image, 35 tracks, 683 sectors")
           << QStringLiteral("disk name: \"diskferry cbm\" id 2a") << QStringLiteral("664 blocks free")
           << QStringLiteral("write protected: no") << QStringLiteral("error information: none")
           << QStringLiteral("path: /home/someone/disks/a rather long folder name/games.d64");
    FormD64Info->showToolOutput(output);
    FormD64Info->show();
    QCoreApplication::processEvents();
    QPlainTextEdit* memo = FormD64Info->Memo1;
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "a line is cut off at the side";
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << "lines are hidden below";
    const QRect button = FormD64Info->Button1->geometry();
    EXPECT_GT(button.top(), memo->geometry().bottom());
    EXPECT_LE(button.bottom(), FormD64Info->height());
    EXPECT_NEAR(button.center().x(), FormD64Info->width() / 2, 1);
    FormD64Info->hide();
}

} // namespace
