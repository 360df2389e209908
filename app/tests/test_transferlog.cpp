// Judging the files a whole-disk transfer's tools left: the log, the error
// output, the refusal of the nibtools options and the missing parallel cable.
#include "operations/drive/transferlog.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

using namespace df;
using namespace df::test;
using namespace df::transferlog;

namespace {

// A nibread log as the tool writes it: 14 lines before the tracks.
QStringList nibreadLog(const QString& line14, int tracks)
{
    QStringList log{"nibread - read a disk into a NIB file",
                    "-D8",
                    "",
                    "device 8",
                    "drive 1541",
                    "tracks 1-41",
                    "halftracks no",
                    "retries 10",
                    "skew 0",
                    "gap 7",
                    "file temp.nib",
                    "",
                    "Testing parallel port transfer...",
                    line14};
    for (int t = 1; t <= tracks; ++t)
        log << QStringLiteral("   %1.0: 21 sectors, density 3, 7692 bytes").arg(t);
    return log;
}

TEST(TransferLogCheck, VerdictOnTheFiles)
{
    const QStringList ok = nibreadLog("Parallel port transfer OK.", 35);
    const QStringList noCable = nibreadLog(kNoCableLine, 0);
    const QStringList refused{"nibread: option -S99 is not understood.", "Nothing was done."};
    struct Case {
        const char* title;
        Tool tool;
        std::optional<QStringList> log;
        std::optional<QStringList> errors;
        bool logRead, toolErrors, refused, noCable;
    } const cases[] = {
        {"nibread read the disk", Tool::Nibtools, ok, std::nullopt, true, false, false, false},
        {"nibread without cable", Tool::Nibtools, noCable, std::nullopt, true, false, false, true},
        {"nibread refused its options", Tool::Nibtools, refused, std::nullopt, true, false, true, false},
        {"nibread left no log", Tool::Nibtools, std::nullopt, std::nullopt, false, false, true, false},
        // 6 lines after the first is dropped: accepted
        {"seven log lines", Tool::Nibtools, ok.mid(0, 7), std::nullopt, true, false, false, false},
        {"six log lines", Tool::Nibtools, ok.mid(0, 6), std::nullopt, true, false, true, false},
        // the cable line counts only on its own line
        {"cable line elsewhere", Tool::Nibtools, QStringList(ok) << kNoCableLine, std::nullopt, true, false, false,
         false},
        {"d64copy read the disk", Tool::OpenCbm, QStringList{"d64copy: reading", "683 blocks copied, 0 errors."},
         QStringList{""}, true, false, false, false},
        {"d64copy with empty error output", Tool::OpenCbm, QStringList{"x"}, QStringList{}, true, false, false, false},
        {"d64copy read errors", Tool::OpenCbm, QStringList{"x"},
         QStringList{"[Warning] track 20: 21, READ ERROR,20,00"}, true, true, false, false},
        {"d64copy no error file", Tool::OpenCbm, QStringList{"x"}, std::nullopt, true, false, false, false},
        {"d64copy no log", Tool::OpenCbm, std::nullopt, QStringList{"[Fatal] 74, DRIVE NOT READY,00,00"}, false, true,
         false, false},
    };
    for (const Case& c : cases) {
        const Check got = check(c.tool, c.log, c.errors);
        EXPECT_EQ(got.logRead, c.logRead) << c.title;
        EXPECT_EQ(got.toolErrors, c.toolErrors) << c.title;
        EXPECT_EQ(got.refused, c.refused) << c.title;
        EXPECT_EQ(got.noCable, c.noCable) << c.title;
        EXPECT_EQ(got.stops(), c.refused || c.noCable) << c.title;
    }
    EXPECT_EQ(check(Tool::Nibtools, ok, std::nullopt).log.first(), "-D8");   // first line dropped
}

TEST(TransferLogCheck, ErrorQuestionPutsFourErrorsOnALine)
{
    const QStringList errors{"a", "b", "c", "d", "e"};
    EXPECT_EQ(errorQuestion("us", errors),
              "Error while creating image !\n\r\n\ra        b        c        d        \n\re        \n\r\n\r"
              "Would you like to see log file?");
    EXPECT_EQ(errorQuestion("de", {"x"}),
              "Fehler beim erstellen des Images!\n\r\n\rx        \n\r\n\rSoll Logdatei angezeigt werden?");
}

// Many tracks that failed become one line that names them; the drive's own
// words stand in the detail.
TEST(TransferLogCheck, ManyTrackWarningsBecomeOneLine)
{
    QStringList side2;
    for (int t = 36; t <= 70; ++t)
        side2 << QStringLiteral("[Warning] track %1: 21, READ ERROR,%1,00").arg(t);
    struct Case {
        const char* title;
        const char* language;
        QStringList errors;
        Direction direction;
        QStringList lines;
        QString detail;
    } const cases[] = {
        {"the empty side of a D71", "us", side2, Direction::Read, {"Tracks 36 - 70 could not be read."},
         "The floppy disk was not read completely.\n\rThe drive reports: 21, READ ERROR"},
        {"one track keeps its line", "us", {"[Warning] track 30: 21, READ ERROR,30,00"}, Direction::Read,
         {"[Warning] track 30: 21, READ ERROR,30,00"},
         "The floppy disk was not read completely.\n\rThe drive reports: 21, READ ERROR"},
        {"the Linux build, per sector", "us",
         {"[Warning] read error: 14/03: 5", "[Warning] read error: 14/04: 5", "[Warning] read error: 15/00: 5",
          "[Warning] giving up..."},
         Direction::Read, {"Tracks 20 - 21 could not be read.", "[Warning] giving up..."},
         "The floppy disk was not read completely.\n\rThe drive reports: 23, READ ERROR"},
        {"the Linux build names no words for a result it has none for", "us", {"[Warning] write error: 01/00: 1"},
         Direction::Write, {"[Warning] write error: 01/00: 1"},
         "The disk image was not written to the floppy disk completely."},
        {"a write, in German", "de",
         {"[Warning] track 1: 25, WRITE ERROR,01,00", "[Warning] track 2: 25, WRITE ERROR,02,00",
          "[Warning] track 5: 25, WRITE ERROR,05,00"},
         Direction::Write, {"Die Spuren 1 - 2, 5 konnten nicht geschrieben werden."},
         QString::fromUtf8("Das Disk-Image wurde nicht vollständig auf die Diskette geschrieben.\n\r"
                           "Das Laufwerk meldet: 25, WRITE ERROR")},
        {"write protection", "us", {"[Fatal] 26, WRITE PROTECT ON,00,00"}, Direction::Write,
         {"[Fatal] 26, WRITE PROTECT ON,00,00"},
         "The disk image was not written to the floppy disk completely.\n\rThe drive reports: 26, WRITE PROTECT ON"},
        {"the drive's greeting is no error", "us", {"[Fatal] no drive", "Drive Version: 73, CBM DOS V2.6 1541,00,00"},
         Direction::Read, {"[Fatal] no drive", "Drive Version: 73, CBM DOS V2.6 1541,00,00"},
         "The floppy disk was not read completely."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorLines(QString::fromLatin1(c.language), c.errors, c.direction), c.lines) << c.title;
        EXPECT_EQ(failureDetail(QString::fromLatin1(c.language), c.errors, c.direction), c.detail) << c.title;
    }
}

// The Linux builds of d64copy and nibtools: a warning on every new image is
// no failure, their own failure texts are.
TEST(TransferLogCheck, LinuxToolsJudged)
{
    const QStringList banner{"nibread - Commodore 1541/1571 disk image nibbler", "(C) (author line)",
                             "(project address line)", "Built Nov 30 2024 11:06:59", "* Use Device 8", ""};
    struct Case {
        const char* title;
        Tool tool;
        QStringList log;
        QStringList errors;
        bool toolErrors, refused, noCable, stops;
    } const cases[] = {
        {"clean d64copy read", Tool::OpenCbm, {"", "42 blocks copied."},
         {"[Warning] growing image file to 683 blocks"}, false, false, false, false},
        {"d64copy refused the 1570", Tool::OpenCbm, {""}, {"[Fatal] .d71 transfer requires a 1571 drive"}, true,
         false, false, false},
        {"nibread without cable", Tool::Nibtools,
         QStringList(banner) << "Drive Version: 73, CBM DOS V2.6 1541,00,00" << "Drive type: 1541" << "Bumping..."
                             << "Initializing" << "Starting custom drive code...Started!"
                             << "Failed port transfer test. Check cabling.",
         {}, false, false, true, true},
        {"nibread usage", Tool::Nibtools,
         QStringList(banner.mid(0, 5)) << "usage: nibread [options] <filename>" << "" << " -D[n]: Use drive #[n]", {},
         false, true, false, true},
        {"nibwrite could not start", Tool::Nibtools,
         QStringList(banner) << "Reading D64 file..." << "Using device #8" << "Drive Version: 99 DRIVER ERROR,01,00\r"
                             << "Driver error.  Non-existent device or other problem..."
                             << "Floppy drive initialization failed",
         {}, false, false, false, true},
    };
    for (const Case& c : cases) {
        const Check got = check(c.tool, c.log, c.tool == Tool::OpenCbm ? std::optional<QStringList>(c.errors)
                                                                         : std::nullopt);
        EXPECT_EQ(got.toolErrors, c.toolErrors) << c.title;
        EXPECT_EQ(got.refused, c.refused) << c.title;
        EXPECT_EQ(got.noCable, c.noCable) << c.title;
        EXPECT_EQ(got.stops(), c.stops) << c.title;
    }
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Floppy drive initialization failed", PromptAnswer::Ok, "Diskferry"});
    EXPECT_TRUE(report(check(Tool::Nibtools, cases[4].log, std::nullopt), "us").failed);
}

TEST(TransferLogReport, MessagesInTheirOrder)
{
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Error while creating log file!", PromptAnswer::Ok, "Diskferry"});
        prompts.expect(ExpectMessage{"nibtools refuses settings, please reconsider!", PromptAnswer::Ok, "Diskferry"});
        const Verdict v = report(check(Tool::Nibtools, std::nullopt, std::nullopt), "us");
        EXPECT_TRUE(v.failed);
        EXPECT_FALSE(v.showLog);
    }
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"No parallel cable (XP-1541) detected!\n\rPlease check cabling!", PromptAnswer::Ok,
                                     "Diskferry"});
        const Verdict v = report(check(Tool::Nibtools, nibreadLog(kNoCableLine, 0), std::nullopt), "us");
        EXPECT_TRUE(v.failed);
    }
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Soll Logdatei angezeigt werden?", PromptAnswer::Yes});
        const Verdict v = report(check(Tool::OpenCbm, QStringList{"x"}, QStringList{"[Fatal] no drive"}), "de");
        EXPECT_FALSE(v.failed);
        EXPECT_TRUE(v.showLog);
    }
    {
        // "Show log file" ticked: the log comes anyway, nothing asks for it.
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Log file will be displayed.", PromptAnswer::Ok, "Diskferry"});
        const Verdict v =
            report(check(Tool::OpenCbm, QStringList{"x"}, QStringList{"[Fatal] no drive"}), "us", Direction::Read, true);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].buttons, PromptButtons::Ok);
        EXPECT_FALSE(prompts.messages()[0].text.contains("Would you like to see log file?"));
        EXPECT_FALSE(v.failed);
    }
    {
        ScriptedPrompter prompts;   // nothing to say
        const Verdict v =
            report(check(Tool::Nibtools, nibreadLog("Parallel port transfer OK.", 35), std::nullopt), "us");
        EXPECT_FALSE(v.failed);
        EXPECT_FALSE(v.showLog);
    }
}

}   // namespace
