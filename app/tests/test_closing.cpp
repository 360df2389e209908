// Exit and closing with unsaved changes: one question, Yes saves, No discards,
// Cancel keeps the window and the working copy.
#include "ui/mainwindow/allforms.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class CloseBy { ExitCommand, WindowClose };

struct CloseCase {
    const char* name;
    CloseBy how;
    PromptAnswer answer;
    bool closed;
    QByteArray imageAfter;   // content of the image file afterwards
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ClosingWithChanges : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosingWithChanges, AsksOnceAndActsOnTheAnswer)
{
    const CloseCase& c = GetParam();
    ProgramFolder folder;
    folder.write(QStringLiteral("game.d64"), "saved image");
    folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
    FormSet forms;
    Form1->Language = QStringLiteral("us");
    Form1->show();
    Form1->ImagePath = folder.path() + QStringLiteral("/game.d64");
    Form1->ImageFileName = QStringLiteral("game.d64");
    Form1->GroupBox1->setTitle(QStringLiteral(" game.d64 "));
    Form1->Pfadangabe->setText(Form1->ImagePath);
    Form1->ImageModified = QStringLiteral("ja");

    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Save changes to game.d64 ?"), c.answer, QStringLiteral("Diskferry")});
        if (c.how == CloseBy::ExitCommand)
            Form1->Beenden2Click();
        else
            Form1->close();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(script.messages()[0].buttons, PromptButtons::YesNoCancel);
    }
    EXPECT_EQ(Form1->isVisible(), !c.closed);
    EXPECT_EQ(readAll(Form1->ImagePath), c.imageAfter);
    EXPECT_EQ(QFile::exists(folder.tool(QStringLiteral("temp.d64"))), !c.closed)
        << "the working copy is deleted exactly when the window closes";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingWithChanges,
    ::testing::Values(CloseCase{"ExitYes", CloseBy::ExitCommand, PromptAnswer::Yes, true, "changed copy"},
                      CloseCase{"ExitNo", CloseBy::ExitCommand, PromptAnswer::No, true, "saved image"},
                      CloseCase{"ExitCancel", CloseBy::ExitCommand, PromptAnswer::Cancel, false, "saved image"},
                      CloseCase{"CloseYes", CloseBy::WindowClose, PromptAnswer::Yes, true, "changed copy"},
                      CloseCase{"CloseNo", CloseBy::WindowClose, PromptAnswer::No, true, "saved image"},
                      CloseCase{"CloseCancel", CloseBy::WindowClose, PromptAnswer::Cancel, false, "saved image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Closing, WithoutChangesClosesWithoutQuestion)
{
    ProgramFolder folder;
    folder.write(QStringLiteral("bin/temp_re.d64"), "right copy");
    FormSet forms;
    Form1->show();
    ScriptedPrompter script;   // any question fails the test
    Form1->Beenden2Click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(QFile::exists(folder.tool(QStringLiteral("temp_re.d64"))));
}

struct BusyCloseCase {
    const char* name;
    CloseBy how;
    const char* language;
    const char* firstLine;
};

void PrintTo(const BusyCloseCase& c, std::ostream* os) { *os << c.name; }

class ClosingWhileBusy : public ::testing::TestWithParam<BusyCloseCase> {};

// Exit and the window's close button give the same answer while a tool runs.
TEST_P(ClosingWhileBusy, ExplainsAndKeepsTheWindow)
{
    const BusyCloseCase& c = GetParam();
    ProgramFolder folder;
    folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
    FormSet forms;
    Form1->Language = QString::fromLatin1(c.language);
    Form1->show();
    Form1->Busy = 1;
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QString::fromUtf8(c.firstLine), PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        if (c.how == CloseBy::ExitCommand)
            Form1->Beenden2Click();
        else
            Form1->close();
        EXPECT_EQ(script.messages().size(), 1u);
    }
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(QFile::exists(folder.tool(QStringLiteral("temp.d64"))));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingWhileBusy,
    ::testing::Values(BusyCloseCase{"ExitEnglish", CloseBy::ExitCommand, "us", "Diskferry is still working."},
                      BusyCloseCase{"ExitGerman", CloseBy::ExitCommand, "de", "Diskferry arbeitet noch."},
                      BusyCloseCase{"CloseEnglish", CloseBy::WindowClose, "us", "Diskferry is still working."},
                      BusyCloseCase{"CloseGerman", CloseBy::WindowClose, "de", "Diskferry arbeitet noch."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Closing, ExitWhileBusyClosesAtOnceWhenRestartRequired)
{
    ProgramFolder folder;
    FormSet forms;
    Form1->show();
    Form1->Busy = 1;
    Form1->RestartRequired = 1;
    Form1->ImageModified = QStringLiteral("ja");
    ScriptedPrompter script;   // closes at once: no question
    Form1->Beenden2Click();
    EXPECT_FALSE(Form1->isVisible());
}

TEST(Closing, WindowCloseWhileBusyIsRefusedUnlessRestartRequired)
{
    ProgramFolder folder;
    folder.write(QStringLiteral("bin/temp.d64"), "changed copy");
    FormSet forms;
    Form1->Language = QStringLiteral("us");
    Form1->show();
    Form1->Busy = 1;
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Diskferry is still working."), PromptAnswer::Ok,
                                    QStringLiteral("Diskferry!")});
        Form1->close();
    }
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(QFile::exists(folder.tool(QStringLiteral("temp.d64"))));

    Form1->RestartRequired = 1;   // OpenCBM was installed or removed: Busy stays set for good
    ScriptedPrompter script;      // closes without a message
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(QFile::exists(folder.tool(QStringLiteral("temp.d64"))));
}

} // namespace
