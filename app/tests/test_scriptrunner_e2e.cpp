// End to end: real scripts through the real interpreter and marker program,
// in a temporary tools folder.

#include "core/scriptrunner.h"
#include "support/toolsfolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace df;

constexpr int kTestBoundMs = 20000;   // a failing wait ends the test instead of hanging it

class ScriptRunnerE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
    }
    void TearDown() override { killAll(kMarkerProgram); }

    static QByteArray contents(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    test::ToolsFolder tools;
};

TEST_F(ScriptRunnerE2E, MarkerLineEndsMarkerWait)
{
    ASSERT_TRUE(Script({"ECHO done > out.txt"}).complete(Completion::Marker).write());
    ASSERT_TRUE(startScript());
    EXPECT_EQ(waitForMarker(25, {}, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("out.txt"), "done\r\n");
    EXPECT_EQ(findProcess(kMarkerProgram), 0) << "the wait kills every marker instance";
    EXPECT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
}

TEST_F(ScriptRunnerE2E, HostileEchoStaysLiteral)
{
    ASSERT_TRUE(Script({"ECHO x&whoami > out.txt"}).write());
    ASSERT_TRUE(startScript());
    ASSERT_EQ(waitForRelease(25, kScriptName, kTestBoundMs), WaitResult::Done);
    EXPECT_EQ(contents("out.txt"), "x&whoami\r\n");
}

} // namespace
