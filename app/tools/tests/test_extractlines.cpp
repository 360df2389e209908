// The extraction lines as the tools folder runs them.

#include "tools/converters/extractlines.h"

#include <gtest/gtest.h>

namespace {

using namespace df;
using namespace df::extractlines;

struct LinesCase {
    const char* title;
    Kind kind;
    const char* prg;
    QStringList lines;
    const char* result;
};

TEST(ExtractLines, EachKindConvertsTheReadPrgIntoItsResult)
{
    const LinesCase cases[] = {
        {"prg: the read file is the result", Kind::Prg, "extract/game.prg", {}, "extract/game.prg"},
        {"bin", Kind::Bin, "extract/game.prg", {"prg2bin \"extract/game.prg\" temp.bin"}, "temp.bin"},
        {"wav: options end before the name", Kind::Wav, "extract/-x.prg",
         {"prg2wav -o temp.wav -- \"extract/-x.prg\""}, "temp.wav"},
        {"t64 starts from the template; the entry takes the CBM name", Kind::T64, "extract/my_game.prg",
         {"copy imgt64 temp.t64", "prgtot64 \"extract/my_game.prg\" temp.t64 \"my game\""}, "temp.t64"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertLines(c.kind, QString::fromUtf8(c.prg), QStringLiteral("my game")), c.lines) << c.title;
        EXPECT_EQ(resultFile(c.kind, QString::fromUtf8(c.prg)), QString::fromUtf8(c.result)) << c.title;
    }
}

TEST(ExtractLines, NamesReachTheImageToolAsOneLiteralArgument)
{
    const struct {
        const char* title;
        QString cbmName;
        const char* expected;
    } cases[] = {
        {"plain", QStringLiteral("my game"), "c1541 temp.d64 -read \"my game\" \"extract/my_game.prg\""},
        {"trailing backslash stays inside the quotes", QStringLiteral("ab\\"),
         "c1541 temp.d64 -read \"ab\\\\\" \"extract/my_game.prg\""},
        {"redirection sign is part of the name", QStringLiteral("a>b"),
         "c1541 temp.d64 -read \"a>b\" \"extract/my_game.prg\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFromImageLine(c.cbmName, readPrgPath(QStringLiteral("my_game"))), QString::fromUtf8(c.expected))
            << c.title;
}

TEST(ExtractLines, TheDriveReadQuotesTheNameWhole)
{
    const struct {
        const char* title;
        QString name;
        QString mode;
        const char* expected;
    } cases[] = {
        {"plain", QStringLiteral("my game"), QStringLiteral("--transfer=serial1"),
         "cbmcopy -r --transfer=serial1  8 \"my game\" 2> error.tmp"},
        {"original becomes serial2", QStringLiteral("x"), QStringLiteral("--transfer=original"),
         "cbmcopy -r --transfer=serial2  8 \"x\" 2> error.tmp"},
        {"trailing backslash", QStringLiteral("ab\\"), QStringLiteral("--transfer=serial2"),
         "cbmcopy -r --transfer=serial2  8 \"ab\\\\\" 2> error.tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFromFloppyLine(c.name, c.mode, QStringLiteral(" 8")), QString::fromUtf8(c.expected)) << c.title;
}

TEST(ExtractLines, TheReadPrgAlwaysLiesInItsOwnFolderWithItsExtension)
{
    EXPECT_EQ(readPrgPath(QStringLiteral("game.prg")), QStringLiteral("extract/game.prg.prg"));
    EXPECT_EQ(readPrgPath(QStringLiteral("temp")), QStringLiteral("extract/temp.prg"));
}

} // namespace
