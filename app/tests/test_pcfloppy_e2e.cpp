// D81 images through the PC floppy drive end to end: the real script through
// the interpreter, the floppy utility and the simulated drive, in a temporary
// tools folder.
#include "operations/pcfloppy/driveroffer.h"
#include "operations/pcfloppy/pcfloppyjob.h"
#include "runner/scriptrunner.h"
#include "support/imagetool.h"
#include "support/pcfloppysettings.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace df;
using namespace df::pcfloppy;

namespace {

constexpr int kTestBoundMs = 60000;   // a failing wait ends the test instead of hanging it

// Records what the overlay would show.
class RecordingView final : public ProgressView {
public:
    void setBarMaximum(int maximum) override { this->maximum = maximum; }
    void setBarPosition(int position) override
    {
        if (positions.empty() || positions.back() != position)
            positions.push_back(position);
    }
    void setTimeLine(const QString& line) override { timeLine = line; }
    int maximum = 0;
    std::vector<int> positions;
    QString timeLine;
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PcFloppyE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        ASSERT_TRUE(test::writePcFloppySettings(tools));
        test::removePcFloppyDisk(tools);
        test::uninstallPcFloppyDriver(tools);
    }
    void TearDown() override
    {
        killAll(QStringLiteral("floptrack"));
        killAll(kMarkerProgram);
    }

    void setDrive(const std::map<QString, QString>& changes) { ASSERT_TRUE(test::writePcFloppySettings(tools, changes)); }

    // A D81 working copy with two files.
    QByteArray makeWorkingCopy(const QString& diskName = QStringLiteral("pc floppy"))
    {
        QFile::remove(tools.path("temp.d64"));
        EXPECT_FALSE(test::runImageTool(tools, {"-format", diskName + ",pf", "d81", tools.path("temp.d64")}));
        EXPECT_FALSE(test::writeIntoImage(tools, "temp.d64", "first", QByteArray(3000, 'a')));
        EXPECT_FALSE(test::writeIntoImage(tools, "temp.d64", "second", QByteArray(100, 'b')));
        return contents(tools.path("temp.d64"));
    }

    ReadRequest readRequest(floptrack::Drive drive = floptrack::Drive::A) const
    {
        return {tools.toolsFolder(), drive, ConsoleOptions{}, kTestBoundMs};
    }
    WriteRequest writeRequest(floptrack::WriteOptions options = {}, floptrack::Drive drive = floptrack::Drive::A) const
    {
        return {tools.toolsFolder(), drive, options, ConsoleOptions{}, kTestBoundMs};
    }

    // Nothing of a run is left in the tools folder.
    void expectNoRunFiles()
    {
        for (const char* name : {"DIR.TXT", "flag.tmp", "doit.bat", "abort.tmp", "temp.d81"})
            EXPECT_FALSE(QFile::exists(tools.path(name))) << name;
        EXPECT_TRUE(QDir(tools.toolsFolder()).entryList({"temp.d81.*"}, QDir::Files).isEmpty());
    }

    // A disk in the drive that holds `image` (written with formatting).
    void putOnDisk(const QByteArray& image)
    {
        RecordingView view;
        QFile::remove(tools.path("temp.d64"));
        QFile file(tools.path("temp.d64"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
        const Outcome outcome = writeDisk(writeRequest(), "us", view);
        ASSERT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
    }

    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    test::ToolsFolder tools;
};

TEST_F(PcFloppyE2E, WrittenImageReadsBackAsTheSameImage)
{
    const QByteArray image = makeWorkingCopy();
    RecordingView written;
    const QString folderBefore = currentFolder();
    Outcome outcome = writeDisk(writeRequest({true, true}), "us", written);
    ASSERT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
    EXPECT_EQ(currentFolder(), folderBefore);
    EXPECT_EQ(contents(tools.path("temp.d64")), image) << "the working copy is not changed by a write";
    EXPECT_EQ(written.maximum, 480) << "format, write and verify of 160 track sides";
    ASSERT_FALSE(written.positions.empty());
    EXPECT_EQ(written.positions.back(), 480);
    expectNoRunFiles();

    // Another image is loaded when the disk is read back.
    const QByteArray other = makeWorkingCopy(QStringLiteral("other"));
    ASSERT_NE(other, image);
    RecordingView read;
    outcome = readDisk(readRequest(), "us", read);
    ASSERT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
    EXPECT_EQ(contents(tools.path("temp.d64")), image);
    EXPECT_EQ(read.maximum, 160);
    ASSERT_FALSE(read.positions.empty());
    EXPECT_EQ(read.positions.back(), 160);
    EXPECT_TRUE(read.timeLine.startsWith("Estimated time: 00:00:51")) << read.timeLine.toStdString();
    EXPECT_EQ(currentFolder(), folderBefore);
    expectNoRunFiles();
}

TEST_F(PcFloppyE2E, WriteWithoutFormatNeedsAFormattedDisk)
{
    const QByteArray image = makeWorkingCopy();
    RecordingView view;
    // A blank disk cannot be written without formatting.
    Outcome outcome = writeDisk(writeRequest({false, false}), "us", view);
    EXPECT_EQ(outcome.result, Result::Failed);
    EXPECT_EQ(outcome.message,
              "Track 0, side 1 could not be written: the disk is not formatted. Write again with \"Format disk\" "
              "ticked.\n\r\n\r(floptrack: Write failed: No data available)");
    EXPECT_EQ(contents(tools.path("temp.d64")), image);
    expectNoRunFiles();

    putOnDisk(makeWorkingCopy(QStringLiteral("older")));   // the disk is formatted now
    {
        QFile::remove(tools.path("temp.d64"));
        QFile file(tools.path("temp.d64"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    outcome = writeDisk(writeRequest({false, true}), "us", view);
    ASSERT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
    EXPECT_EQ(view.maximum, 320) << "write and verify, no format";

    makeWorkingCopy(QStringLiteral("other"));
    outcome = readDisk(readRequest(), "us", view);
    ASSERT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
    EXPECT_EQ(contents(tools.path("temp.d64")), image);
}

TEST_F(PcFloppyE2E, FailedReadKeepsTheLoadedWorkingCopy)
{
    putOnDisk(makeWorkingCopy(QStringLiteral("on disk")));
    struct Case {
        const char* title;
        std::map<QString, QString> drive;
        const char* language;
        const char* message;
        const char* toolWords;   // the utility's own words below the message, if any
    } const cases[] = {
        {"driver missing", {{"driver", "missing"}}, "us", "trackio.sys is not installed, see: ", ""},
        {"driver of another version", {{"driver_version", "2.0.0.0"}}, "us",
         "The installed trackio.sys is not compatible with this utility.", ""},
        {"no disk", {{"disk", "none"}}, "us", "There is no disk in drive A:. Insert the disk and try again.",
         "(floptrack: Read failed: No medium found)"},
        {"drive B: does not exist", {{"drive", "B"}}, "us",
         "Floppy drive A: cannot be opened: this PC has no drive A:, or you may not use it.",
         "(floptrack: Failed to open floppy: "},
        {"a bad sector", {{"bad_sector", "39/0/3"}}, "de",
         "Spur 39, Seite 0 konnte nicht gelesen werden: die Diskette ist nicht formatiert, keine DD-Diskette "
         "(720 KB) oder beschädigt.",
         "(floptrack: Read failed: Input/output error)"},
        {"an unformatted disk", {{"disk", "blank.img"}}, "us",
         "Track 0, side 1 could not be read: the disk is not formatted, is not a DD disk (720 KB), or is damaged.",
         "(floptrack: Read failed: No data available)"},
        {"a failed seek", {{"seek_error", "40"}}, "us", "The drive's head could not reach track 40.",
         "(floptrack: Seek failed: "},
        // the utility says "Image created successfully." and leaves half an image
        {"a short image", {{"short_image", "409600"}}, "us", "The floppy utility left no complete D81 image.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray loaded = makeWorkingCopy(QStringLiteral("loaded"));
        setDrive(c.drive);
        RecordingView view;
        const Outcome outcome = readDisk(readRequest(), c.language, view);
        EXPECT_EQ(outcome.result, Result::Failed);
        EXPECT_TRUE(outcome.message.startsWith(QString::fromUtf8(c.message))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.toolWords))) << outcome.message.toStdString();
        EXPECT_EQ(contents(tools.path("temp.d64")), loaded);
        expectNoRunFiles();

        test::ScriptedPrompter prompts;
        prompts.expect(test::ExpectMessage{c.message, PromptAnswer::Ok, "Error!"});
        reportRead(outcome);
    }
}

TEST_F(PcFloppyE2E, FailedWriteSaysWhyAndKeepsTheWorkingCopy)
{
    struct Case {
        const char* title;
        std::map<QString, QString> drive;
        floptrack::WriteOptions options;
        bool d64Instead;
        const char* message;
    } const cases[] = {
        {"write protection", {{"write_protect", "yes"}}, {true, false}, false,
         "The disk in drive A: is write-protected. Slide its write-protect tab to close the hole, then try again."
         "\n\r\n\r(floptrack: Format failed: Read-only file system)"},
        {"write protection, no format", {{"write_protect", "yes"}}, {false, false}, false,
         "The disk in drive A: is write-protected."},
        {"a bad sector found by the verify", {{"bad_sector", "2/1/4"}}, {true, true}, false,
         "CRC-check failed! You must use DD floppy discs (720kb)."},
        {"not a D81", {}, {true, false}, true, "Image file is wrong size (should be 819200 bytes)"},
        {"no disk", {{"disk", ""}}, {true, false}, false,
         "There is no disk in drive A:. Insert the disk and try again.\n\r\n\r(floptrack: Format failed: No medium "
         "found)"},
        {"driver missing", {{"driver", "missing"}}, {true, false}, false, "trackio.sys is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QByteArray loaded = makeWorkingCopy();
        if (c.d64Instead) {
            QFile::remove(tools.path("temp.d64"));
            ASSERT_FALSE(test::runImageTool(tools, {"-format", "small,sm", "d64", tools.path("temp.d64")}));
            loaded = contents(tools.path("temp.d64"));
        }
        setDrive(c.drive);
        RecordingView view;
        const Outcome outcome = writeDisk(writeRequest(c.options), "us", view);
        EXPECT_EQ(outcome.result, Result::Failed);
        EXPECT_TRUE(outcome.message.startsWith(c.message)) << outcome.message.toStdString();
        EXPECT_EQ(contents(tools.path("temp.d64")), loaded);
        expectNoRunFiles();

        test::ScriptedPrompter prompts;
        prompts.expect(test::ExpectMessage{c.message, PromptAnswer::Ok, "Error!"});
        reportWrite("us", outcome);
    }
}

TEST_F(PcFloppyE2E, SuccessfulWriteIsAnnouncedInTheInterfaceLanguage)
{
    test::ScriptedPrompter prompts;
    prompts.expect(test::ExpectMessage{"Imageübertragung erfolgreich abgeschlossen.", PromptAnswer::Ok});
    reportWrite("de", Outcome{Result::Succeeded, {}});
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].icon, PromptIcon::Information);
}

TEST_F(PcFloppyE2E, AbortedReadEndsTheUtilityAndKeepsTheWorkingCopy)
{
    putOnDisk(makeWorkingCopy(QStringLiteral("on disk")));
    const QByteArray loaded = makeWorkingCopy(QStringLiteral("loaded"));
    setDrive({{"time_factor", "1"}});   // as slow as a real drive: the abort comes first
    int messages = 0;
    ScopedRunnerHooks abortSoon{{[](int ms) { QThread::msleep(std::min(ms, 25)); },
                                 [&] {
                                     if (++messages == 30)
                                         requestAbort();
                                 },
                                 {}}};
    RecordingView view;
    const Outcome outcome = readDisk(readRequest(), "us", view);
    EXPECT_EQ(outcome.result, Result::Aborted);
    EXPECT_EQ(findProcess(QStringLiteral("floptrack")), 0);
    EXPECT_EQ(contents(tools.path("temp.d64")), loaded);
    expectNoRunFiles();
}

TEST_F(PcFloppyE2E, MissingDriverIsOfferedAndTheInstallerMakesItAnswer)
{
    setDrive({{"driver", "auto"}});
    EXPECT_FALSE(driverAnswers(tools.toolsFolder()));

    {
        test::ScriptedPrompter prompts;
        prompts.expect(test::ExpectMessage{"Do you want to install \"trackio.sys\" now?", PromptAnswer::No, "trackio"});
        offerDriverInstall("us");
    }
    EXPECT_FALSE(driverAnswers(tools.toolsFolder())) << "No installs nothing";

    {
        test::ScriptedPrompter prompts;
        prompts.expect(test::ExpectMessage{"Soll \"trackio.sys\" jetzt installiert werden?", PromptAnswer::Yes,
                                           "trackio"});
        // The installer's outcome, and what to do next, in a message of its own.
        prompts.expect(test::ExpectMessage{"Der Diskettentreiber \"trackio\" ist installiert. Bitte erneut [OK] "
                                           "drücken, um fortzufahren.\n\r\n\r",
                                           PromptAnswer::Ok, "trackio"});
        offerDriverInstall("de");
        ASSERT_EQ(prompts.messages().size(), 2u);
        EXPECT_TRUE(prompts.messages()[1].text.contains("The driver is installed.")) << "the installer's own words";
        EXPECT_EQ(prompts.messages()[1].icon, PromptIcon::Information);
    }
    ASSERT_TRUE(driverAnswers(tools.toolsFolder())) << "the driver kit's installer did not install the driver";

    const QByteArray image = makeWorkingCopy();
    RecordingView view;
    const Outcome outcome = writeDisk(writeRequest(), "us", view);
    EXPECT_EQ(outcome.result, Result::Succeeded) << outcome.message.toStdString();
}

TEST_F(PcFloppyE2E, DriverInstallOutcomesSayWhatToDoNext)
{
    struct Case {
        const char* title;
        std::map<QString, QString> drive;
        bool shipDriver;
        const char* headline;
        const char* installerWords;
    } const cases[] = {
        {"restart needed", {{"driver", "auto"}, {"restart_needed", "yes"}}, true,
         "The floppy driver \"trackio\" is installed, but it takes effect only after a restart. Restart the "
         "computer, then try again.",
         "Restart the computer so the change takes effect."},
        {"driver file not shipped", {{"driver", "auto"}}, false,
         "The floppy driver \"trackio\" could not be installed. The installer says:", "The driver file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        setDrive(c.drive);
        if (!c.shipDriver)
            QFile::remove(tools.path("pcfdd/trackio.sys"));
        test::ScriptedPrompter prompts;
        prompts.expect(test::ExpectMessage{"Do you want to install", PromptAnswer::Yes, "trackio"});
        prompts.expect(test::ExpectMessage{c.headline, PromptAnswer::Ok, "trackio"});
        offerDriverInstall("us");
        ASSERT_EQ(prompts.messages().size(), 2u);
        EXPECT_TRUE(prompts.messages()[1].text.contains(c.installerWords)) << prompts.messages()[1].text.toStdString();
        EXPECT_EQ(prompts.messages()[1].icon, PromptIcon::Warning);
    }
}

} // namespace
