// The hand-over's lines, names and program forms.

#include "tools/handover/handover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace df;
using namespace df::handover;

TEST(HandOverLines, TheHandedFileLiesInItsOwnFolderUnderAName)
{
    const struct {
        const char* cbmName;
        const char* path;
    } cases[] = {
        {"hello", "handover/hello.prg"},
        {"game.v2", "handover/game_v2.prg"},
        {"cbmctrl", "handover/cbmctrl.prg"},   // never the tool itself
        {"a/b c*?:<>", "handover/a_b_c_____.prg"},
        {"-x", "handover/_x.prg"},
        {"..", "handover/__.prg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handedPath(QString::fromUtf8(c.cbmName)), QString::fromUtf8(c.path)) << c.cbmName;
}

TEST(HandOverLines, TheHandedFileIsNamedForItsType)
{
    const struct {
        const char* typeLetter;
        const char* path;
    } cases[] = {
        {"p", "handover/read_me.prg"},
        {"s", "handover/read_me.seq"},
        {"u", "handover/read_me.prg"},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.path);
        EXPECT_EQ(handedPath("read.me", QString::fromLatin1(c.typeLetter)), expected) << c.typeLetter;
        EXPECT_EQ(fetchFromImageLine("read.me", QString::fromLatin1(c.typeLetter)),
                  "c1541 temp.d64 -read \"read.me\" " + expected)
            << c.typeLetter;
    }
}

TEST(HandOverLines, ImageLinesTakeTheNameAsOneLiteralArgument)
{
    EXPECT_EQ(fetchFromImageLine("game.v2"), "c1541 temp.d64 -read \"game.v2\" handover/game_v2.prg");
    EXPECT_EQ(fetchFromImageLine("a\"b\\"), "c1541 temp.d64 -read \"a{22}b\\\\\" handover/a_b_.prg");
    // A SEQ file goes back as SEQ, into the copy of the working image.
    EXPECT_EQ(writeBackToImageLines("Readme", "s"),
              (QStringList{"c1541 handover/temp.d64 -delete \"Readme\"",
                           "c1541 handover/temp.d64 -write handover/Readme.seq \"Readme,s\""}));
    EXPECT_EQ(listImageCopyLine(), "c1541 handover/temp.d64 -list");
}

TEST(HandOverLines, TheFloppyWriteBackUsesANameNoFileHasAndSerial2ForOriginal)
{
    EXPECT_EQ(floppyStandInName({}), "df-edit-1");
    EXPECT_EQ(floppyStandInName({"3    \"df-edit-1\"        prg", "1    \"df-edit-2\"        prg"}), "df-edit-3");
    const struct {
        const char* mode;
        const char* line;
    } cases[] = {
        {"--transfer=original", "cbmcopy -w --transfer=serial2  8 handover/df-edit-1 2> aus.txt"},
        {"--transfer=parallel", "cbmcopy -w --transfer=parallel  8 handover/df-edit-1 2> aus.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeBackToFloppyLine("df-edit-1", c.mode, " 8"), QString::fromUtf8(c.line)) << c.mode;
}

TEST(HandOverForms, SingleInstanceEditorsGetTheirWaitingSwitchAndPathsStayWhole)
{
    const struct {
        const char* path;
        QStringList arguments;
    } cases[] = {
        {"/usr/bin/gedit", {"--wait", "handover/x.prg"}},
        {"/usr/bin/kate", {"--block", "handover/x.prg"}},
        {"/opt/My Editors/code", {"--wait", "handover/x.prg"}},
        {"/home/u/hex tools/hexedit-xterm", {"handover/x.prg"}},
    };
    for (const auto& c : cases) {
        const Command command = blockingCommand(QString::fromUtf8(c.path), "handover/x.prg");
        EXPECT_EQ(command.program, QString::fromUtf8(c.path));
        EXPECT_EQ(command.arguments, c.arguments) << c.path;
    }
    for (const BlockingForm& form : blockingForms())
        EXPECT_TRUE(blockingNote().contains(QStringLiteral("%1 %2").arg(form.program, form.switchText)));
}

TEST(HandOverProposals, EditorsOnThePathAreProposedThroughTheLaunchers)
{
    QTemporaryDir tools;
    ASSERT_TRUE(QDir(tools.path()).mkpath("launchers"));
    for (const char* launcher : {"hexedit-xterm", "nano-xterm", "vi-xterm"}) {
        QFile file(tools.path() + "/launchers/" + launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    const auto on = [](std::map<QString, QString> installed) {
        return [installed](const QString& name) {
            const auto found = installed.find(name);
            return found == installed.end() ? QString() : found->second;
        };
    };
    const QString launchers = tools.path() + "/launchers/";
    EXPECT_EQ(proposedHexEditor(tools.path(), on({{"xterm", "/usr/bin/xterm"}, {"hexedit", "/usr/bin/hexedit"}})),
              launchers + "hexedit-xterm");
    EXPECT_EQ(proposedHexEditor(tools.path(), on({{"hexedit", "/usr/bin/hexedit"}})), "") << "no terminal";
    EXPECT_EQ(proposedTextEditor(tools.path(), on({{"xterm", "/x"}, {"nano", "/n"}, {"gedit", "/g"}})),
              launchers + "nano-xterm");
    EXPECT_EQ(proposedTextEditor(tools.path(), on({{"xterm", "/x"}, {"vi", "/v"}, {"gedit", "/usr/bin/gedit"}})),
              "/usr/bin/gedit");
    EXPECT_EQ(proposedTextEditor(tools.path(), on({{"xterm", "/x"}, {"vi", "/v"}})), launchers + "vi-xterm");
    EXPECT_EQ(proposedTextEditor(tools.path(), on({})), "");
    // Without the launcher in the tools folder nothing is proposed through it.
    QFile::remove(launchers + "hexedit-xterm");
    EXPECT_EQ(proposedHexEditor(tools.path(), on({{"xterm", "/x"}, {"hexedit", "/h"}})), "");
}

}   // namespace
