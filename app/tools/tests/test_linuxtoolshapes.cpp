// The drive tools as Linux installs them print and name things otherwise than
// the virtual drive's tools as first built. Each case here is one of those
// differences: read both ways, and the command lines the Linux tools need.
#include "tools/copies/filecopy.h"
#include "tools/converters/converters.h"
#include "tools/converters/extractlines.h"
#include "tools/drivetools/dialect.h"
#include "tools/drivetools/toolchoice.h"
#include "tools/handover/handover.h"
#include "tools/nibtools/niblog.h"
#include "tools/nibtools/niboptions.h"
#include "tools/nibtools/nibtools.h"
#include "tools/opencbm/d64copylog.h"
#include "tools/opencbm/doscommands.h"
#include "tools/opencbm/drivedetection.h"
#include "tools/opencbm/floppylisting.h"
#include "tools/opencbm/formatting.h"
#include "tools/opencbm/linuxsetup.h"
#include "tools/opencbm/opencbm.h"
#include "model/cbmnames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace df;
using drivetools::Dialect;
using drivetools::ScopedDialect;

// ---------------------------------------------------------------- d64copy

TEST(LinuxShapes, D64copyWarningsAreNoFailures)
{
    struct Case {
        const char* title;
        QStringList errors;
        QStringList failures;
    } const cases[] = {
        {"classic clean run: one empty line", {""}, {}},
        {"new D64 image", {"[Warning] growing image file to 683 blocks"}, {}},
        {"new 40-track image", {"[Warning] growing image file to 768 blocks"}, {}},
        {"new D71 image", {"[Warning] growing image file to 1366 blocks"}, {}},
        {"other harmless notes",
         {"[Warning] non-standard number or tracks: 40", "[Warning] image contains error information",
          "[Warning] resetting end track to 35", "[Info] something"},
         {}},
        {"a fatal line after the warning",
         {"[Warning] growing image file to 683 blocks", "[Fatal] could not identify device"},
         {"[Fatal] could not identify device"}},
        {"read errors of the Linux tool",
         {"[Warning] read error: 14/03: 5", "[Warning] giving up..."},
         {"[Warning] read error: 14/03: 5", "[Warning] giving up..."}},
        {"read errors of the virtual drive", {"[Warning] track 20: 21, READ ERROR,20,00"},
         {"[Warning] track 20: 21, READ ERROR,20,00"}},
        {"a 1570 refused for both sides", {"[Fatal] .d71 transfer requires a 1571 drive"},
         {"[Fatal] .d71 transfer requires a 1571 drive"}},
        {"an unknown text", {"d64copy: cannot open driver"}, {"d64copy: cannot open driver"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opencbm::d64copyFailures(c.errors), c.failures) << c.title;
}

TEST(LinuxShapes, D64copyProgressFramesGiveTheirLastOne)
{
    const QStringList log{"\r 1: *....................     0%     1/683\r 1: *********************     3%    21/683\r"
                          " 1: *********************                  ",
                          "\r 2: *....................     3%    22/683\r 2: **...................     3%    23/683",
                          "42 blocks copied.", "  1: *********************"};
    const QStringList expected{" 1: *********************                  ",
                               " 2: **...................     3%    23/683", "42 blocks copied.",
                               "  1: *********************"};
    EXPECT_EQ(opencbm::withoutProgressFrames(log), expected);
}

// ---------------------------------------------------------------- cbmcopy

TEST(LinuxShapes, ReadFileNamesOfBothTools)
{
    struct Case {
        const char* name;
        const char* linuxFile;   // the file the Linux cbmcopy leaves
    } const cases[] = {
        {"my file", "my file.prg"}, {"a*b", "a*b.prg"},   {"what?", "what?.prg"},
        {"x:y", "x:y.prg"},         {"a/b", "a_b.prg"},    {"say \"hi\"", "say _hi_.prg"},
        {"[x]", "{x}.prg"},         {"-opt", "-opt.prg"},
    };
    const ScopedDialect linuxShape(Dialect::Linux);
    for (const Case& c : cases) {
        const QStringList names = filecopy::receivedFileNames(QString::fromUtf8(c.name));
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.linuxFile))) << c.name << ": " << names.join('|').toStdString();
        // the virtual drive's own naming stays first
        EXPECT_EQ(names.first(), names::pcFileName(QString::fromUtf8(c.name)) + ".prg") << c.name;
    }
}

TEST(LinuxShapes, ReadFailureReasonIsTheFatalLine)
{
    // The Linux cbmcopy: the fatal line is the third only by chance; a
    // warning follows it.
    const QStringList linuxNotFound{"[Info] reading hello -> hello.prg", "[Info] identified a 1540 or 1541 drive",
                                    "[Fatal] could not open file for reading: 62, FILE NOT FOUND,00,00",
                                    "[Warning] error reading HELLO"};
    EXPECT_EQ(filecopy::readFailureReason(linuxNotFound), "could not open file for reading: 62, FILE NOT FOUND,00,00");
    const QStringList fatalFirst{"[Fatal] no drive at device 9"};
    EXPECT_EQ(filecopy::readFailureReason(fatalFirst), "no drive at device 9");
}

TEST(LinuxShapes, FloppyWriteReportsOfTheLinuxTool)
{
    const QStringList ok{"[Info] writing transit/my_file -> my file,p,w", "[Info] identified a 1540 or 1541 drive",
                         "[Info] 00, OK,00,00"};
    const QStringList exists{"[Info] writing transit/hello -> hello,p,w", "[Info] identified a 1540 or 1541 drive",
                             "[Fatal] could not open file for writing: 63, FILE EXISTS,00,00"};
    EXPECT_EQ(filecopy::judgeFloppyWrite(ok).outcome, filecopy::WriteOutcome::Written);
    EXPECT_EQ(filecopy::judgeFloppyWrite(exists).outcome, filecopy::WriteOutcome::NameExists);
}

struct LineCase {
    const char* title;
    std::function<QString()> line;
    const char* classic;
    const char* linuxShape;
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, ClassicAndLinux)
{
    const LineCase& c = GetParam();
    {
        const ScopedDialect classic(Dialect::Classic);
        EXPECT_EQ(c.line(), QString::fromUtf8(c.classic));
    }
    {
        const ScopedDialect linuxShape(Dialect::Linux);
        EXPECT_EQ(c.line(), QString::fromUtf8(c.linuxShape));
    }
}

const QString kSerial2 = QStringLiteral("--transfer=serial2");

const LineCase kLineCases[] = {
    {"read a name with a blank", [] { return filecopy::readFromFloppyLine("my file", kSerial2, " 8"); },
     R"(cbmcopy -r --transfer=serial2  8 "my file" 2> error.tmp)",
     R"(cbmcopy -r --transfer=serial2  8 -- "my file" 2> error.tmp)"},
    {"read a name starting with -", [] { return filecopy::readFromFloppyLine("-x", kSerial2, " 8"); },
     R"(cbmcopy -r --transfer=serial2  8 "-x" 2> error.tmp)",
     R"(cbmcopy -r --transfer=serial2  8 -- "-x" 2> error.tmp)"},
    {"read [\\]^ as the tool converts them", [] { return filecopy::readFromFloppyLine("a[b]", kSerial2, " 8"); },
     R"(cbmcopy -r --transfer=serial2  8 "a[b]" 2> error.tmp)",
     R"(cbmcopy -r --transfer=serial2  8 -- "a{b}" 2> error.tmp)"},
    {"extract reads alike", [] { return extractlines::readFromFloppyLine("-x", kSerial2, " 8"); },
     R"(cbmcopy -r --transfer=serial2  8 "-x" 2> error.tmp)",
     R"(cbmcopy -r --transfer=serial2  8 -- "-x" 2> error.tmp)"},
    {"write names the file with -o", [] { return filecopy::writeToFloppyLine("transit/game.prg", kSerial2, " 8"); },
     "cbmcopy -w --transfer=serial2  8 transit/game.prg",
     R"(cbmcopy -w --transfer=serial2  8 -o "game.prg" -- "transit/game.prg")"},
    {"write of a name with _", [] { return filecopy::writeToFloppyLine("transit/my_file", kSerial2, " 8"); },
     "cbmcopy -w --transfer=serial2  8 transit/my_file",
     R"(cbmcopy -w --transfer=serial2  8 -o "my file" -- "transit/my_file")"},
    {"import write", [] { return converters::writeToFloppyLines("-game", kSerial2, " 8").value(1); },
     R"(cbmcopy -w --transfer=serial2  8 "transit/-game" 2> aus.txt)",
     R"(cbmcopy -w --transfer=serial2  8 -o "-game" -- "transit/-game" 2> aus.txt)"},
    {"hand-over write-back", [] { return handover::writeBackToFloppyLine("df-edit-1", kSerial2, " 8"); },
     "cbmcopy -w --transfer=serial2  8 handover/df-edit-1 2> aus.txt",
     R"(cbmcopy -w --transfer=serial2  8 -o "df-edit-1" -- "handover/df-edit-1" 2> aus.txt)"},
    {"scratch a shifted name", [] { return opencbm::scratch(" 8", "Ab"); },
     "cbmctrl command  8 S0:\"\xC3\x81" "B\"", R"(cbmctrl command -e 8 "S0:%C1B")"},
    {"scratch a name with %", [] { return opencbm::scratch(" 8", "50%"); }, R"(cbmctrl command  8 S0:"50%")",
     R"(cbmctrl command -e 8 "S0:50%%")"},
    {"rename", [] { return opencbm::rename(" 8", "new", "Old"); }, "cbmctrl command  8 R0:\"NEW\"=\"\xC3\x8FLD\"",
     R"(cbmctrl command -e 8 "R0:NEW=%CFLD")"},
    {"detect asks the program's devices only", [] { return opencbm::detect(); }, "cbmctrl detect",
     "cbmctrl detect 8 11"},
    {"format ends the options", [] {
         opencbm::FormatChoices c;
         c.name = "-disk";
         c.id = "ab";
         return opencbm::formatLine(c, " 8", true);
     },
     R"(cbmforng  8 "-disk",ab > temp.log 2> guckstdu.txt)",
     R"(cbmforng --status --  8 "-disk",ab > temp.log 2> guckstdu.txt)"},
    {"a blank ID is the drive's 00", [] {
         opencbm::FormatChoices c;
         c.name = "disk";
         return opencbm::formatLine(c, " 8", true);
     },
     R"(cbmforng  8 "disk", > temp.log 2> guckstdu.txt)", R"(cbmforng --status --  8 "disk",00 > temp.log 2> guckstdu.txt)"},
    {"nibread into a file whose log is its own", [] { return nibtools::nibread(" -D8", "temp.nib"); },
     "nibread -D8 temp.nib", "nibread -D8 nibread.nib"},
    {"nibconv from it", [] { return nibtools::nibconv("temp.nib", "temp.g64"); }, "nibconv temp.nib temp.g64",
     "nibconv nibread.nib temp.g64"},
};

INSTANTIATE_TEST_SUITE_P(LinuxShapes, CommandLines, ::testing::ValuesIn(kLineCases));

TEST(LinuxShapes, TheNameTheDiskGets)
{
    const ScopedDialect linuxShape(Dialect::Linux);
    EXPECT_EQ(filecopy::floppyNameOfWrittenFile("my_file"), "my file");
    EXPECT_EQ(filecopy::floppyNameOfWrittenFile("game.prg"), "game.prg");
    EXPECT_EQ(filecopy::floppyNameOfWrittenFile("a_very_long_name_indeed"), "a very long name");
    // What the DOS would read inside "NAME,P,W": a drive, a type, a mode, a pattern.
    const std::pair<const char*, const char*> dosSyntax[] = {
        {"a,s", "a s"}, {"0:game", "0 game"}, {"new=old", "new old"}, {"gam*", "gam "}, {"g?me", "g me"},
        {"x,p,r:*=?_", "x p r     "},
    };
    for (const auto& [given, written] : dosSyntax) {
        EXPECT_EQ(filecopy::floppyNameOfWrittenFile(given), written) << given;
        EXPECT_EQ(filecopy::writeToFloppyLine(QStringLiteral("transit/") + given, kSerial2, " 8"),
                  QStringLiteral("cbmcopy -w --transfer=serial2  8 -o \"%1\" -- \"transit/%2\"").arg(written, given))
            << given;
    }
    const ScopedDialect classic(Dialect::Classic);
    EXPECT_EQ(filecopy::floppyNameOfWrittenFile("my_file"), "my_file");
    EXPECT_EQ(filecopy::floppyNameOfWrittenFile("a,s"), "a,s");
}

// ---------------------------------------------------------------- nibtools

// nibread's log as the Linux build prints it (the first line dropped).
const QStringList kLinuxNoCable{"(C) (author line)", "(project address line)", "Built Nov 30 2024 11:06:59",
                                "* Use Device 8", "", "Drive Version: 73, CBM DOS V2.6 1541,00,00",
                                "Drive type: 1541", "Bumping...", "Initializing",
                                "Starting custom drive code...Started!", "Failed port transfer test. Check cabling."};
const QStringList kLinuxRefused{"(C) (author line)", "(project address line)", "Built Nov 30 2024 11:06:59",
                                "* Use Device 8", "usage: nibread [options] <filename>", "",
                                " -@x: Use OpenCBM device 'x' (xa1541, xum1541:0, xum1541:1, etc.)",
                                " -D[n]: Use drive #[n]"};
const QStringList kLinuxWriteFailed{"(C) (author line)", "(project address line)", "Built Nov 30 2024 11:06:59",
                                    "* Use Device 8", "", "Reading D64 file...", "Using device #8",
                                    "Drive Version: 99 DRIVER ERROR,01,00\r",
                                    "Driver error.  Non-existent device or other problem...",
                                    "Floppy drive initialization failed"};

TEST(LinuxShapes, NibtoolsFailuresOfTheLinuxBuild)
{
    struct Case {
        const char* title;
        QStringList log;
        bool refused, noCable, driveFailed;
    } const cases[] = {
        {"no cable", kLinuxNoCable, false, true, false},
        {"usage", kLinuxRefused, true, false, false},
        {"nibwrite could not start", kLinuxWriteFailed, false, false, true},
    };
    for (const Case& c : cases) {
        const nibtools::LogVerdict v = nibtools::judgeLog(c.log);
        EXPECT_EQ(v.refused, c.refused) << c.title;
        EXPECT_EQ(v.noCable, c.noCable) << c.title;
        EXPECT_EQ(!v.driveFailures.isEmpty(), c.driveFailed) << c.title;
    }
}

TEST(LinuxShapes, NibtoolsOptionLetters)
{
    using nibtools::Mode;
    using nibtools::Options;
    struct Case {
        const char* title;
        Mode mode;
        std::function<void(Options&)> change;
        const char* classic;
        const char* linuxShape;
    } const cases[] = {
        {"read skew: nibread has none", Mode::Read, [](Options& o) { o.skew = 5; }, " -D8 -s5", " -D8"},
        {"write skew is -T", Mode::Write, [](Options& o) { o.skew = 5; }, " -D8 -s5", " -D8 -T5"},
        {"read track alignment: -t would test the port", Mode::Read, [](Options& o) { o.trackAlignment = true; },
         " -D8 -t", " -D8"},
        {"write track alignment stays -t", Mode::Write, [](Options& o) { o.trackAlignment = true; }, " -D8 -t",
         " -D8 -t"},
        {"interactive -I would wait for a key after every disk", Mode::Read,
         [](Options& o) { o.interactive = true; }, " -D8 -i", " -D8"},
        {"interactive with every other read box", Mode::Read,
         [](Options& o) {
             o.interactive = o.defaultDensities = o.halfTracks = o.readingKiller = true;
         },
         " -D8 -i -d -h -k", " -D8 -d -h -k"},
        {"track matching is -V", Mode::Read, [](Options& o) { o.trackMatching = true; }, " -D8 -m", " -D8 -V"},
        {"40 tracks is an end track", Mode::Read, [](Options& o) { o.limitTo40 = true; }, " -D8 -l", " -D8 -E40"},
    };
    for (const Case& c : cases) {
        Options o;
        c.change(o);
        EXPECT_EQ(nibtools::optionString(" 8", c.mode, o, Dialect::Classic), c.classic) << c.title;
        EXPECT_EQ(nibtools::optionString(" 8", c.mode, o, Dialect::Linux), c.linuxShape) << c.title;
    }
}

// ---------------------------------------------------------------- cbmforng

QStringList attemptTable(bool retryPasses)
{
    QStringList log{"Track|Retry|sctrs|slctd|| GAP |modulo |modulo|tail| Verify  | RPM  |",
                    "     |     |     | GAP ||adjst|complmt| dvsr |GAP |         |      |",
                    "-----+-----+-----+-----++-----+-------+------+----+---------+------+"};
    const auto row = [](int track, int retry, const char* verify) {
        return QStringLiteral(" %1 | %2 |  21 |$08.0||$00.0| $00.0 | $00.0|$010|%3|300.00|")
            .arg(track, 3)
            .arg(retry ? QString("%1").arg(retry, 3) : QString("   "))
            .arg(QString::fromLatin1(verify), 9);
    };
    for (int t = 1; t <= 35; ++t) {
        if (t == 5) {
            log << row(5, 0, "vrfy fail") << row(5, 1, retryPasses ? "   OK    " : "vrfy fail");
            continue;
        }
        log << row(t, 0, "   OK    ");
    }
    log << "" << "  *) Note: The fractional parts of all the GAP based numbers shown here"
        << "           (sedecimal values) are given due to nybble based calculations.";
    return log;
}

TEST(LinuxShapes, FormatTableLastAttemptCounts)
{
    EXPECT_EQ(attemptTable(true)[6].mid(54, 2), "OK");   // the result column is the classic one
    EXPECT_FALSE(opencbm::formatLogFailed(attemptTable(true), 35));
    EXPECT_TRUE(opencbm::formatLogFailed(attemptTable(false), 35));
    EXPECT_TRUE(opencbm::formatLogFailed(attemptTable(true), 40));   // tracks 36-40 missing
    QStringList noVerify = attemptTable(true);
    for (QString& line : noVerify)
        line.replace("   OK    ", "   ./.   ");
    EXPECT_FALSE(opencbm::formatLogFailed(noVerify, 35));
}

// ---------------------------------------------------------------- cbmctrl

TEST(LinuxShapes, DetectionLinesOfTheLinuxTool)
{
    struct Case {
        const char* line;
        const char* type;
        bool is1581, parallel;
    } const cases[] = {
        {" 8: 1540 or 1541 ", "1540 or 1541 ", false, false},
        {" 8: 1581 ", "1581 ", true, false},
        {" 8: 1541-II (XP1541)", "1541-II (XP1541)", false, true},
    };
    for (const Case& c : cases) {
        const auto drive = parseDetectOutput({c.line});
        ASSERT_TRUE(drive) << c.line;
        EXPECT_EQ(drive->number, " 8");
        EXPECT_EQ(drive->type, c.type);
        EXPECT_EQ(isDrive1581(drive->type), c.is1581) << c.line;
        EXPECT_EQ(reportsParallelCable(drive->type), c.parallel) << c.line;
    }
}

TEST(LinuxShapes, DirectoryOfTheLinuxTool)
{
    const QStringList linuxShape{"0 .\"test disk       \" ab 2a", "1    \"hello\"            prg  ",
                            "664 blocks free.             ", "00, ok,00,00"};
    const FloppyListing listing = parseFloppyListing(linuxShape);
    EXPECT_EQ(listing.kind, FloppyListing::Kind::Directory);
    EXPECT_EQ(listing.diskName, "0 \"test disk       \" ab 2a");
    EXPECT_EQ(listing.blocksFree, "664 blocks free.");
    EXPECT_EQ(listing.lines, QStringList{"1    \"hello\"            prg"});
    // lower-case status words of the Linux tool
    EXPECT_TRUE(opencbm::renameSucceeded("00, ok,00,00"));
    EXPECT_TRUE(opencbm::scratchSucceeded("01, files scratched,01,00"));
}

// ---------------------------------------------------------------- which tools run

TEST(DriveToolChoice, KeptBesideTheSettingsAndPutInForce)
{
    QTemporaryDir tools;
    ASSERT_FALSE(drivetools::readToolChoice(tools.path())) << "the first start has no choice yet";
    ASSERT_TRUE(drivetools::writeToolChoice(tools.path(), {true, "/opt/cbm/bin"}));
    const auto read = drivetools::readToolChoice(tools.path());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->installed);
    EXPECT_EQ(read->folder, "/opt/cbm/bin");
    EXPECT_FALSE(QFile::exists(tools.path() + "/diskferry.ini")) << "the settings file is not touched";

    // The virtual drive's shapes decide the dialect until the installed tools are chosen.
    QFile ini(tools.path() + "/vdrive/drive.ini");
    QDir(tools.path()).mkpath("vdrive");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("model = 1541\nshapes = linux\n");
    ini.close();
    drivetools::applyToolChoice(tools.path(), {false, {}});
    EXPECT_EQ(drivetools::dialect(), Dialect::Linux);
    EXPECT_TRUE(qEnvironmentVariableIsEmpty(drivetools::kToolsVariable));
    EXPECT_EQ(drivetools::toolsInUseText({false, {}}, "us"), "  - virtual drive (Linux tool shapes)");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("shapes = classic\n");
    ini.close();
    EXPECT_EQ(drivetools::dialect(), Dialect::Classic);
    EXPECT_EQ(drivetools::toolsInUseText({false, {}}, "us"), "");

    drivetools::applyToolChoice(tools.path(), {true, {}});
    EXPECT_EQ(drivetools::dialect(), Dialect::Linux);
    EXPECT_EQ(qEnvironmentVariable(drivetools::kToolsVariable), "PATH");
    drivetools::applyToolChoice(tools.path(), {true, "/opt/cbm/bin"});
    EXPECT_EQ(qEnvironmentVariable(drivetools::kToolsVariable), "/opt/cbm/bin");
    EXPECT_EQ(drivetools::toolsInUseText({true, {}}, "us"), "  - drive tools installed on this system");
    drivetools::applyToolChoice({}, {false, {}});
}

TEST(DriveToolChoice, BusCheckTellsAClosedCableFromAnEmptyBus)
{
    EXPECT_EQ(opencbm::busCheck(), "cbmctrl detect 8 11");
    EXPECT_TRUE(opencbm::busUnreachable({"cbm_driver_open_ex: cannot open driver"}));
    EXPECT_TRUE(opencbm::busUnreachable({"error: no xum1541 device found"}));
    EXPECT_FALSE(opencbm::busUnreachable({}));   // the bus opened; no drive is switched on
    // The XUM1541 plugin without its udev rule, and the library without a plugin.
    EXPECT_TRUE(opencbm::busUnreachable({"error: Cannot open USB device: LIBUSB_ERROR_ACCESS"}));
    EXPECT_TRUE(opencbm::busUnreachable({"An error occurred opening OpenCBM, aborting..."}));
}

// Linux has no driver installer: Info shows the plugin the library's
// configuration names and what opening the cable found.
TEST(LinuxSetup, ConfiguredPluginAndDetectedCable)
{
    const QString generated = ";\n; This is a GENERATED FILE! - DO NOT EDIT!\n;\n\n[plugins]\ndefault=xum1541\n\n"
                              "[xa1541]\nlocation=/usr/lib/opencbm/plugin/libopencbm-xa1541.so\n\n"
                              "[xum1541]  # the ZoomFloppy\nlocation = /usr/lib/opencbm/plugin/libopencbm-xum1541.so\n";
    EXPECT_EQ(opencbm::pluginOf(generated).plugin, "xum1541");
    EXPECT_EQ(opencbm::pluginOf(generated).location, "/usr/lib/opencbm/plugin/libopencbm-xum1541.so");
    EXPECT_EQ(opencbm::pluginOf("[xum1541]\nlocation=x\n").plugin, "");
    EXPECT_EQ(opencbm::pluginOf("[plugins]\n#default=xa1541\n").plugin, "");

    EXPECT_EQ(opencbm::parallelCableOf(" 8: 1541-II (XP1541)"), "XP1541");
    EXPECT_EQ(opencbm::parallelCableOf(" 8: 1541-II (XP1541 - ok)"), "XP1541");
    EXPECT_EQ(opencbm::parallelCableOf(" 8: 1540 or 1541 "), "");

    qputenv("OPENCBM_HOME", "/opt/opencbm");
    EXPECT_EQ(opencbm::configurationFile(), "/opt/opencbm/etc/opencbm.conf");
    qunsetenv("OPENCBM_HOME");
    EXPECT_EQ(opencbm::configurationFile(), "/etc/opencbm.conf");

    struct Case {
        const char* title;
        std::optional<QString> configuration;
        QStringList detect, errors;
        QStringList report;
    } const cases[] = {
        {"a drive on the XUM1541", generated, {" 8: 1540 or 1541 "}, {},
         {"OpenCBM configuration: /etc/opencbm.conf",
          "Plugin: xum1541 (/usr/lib/opencbm/plugin/libopencbm-xum1541.so)",
          "Cable: opened through the plugin xum1541", "Drives on the bus (devices 8-11):", " 8: 1540 or 1541 "}},
        {"a parallel cable", QString("[plugins]\ndefault=xa1541\n"), {" 8: 1541-II (XP1541)"}, {},
         {"OpenCBM configuration: /etc/opencbm.conf", "Plugin: xa1541",
          "Cable: opened through the plugin xa1541, with an XP1541 parallel cable",
          "Drives on the bus (devices 8-11):", " 8: 1541-II (XP1541)"}},
        {"no drive switched on", generated, {}, {},
         {"OpenCBM configuration: /etc/opencbm.conf",
          "Plugin: xum1541 (/usr/lib/opencbm/plugin/libopencbm-xum1541.so)",
          "Drives on the bus (devices 8-11): none answers - is the drive switched on?"}},
        {"not set up", std::nullopt, {}, {"An error occurred opening OpenCBM, aborting..."},
         {"OpenCBM configuration: /etc/opencbm.conf - not found (OpenCBM is not set up)", "",
          "The cable could not be opened:", "  An error occurred opening OpenCBM, aborting...",
          "Please check: the plugin in the configuration file, the udev rule of the XUM1541 (and that you belong "
          "to its group), or the kernel module of a parallel cable."}},
        {"no plugin named", QString("[plugins]\n"), {}, {"error: no xum1541 device found"},
         {"OpenCBM configuration: /etc/opencbm.conf", "Plugin: none named (\"default=\" in [plugins])", "",
          "The cable could not be opened:", "  error: no xum1541 device found",
          "Please check: the plugin in the configuration file, the udev rule of the XUM1541 (and that you belong "
          "to its group), or the kernel module of a parallel cable."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opencbm::linuxSetupReport("/etc/opencbm.conf", c.configuration, c.detect, c.errors, "us"), c.report)
            << c.title;
    EXPECT_EQ(opencbm::linuxSetupReport("/etc/opencbm.conf", std::nullopt, {}, {"x"}, "de").value(2),
              "Das Kabel konnte nicht geöffnet werden:");
}

}   // namespace

// The stand-ins an installed program puts on the PATH are not drive tools
// installed on this system: the first start offers none for them.
TEST(DriveToolChoice, OwnStandInsOnThePathAreNoInstalledTools)
{
    QTemporaryDir own, installed;
    ASSERT_TRUE(own.isValid() && installed.isValid());
    const auto tool = [](const QString& folder) {
        QFile file(QDir(folder).filePath(QStringLiteral("cbmctrl")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return file.fileName();
    };
    tool(own.path());
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("DISKFERRY_STANDINS", QFile::encodeName(own.path()));
    qputenv("PATH", QFile::encodeName(own.path()));
    EXPECT_TRUE(df::drivetools::installedTool(QStringLiteral("cbmctrl"), {}).isEmpty());
    const QString real = tool(installed.path());
    qputenv("PATH", QFile::encodeName(own.path() + ':' + installed.path()));
    EXPECT_EQ(df::drivetools::installedTool(QStringLiteral("cbmctrl"), {}), real);
    qunsetenv("DISKFERRY_STANDINS");
    qputenv("PATH", savedPath);
}
