// Extracting files of both panes into PC files, end to end: the real scripts
// through the interpreter, the image tool, the drive tools on the virtual
// drive and the converters; the results read back by our own tape decoder,
// our own T64 reader and, where installed, cbmconvert.
#include "support/copyfixture.h"
#include "tapedecoder.h"
#include "model/cbmnames.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace df::test {
namespace {

using Bytes = conv::test::Bytes;

// Gives the tape and WAV helpers of conv::test the bytes in the form they take.
Bytes toBytes(const QByteArray& data) { return Bytes(data.begin(), data.end()); }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing result fails the comparison that
    // follows instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The file is truncated before writing, so old contents never show past the new end. A failed
    // open ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// From names the pane a command acts on: the image list (ListBox1) or the drive's list (ListBox2).
// As names the PC form of the saved file.
enum class From { Image, Floppy };
enum class As { Prg, Bin, Wav, T64 };

// A PRG that loads to $0801 with bytes that differ from place to place.
QByteArray program(int dataSize, int seed)
{
    // The first two bytes are the load address, low byte first, so 01 08 is $0801. The i/5 term
    // drifts the 7-step pattern so that no short run repeats. For example, program(3, 2) gives 01
    // 08 1A 21 28: 26, 33 and 40 for i = 0, 1 and 2.
    QByteArray prg("\x01\x08", 2);
    for (int i = 0; i < dataSize; ++i)
        prg += char((i * 7 + seed * 13 + i / 5) & 0xFF);
    return prg;
}

// Adds a drive disk of its own, a target folder and the save-dialog bookkeeping to the copy
// fixture's program folder, left image and virtual drive.
class ExtractE2E : public CopyE2E {
protected:
    void SetUp() override
    {
        CopyE2E::SetUp();
        // A fatal failure in the base set-up leaves the fixture unusable, so nothing more is built
        // on it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(targets.isValid());
        // The drive holds a disk of our own, with a name that has a blank.
        makeImage(QStringLiteral("vdrive/extract.d64"), driveFiles);
        insertDisk(QStringLiteral("extract.d64"));
        // The floppy commands select names in this pane, so the disk must be listed before any
        // test starts.
        ASSERT_TRUE(rightHas(QStringLiteral("my game")));
    }

    // Runs the command of `as` from `from` on the line `name`, answering the
    // save dialog with `target` (nothing: cancelled).
    void extract(From from, As as, const QString& name, const std::optional<QString>& target,
                 const std::vector<ExpectMessage>& then = {})
    {
        // The prompter lives only for this call. It expects the save dialog first and then the
        // given messages, in order.
        ScriptedPrompter prompts;
        prompts.expect(ExpectFile{target, FileDialogKind::Save});
        for (const ExpectMessage& message : then)
            prompts.expect(message);
        runCommand(from, as, name);
        // Each command must ask for exactly one target, even when it fails later.
        ASSERT_EQ(prompts.fileRequests().size(), 1u);
        // The first request is kept so tests can check the name and suffix the dialog proposed.
        // Each call replaces the messages left by the previous one.
        lastRequest = prompts.fileRequests().front();
        shown = prompts.messages();
    }
    void runCommand(From from, As as, const QString& name)
    {
        // The menu handlers act on the selected line, so the line is selected before the click.
        select(from == From::Image ? Form1->ListBox1 : Form1->ListBox2, {name});
        if (from == From::Image) {
            switch (as) {
            case As::Prg: Form1->Speichern1Click(); break;
            case As::Bin: Form1->ExtrahierealsBIN1Click(); break;
            case As::Wav: Form1->ExtrahierealsWAVTape1Click(); break;
            case As::T64: Form1->ExtrahierealPRGunter1Click(); break;
            }
        } else {
            switch (as) {
            case As::Prg: Form1->SpeichernalsPRGunter1Click(); break;
            case As::Bin: Form1->ExtrahierealsBINunter1Click(); break;
            // The floppy menu has no WAV command. FAIL() ends this helper and marks the test
            // failed.
            case As::Wav: FAIL() << "no WAV from the floppy"; break;
            case As::T64: Form1->ExtrahiereinT64unter1Click(); break;
            }
        }
    }
    QString target(const QString& name) const { return targets.path() + QLatin1Char('/') + name; }

    // The first file of a T64 as our own reader gives it back.
    QByteArray t64toprg(const QString& archive)
    {
        // t64toprg writes temp.prg into its working directory. A fresh scratch folder keeps an
        // older temp.prg from passing for this one.
        QTemporaryDir scratch;
        QProcess tool;
        tool.setWorkingDirectory(scratch.path());
        tool.start(tools.path(QStringLiteral("t64toprg")), {archive});
        // Bounded at 20 seconds. If the tool wrote nothing, the empty result fails the caller's
        // comparison.
        EXPECT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return readAll(scratch.path() + QStringLiteral("/temp.prg"));
    }
    // The files cbmconvert finds in a T64, by name; nothing when it is not installed.
    std::optional<std::map<QString, QByteArray>> cbmconvert(const QString& archive)
    {
        // cbmconvert is optional. Without it the caller skips these checks.
        if (QStandardPaths::findExecutable(QStringLiteral("cbmconvert")).isEmpty())
            return std::nullopt;
        QTemporaryDir scratch;
        QProcess tool;
        tool.setWorkingDirectory(scratch.path());
        tool.start(QStringLiteral("cbmconvert"), {QStringLiteral("-N"), QStringLiteral("-t"), archive});
        EXPECT_TRUE(tool.waitForFinished(20000));
        std::map<QString, QByteArray> files;
        // Every file the tool wrote, keyed by its name, so the caller can check both the count and
        // the contents.
        for (const QString& name : QDir(scratch.path()).entryList(QDir::Files))
            files[name] = readAll(scratch.path() + QLatin1Char('/') + name);
        return files;
    }
    // Working files an extraction must not leave in the tools folder.
    QStringList extractionLeftovers() const
    {
        // Adds the extraction's own working files and the extract folder to the base fixture's
        // list of leftovers.
        QStringList found = leftovers();
        for (const char* name : {"temp.bin", "temp.wav", "temp.t64", "status.tmp"})
            if (QFile::exists(tools.path(QString::fromLatin1(name))))
                found << QString::fromLatin1(name);
        if (QDir(tools.path(QStringLiteral("extract"))).exists())
            found << QStringLiteral("extract/");
        return found;
    }

    // Nine hundred data bytes after the two address bytes, 902 bytes in all.
    const QByteArray gameBytes = program(900, 1);
    // The drive disk's files: "my game" has a blank in its name, and "tiny" holds only three data
    // bytes.
    const std::map<QString, QByteArray> driveFiles{{"my game", gameBytes}, {"tiny", program(3, 2)}};
    QTemporaryDir targets;
    FileRequest lastRequest;
    std::vector<MessageRequest> shown;
};

// ---------------------------------------------------------------- every kind from both sources

struct KindCase {
    const char* title;
    From from;
    As as;
    const char* name;         // the listed name
    const char* typed;        // the name answered in the dialog
    const char* savedAs;      // the file that must then exist
    const char* extension;    // the dialog's default extension
    const char* entryName;    // T64 entry and tape name
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.title; }

class ExtractKinds : public ExtractE2E, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ExtractKinds, TheSavedFileHoldsTheProgramInItsForm)
{
    const KindCase& c = GetParam();
    // The expected PRG is read back from the left image for the image pane and taken from the
    // disk's definition for the floppy.
    const QByteArray prg = c.from == From::Image ? fileIn(QStringLiteral("left.d64"), QString::fromUtf8(c.name))
                                                 : driveFiles.at(QString::fromUtf8(c.name));
    // More than the two address bytes, so BIN and tape checks have data to compare.
    ASSERT_GT(prg.size(), 2);
    extract(c.from, c.as, QString::fromUtf8(c.name), target(QString::fromUtf8(c.typed)));
    // The streamed text is built only when the check fails, so front() runs only when a message
    // was shown.
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    // The dialog proposes the PC form of the CBM name. The "accepted as proposed" case shows "my
    // prog.v2" becoming "my_prog.v2".
    EXPECT_EQ(lastRequest.proposedName, names::pcFileName(QString::fromUtf8(c.name)));
    EXPECT_EQ(lastRequest.defaultSuffix, QString::fromUtf8(c.extension));
    // Busy is back to zero once the command has returned.
    EXPECT_EQ(Form1->Busy, 0);

    const QString saved = target(QString::fromUtf8(c.savedAs));
    ASSERT_TRUE(QFile::exists(saved)) << QDir(targets.path()).entryList(QDir::Files).join(' ').toStdString();
    const QByteArray result = readAll(saved);
    switch (c.as) {
    case As::Prg:
        EXPECT_EQ(result, prg);
        break;
    case As::Bin:
        // BIN is the PRG without its two-byte load address.
        EXPECT_EQ(result, prg.mid(2));
        break;
    case As::Wav: {
        // Checked as PCM (format 1), mono, at 44100 Hz.
        const conv::test::WavInfo wav = conv::test::readWav(toBytes(result));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100u);
        EXPECT_EQ(wav.dataSize, wav.samples.size());
        // RIFF pads an odd data chunk with one byte.
        EXPECT_EQ(std::size_t(result.size()), 44 + wav.samples.size() + wav.samples.size() % 2);
        const std::optional<conv::test::TapeLoad> load = conv::test::decodeTurboTape(wav);
        ASSERT_TRUE(load);
        EXPECT_TRUE(load->checksumMatches);
        // The tape's start is the PRG's little-endian load address, and its end is start plus data
        // length. A 900-byte body loaded at $0801 ends at $0B85.
        EXPECT_EQ(load->start, (quint8(prg[0]) | quint8(prg[1]) << 8));
        EXPECT_EQ(load->end, load->start + prg.size() - 2);
        EXPECT_EQ(load->data, toBytes(prg.mid(2)));
        const QByteArray tapeName(reinterpret_cast<const char*>(load->name.data()), int(load->name.size()));
        EXPECT_EQ(tapeName.trimmed().toLower(), QByteArray(c.entryName)) << "the tape carries the file's name";
        break;
    }
    case As::T64: {
        // Our own reader must give back the whole PRG, load address included.
        EXPECT_EQ(t64toprg(saved), prg);
        // The first directory entry's name field, blank-padded.
        EXPECT_EQ(result.mid(64 + 16, 16).trimmed().toLower(), QByteArray(c.entryName));
        if (const auto files = cbmconvert(saved)) {
            ASSERT_EQ(files->size(), 1u);
            EXPECT_EQ(files->begin()->second, prg);
            // cbmconvert's output name only has to begin with the entry name.
            EXPECT_TRUE(files->begin()->first.toLower().startsWith(QString::fromUtf8(c.entryName)))
                << files->begin()->first.toStdString();
        }
        break;
    }
    }
    // Checked after every form, so each command must remove its working files.
    EXPECT_EQ(extractionLeftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    BothPanes, ExtractKinds,
    ::testing::Values(
        KindCase{"image prg", From::Image, As::Prg, "first", "first.prg", "first.prg", "prg", "first"},
        KindCase{"image bin accepted as proposed", From::Image, As::Bin, "my prog.v2", "my_prog.v2", "my_prog.v2",
                 "bin", "my_prog.v2"},
        KindCase{"image bin without extension", From::Image, As::Bin, "third", "third", "third.bin", "bin", "third"},
        KindCase{"image wav without extension", From::Image, As::Wav, "first", "first", "first.wav", "wav", "first"},
        KindCase{"image wav keeps the name on tape", From::Image, As::Wav, "my prog.v2", "tape.wav", "tape.wav",
                 "wav", "my_prog.v2"},
        KindCase{"image t64 keeps the cbm name", From::Image, As::T64, "my prog.v2", "my_prog.t64", "my_prog.t64",
                 "t64", "my prog.v2"},
        KindCase{"floppy prg", From::Floppy, As::Prg, "my game", "my_game", "my_game.prg", "prg", "my_game"},
        KindCase{"floppy bin", From::Floppy, As::Bin, "tiny", "tiny", "tiny.bin", "bin", "tiny"},
        KindCase{"floppy t64, name with a blank", From::Floppy, As::T64, "my game", "my_game", "my_game.t64", "t64",
                 "my game"}),
    [](const auto& info) {
        // gtest parameter names allow only letters, digits and underscores. "image bin accepted as
        // proposed" becomes "image_bin_accepted_as_proposed".
        std::string name = info.param.title;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---------------------------------------------------------------- targets

TEST_F(ExtractE2E, CapitalsInTheFolderStayAndTheFileNameIsLowered)
{
    ASSERT_TRUE(QDir(targets.path()).mkpath(QStringLiteral("My Games")));
    extract(From::Image, As::Prg, QStringLiteral("first"), target(QStringLiteral("My Games/First.PRG")));
    EXPECT_TRUE(shown.empty());
    // The typed "First.PRG" is saved as "first.prg", while "My Games" keeps its capitals.
    EXPECT_EQ(QDir(target(QStringLiteral("My Games"))).entryList(QDir::Files), QStringList{"first.prg"});
    EXPECT_EQ(readAll(target(QStringLiteral("My Games/first.prg"))), fileIn("left.d64", "first"));
}

TEST_F(ExtractE2E, AnotherFileOfTheLowerCaseNameIsNotOverwritten)
{
    writeAll(target(QStringLiteral("first.prg")), "not asked about");
    extract(From::Image, As::Prg, QStringLiteral("first"), target(QStringLiteral("First.prg")));
    // When "first.prg" already exists, the typed "First.prg" is written as typed and the other
    // file stays untouched.
    EXPECT_EQ(readAll(target(QStringLiteral("first.prg"))), QByteArray("not asked about"));
    EXPECT_EQ(readAll(target(QStringLiteral("First.prg"))), fileIn("left.d64", "first"));
}

TEST_F(ExtractE2E, AnExistingTargetIsReplacedWhole)
{
    // Both panes, as PRG and as T64.
    const struct {
        From from;
        As as;
        const char* name;
    } cases[] = {{From::Image, As::Prg, "third"}, {From::Image, As::T64, "third"}, {From::Floppy, As::Prg, "tiny"},
                 {From::Floppy, As::T64, "tiny"}};
    for (const auto& c : cases) {
        const QString path = target(QStringLiteral("old.bin"));
        // Five thousand 'x' bytes are more than any result here, so a write that did not replace
        // the file whole would leave "xxxx" at its tail.
        writeAll(path, QByteArray(5000, 'x'));
        extract(c.from, c.as, QString::fromUtf8(c.name), path);
        const QByteArray saved = readAll(path);
        EXPECT_FALSE(saved.contains("xxxx")) << c.name;
        EXPECT_GT(saved.size(), 2) << c.name;
        // The target keeps its exact name, even "old.bin" for a T64, and no hidden or temporary
        // file is left beside it.
        EXPECT_EQ(QDir(targets.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.bin"})
            << "nothing beside it";
    }
}

TEST_F(ExtractE2E, ACancelledDialogRunsNothing)
{
    for (From from : {From::Image, From::Floppy}) {
        // Removed before each round, so the file's absence afterwards shows that no script was
        // written for the cancelled command.
        QFile::remove(tools.path(QStringLiteral("doit.bat")));
        extract(from, As::T64, QString::fromLatin1(from == From::Image ? "first" : "tiny"), std::nullopt);
        EXPECT_FALSE(QFile::exists(tools.path(QStringLiteral("doit.bat"))));
        EXPECT_TRUE(QDir(targets.path()).isEmpty());
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_TRUE(shown.empty());
    }
}

// ---------------------------------------------------------------- failures

TEST_F(ExtractE2E, AFailedImageReadSavesNothingAndKeepsTheTarget)
{
    // A line the image does not hold: the read fails.
    Form1->ListBox1->addItem(QStringLiteral("1    \"ghost\"            prg"));
    for (As as : {As::Prg, As::Bin, As::Wav, As::T64}) {
        const QString path = target(QStringLiteral("keep.me"));
        writeAll(path, "old contents");
        // The single default expectation stands for the error message the failed read must show.
        extract(From::Image, as, QStringLiteral("ghost"), path, {{}});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Unexpected error while creating file!"));
        // On failure the target keeps its earlier contents rather than being truncated.
        EXPECT_EQ(readAll(path), QByteArray("old contents")) << "not the empty template";
        EXPECT_EQ(extractionLeftovers(), QStringList{});
        EXPECT_EQ(Form1->Busy, 0);
    }
}

TEST_F(ExtractE2E, AFailedFloppyReadReportsThisRunsReasonAndIgnoresStaleFiles)
{
    // The list still shows "my game"; the drive now holds another disk.
    makeImage(QStringLiteral("vdrive/other.d64"), {{"other", program(10, 3)}});
    // Only the drive's disk changes. The list still offers "my game", so the read finds nothing.
    setDrive({{"disk", "other.d64"}});
    for (As as : {As::Prg, As::T64}) {
        // Left over from earlier: neither may pass for the file read now.
        writeAll(tools.path(QStringLiteral("stale.prg")), program(20, 4));
        writeAll(tools.path(QStringLiteral("temp.prg")), program(20, 5));
        // Cleared first, so "FILE NOT FOUND" must come from this run's status.
        Form1->StatusCBM->clear();
        const QString path = target(QStringLiteral("kept.out"));
        writeAll(path, "old contents");
        extract(From::Floppy, as, QStringLiteral("my game"), path, {{}});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("File read error!"));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Diskferry!"));
        EXPECT_TRUE(Form1->StatusCBM->text().contains(QStringLiteral("FILE NOT FOUND")))
            << Form1->StatusCBM->text().toStdString();
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        // These two were put there by the test, so they are removed before the leftover check,
        // which must find nothing else.
        QFile::remove(tools.path(QStringLiteral("stale.prg")));
        QFile::remove(tools.path(QStringLiteral("temp.prg")));
        EXPECT_EQ(extractionLeftovers(), QStringList{});
    }
}

TEST_F(ExtractE2E, AResultLeftByAnEarlierRunIsNeverTakenForThisRunsOne)
{
    // Files whose read or conversion fails, and what an earlier run that
    // ended before its clean-up left for each.
    putFile(QStringLiteral("left.d64"), QStringLiteral("one byte"), QByteArray("\x01", 1));
    putFile(QStringLiteral("left.d64"), QStringLiteral("past ffff"), QByteArray("\xf0\xff", 2) + QByteArray(32, 'x'));
    // Reopened so the left list shows the two files just added.
    Form1->openImage(tools.path(QStringLiteral("left.d64")));
    Form1->ListBox1->addItem(QStringLiteral("1    \"ghost\"            prg"));
    const struct {
        const char* title;
        From from;
        As as;
        const char* name;
        const char* stale;
        const char* message;
    } cases[] = {
        {"image prg not read", From::Image, As::Prg, "ghost", "extract/ghost.prg",
         "Unexpected error while creating file!"},
        {"image bin not converted", From::Image, As::Bin, "one byte", "temp.bin",
         "Unexpected error while creating file!"},
        {"image wav not converted", From::Image, As::Wav, "past ffff", "temp.wav",
         "Unexpected error while creating file!"},
        {"image t64 not converted", From::Image, As::T64, "past ffff", "temp.t64",
         "Unexpected error while creating file!"},
        {"floppy prg not read", From::Floppy, As::Prg, "my game", "my_game.prg", "File read error!"},
    };
    // The drive now holds another disk: "my game" cannot be read.
    makeImage(QStringLiteral("vdrive/other.d64"), {{"other", program(10, 3)}});
    setDrive({{"disk", "other.d64"}});
    const QByteArray stale = program(30, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Recreated each round, because one stale result lives inside the extract folder.
        QDir(tools.toolsFolder()).mkpath(QStringLiteral("extract"));
        writeAll(tools.path(QString::fromLatin1(c.stale)), stale);
        const QString path = target(QStringLiteral("kept.out"));
        writeAll(path, "old contents");
        extract(c.from, c.as, QString::fromUtf8(c.name), path, {{}});
        // EXPECT and a guarded index keep the remaining cases running when the message count is
        // wrong.
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() == 1)
            EXPECT_EQ(shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        EXPECT_EQ(extractionLeftovers(), QStringList{});
        EXPECT_EQ(Form1->Busy, 0);
    }
}

// ---------------------------------------------------------------- names

TEST_F(ExtractE2E, ACbmNameDecidesNoFileOfTheToolsFolder)
{
    // Both are read before the extractions so they can be compared afterwards, byte for byte.
    const QByteArray settings = readAll(tools.path(QStringLiteral("diskferry.ini")));
    const QByteArray imageTool = readAll(tools.path(QStringLiteral("c1541")));
    ASSERT_FALSE(settings.isEmpty());
    // The names of tools-folder files, a parent-directory name and an option-like name, each
    // stored in the left image.
    const QStringList tricky{"c1541", "diskferry.ini", "temp.d64", "..", "-x"};
    for (const QString& name : tricky)
        putFile(QStringLiteral("left.d64"), name, program(40, int(name.size())));
    Form1->openImage(tools.path(QStringLiteral("left.d64")));
    makeImage(QStringLiteral("vdrive/tricky.d64"), {{"c1541", program(30, 6)}, {"diskferry.ini", program(30, 7)}});
    insertDisk(QStringLiteral("tricky.d64"));
    for (const QString& name : tricky)
        for (As as : {As::T64, As::Wav}) {
            const QString path = target(QStringLiteral("out"));
            extract(From::Image, as, name, path);
            EXPECT_TRUE(shown.empty()) << name.toStdString();
            // The target "out" has no extension, so the form's suffix is appended.
            EXPECT_TRUE(QFile::exists(path + (as == As::T64 ? ".t64" : ".wav"))) << name.toStdString();
        }
    for (const QString& name : {QStringLiteral("c1541"), QStringLiteral("diskferry.ini")}) {
        extract(From::Floppy, As::T64, name, target(QStringLiteral("floppy.t64")));
        // Seeds 6 and 7 match the tricky disk's definitions, so each floppy name must yield its
        // own file.
        EXPECT_EQ(t64toprg(target(QStringLiteral("floppy.t64"))), program(30, name == "c1541" ? 6 : 7));
    }
    EXPECT_EQ(readAll(tools.path(QStringLiteral("diskferry.ini"))), settings);
    EXPECT_EQ(readAll(tools.path(QStringLiteral("c1541"))), imageTool);
    // The working image is still there and still holds data.
    EXPECT_FALSE(readAll(tools.path(QStringLiteral("temp.d64"))).isEmpty());
    EXPECT_EQ(extractionLeftovers(), QStringList{});
}

} // namespace
} // namespace df::test
