// Imports end to end: PC files through the real scripts, the converters, the
// image tool and the drive tool on the virtual drive, in a temporary program
// folder. The bytes that arrive are compared with what each kind must make
// of its source.
#include "support/copyfixture.h"

#include "tools/converters/t64directory.h"

#include "ui/windows/tformsubbyte.h"

#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace df;
using test::CopyE2E;
using test::ExpectFile;
using test::ExpectMessage;
using test::ScriptedPrompter;

// Builds a 16-bit value low byte first, as C64 addresses are stored; 0x0801 gives the bytes 01 08.
QByteArray le16(int value) { return QByteArray(1, char(value & 0xff)) + QByteArray(1, char((value >> 8) & 0xff)); }
// Joins two 16-bit halves, low half first; 100000 (0x186A0) gives A0 86 01 00.
QByteArray le32(qint64 value) { return le16(int(value & 0xffff)) + le16(int((value >> 16) & 0xffff)); }

// One file of a T64 archive: its PRG (load address first) and the end
// address its directory entry claims (0: the right one).
struct TapeFile {
    QByteArray name;
    QByteArray prg;
    // When nonzero, it replaces the end address computed from the PRG's length in the directory
    // entry.
    int claimedEnd = 0;
};

// A T64 archive as tools commonly write it: 64-byte header, 32-byte
// directory entries, then the data of each file without its load address.
QByteArray t64Archive(const std::vector<TapeFile>& files, int entries = 0)
{
    // The slot count is never below the number of files; the extra slots are written as zero bytes
    // after the used entries.
    entries = std::max<int>(entries, int(files.size()));
    QByteArray archive = QByteArray("C64 tape image file").leftJustified(32, '\0');
    // Header bytes 32 to 39: version 0x0101, directory slots, used entries and a zero word; the
    // 24-byte tape name that follows completes the 64-byte header.
    archive += le16(0x0101) + le16(entries) + le16(int(files.size())) + le16(0);
    archive += QByteArray("TEST TAPE").leftJustified(24, ' ');
    // Data starts after every directory slot, used or not; with 30 slots the first file's data
    // sits at 64 + 960 = 1024.
    qint64 offset = 64 + 32 * entries;
    QByteArray data;
    for (const TapeFile& file : files) {
        // The load address is read little endian from the PRG's first two bytes; kProgram gives
        // 0x0801.
        const int start = quint8(file.prg[0]) | (quint8(file.prg[1]) << 8);
        // The end is start plus the data length without the load address; kProgram gives 0x0801 +
        // 700 = 0x0ABD.
        const int end = file.claimedEnd ? file.claimedEnd : start + int(file.prg.size()) - 2;
        // Entry layout: used flag 1, file type 0x82, start, end, a zero word, the data offset at
        // entry byte 8, four zero bytes, then the name padded with blanks to 16.
        archive += QByteArray(1, '\x01') + QByteArray(1, '\x82') + le16(start) + le16(end) + le16(0) + le32(offset) +
                   le32(0) + file.name.leftJustified(16, ' ');
        // Only the data is stored, so the offset advances by the PRG size minus its two
        // load-address bytes.
        offset += file.prg.size() - 2;
        data += file.prg.mid(2);
    }
    // Unused slots are all zero, so their first byte marks them as free.
    archive += QByteArray(32 * (entries - int(files.size())), '\0');
    return archive + data;
}

// An archive whose only entry points past its end.
QByteArray t64PointingOutside(const QByteArray& prg)
{
    QByteArray archive = t64Archive({{"X", prg}});
    // Overwrites the offset field of the first entry (entry byte 8) with a value far past the
    // archive's end.
    archive.replace(64 + 8, 4, le32(100000));
    return archive;
}

// 0x0801 load address followed by 700 data bytes; kSecond loads at 0xC000 with 300 data bytes.
const QByteArray kProgram = QByteArray("\x01\x08", 2) + QByteArray(700, '\x42');
const QByteArray kSecond = QByteArray("\x00\xc0", 2) + QByteArray(300, '\x17');
// 776 bytes take 4 blocks; the duration estimate says 3.
const QByteArray kFourBlocks = QByteArray("\x01\x08", 2) + QByteArray(774, '\x24');

class ImportE2E : public CopyE2E {
protected:
    // Writes a PC file outside the program folder and returns its path.
    QString pcFile(const QString& name, const QByteArray& bytes)
    {
        // The source folder is a temporary directory apart from the program folder, so each import
        // reads from outside it.
        const QString path = source.path() + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The virtual drive's disk image, read relative to the program folder.
    QByteArray diskBytes() const { return bytesOf("vdrive/disk.d64"); }

    // Answers the cut-header dialog with `text` as soon as it shows.
    void answerCutHeader(const QString& text)
    {
        // The import call does not return while the dialog is open, so the answer must come from a
        // timer running inside the dialog's event loop; it polls every 5 ms.
        auto* timer = new QTimer(Form1);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
            if (!FormSubByte->isVisible())
                return;
            // Stopping and deleting the timer makes it answer only one dialog, not one opened
            // later in the same test.
            timer->stop();
            timer->deleteLater();
            FormSubByte->Edit1->setText(text);
            FormSubByte->Button1->click();
        });
        timer->start(5);
    }

    // Runs the command of `kind` for the destination.
    void import(const char* kind, bool toFloppy)
    {
        // The slot name is built from kind and destination, e.g. "PRG" to the floppy gives
        // ImportPRGCBMClick and to the image ImportPRGD64Click.
        const QString slot = QStringLiteral("Import%1%2Click").arg(kind, toFloppy ? "CBM" : "D64");
        // invokeMethod is false when no such slot exists; the ASSERT leaves only this helper, so
        // the caller's later checks still run.
        ASSERT_TRUE(QMetaObject::invokeMethod(Form1, slot.toLatin1().constData()));
    }

    QTemporaryDir source;
};

struct KindCase {
    const char* what;
    const char* kind;
    const char* file;
    QByteArray source;
    const char* cut;       // typed into the cut-header dialog (ROM)
    QByteArray expected;   // what must arrive
    const char* asked = "";   // a question answered Yes before the import
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.what; }

// Each case is paired with the destination flag: true for the floppy, false for the image.
class ImportKinds : public ImportE2E, public ::testing::WithParamInterface<std::tuple<KindCase, bool>> {};

TEST_P(ImportKinds, TheConvertedBytesArrive)
{
    const auto& [c, toFloppy] = GetParam();
    // The name expected on the disk is the lower-cased base name up to the last dot, e.g.
    // "Game.prg" gives "game".
    const QString name = QFileInfo(c.file).completeBaseName().toLower();
    const QString path = pcFile(c.file, c.source);
    // The floppy side uses ListBox2 and BlockFree2, the image side ListBox1 and BlockFree.
    QListWidget* list = toFloppy ? Form1->ListBox2 : Form1->ListBox1;
    QLineEdit* blockFree = toFloppy ? Form1->BlockFree2 : Form1->BlockFree;
    const int freeBefore = freeCount(blockFree);
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        // The question is expected only for cases that give one, i.e. when asked is not the empty
        // string.
        if (*c.asked)
            script.expect(ExpectMessage{QString::fromUtf8(c.asked), PromptAnswer::Yes, {}});
        // The timer is armed before the import so that it is already polling when the dialog
        // opens.
        if (*c.cut)
            answerCutHeader(QString::fromLatin1(c.cut));
        import(c.kind, toFloppy);
    }
    // Floppy imports are read back from the virtual drive's disk, image imports from the working
    // copy temp.d64.
    EXPECT_EQ(fileIn(toFloppy ? "vdrive/disk.d64" : "temp.d64", name), c.expected);
    EXPECT_TRUE(listHas(list, name));
    EXPECT_LT(freeCount(blockFree), freeBefore) << "a file takes at least one block";
    // The quick update ("Auto refresh off") shows what a new listing shows:
    // the file's real blocks in its line and in the free count.
    ASSERT_TRUE(Form1->item(toFloppy ? "AutomUpdateaus2" : "AutomUpdateaus1")->isChecked());
    // The listing and free count after the quick update are kept so a full reread can be compared
    // with them.
    const QStringList quickLines = lines(list);
    const QString quickFree = blockFree->text();
    if (toFloppy) {
        // A full reread of the floppy directory; the image branch rereads the working image
        // instead.
        Form1->cbmDIRClick();
    } else {
        Form1->Aktualisieren1Click();
    }
    EXPECT_EQ(lines(list), quickLines);
    EXPECT_EQ(blockFree->text(), quickFree);
    EXPECT_EQ(Form1->Busy, 0);
    // Whatever kind the import used, the extract kind must be back to "prg" afterwards.
    EXPECT_EQ(Form1->ExtractKind, "prg");
    // Only an import into the image marks the image as modified; the floppy is written directly.
    EXPECT_EQ(Form1->ImageModified, toFloppy ? kNein : kJa);
    // Canonical paths are compared so that symbolic links or relative forms do not make equal
    // folders differ.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(tools.programFolder()).canonicalFilePath());
    // Working files of every kind must be gone after the import, whichever kind ran.
    for (const char* leftover : {"temp.prg", "temp.rom", "temp.bin", "temp.t64", "doit.bat", "aus.txt"})
        EXPECT_FALSE(QFile::exists(tools.path(leftover))) << leftover;
    EXPECT_FALSE(QDir(tools.path("transit")).exists());
}

// Eight cases times two destinations give sixteen tests; "rom cut 5" drops the 3 header bytes plus
// kProgram's load address, so the first two data bytes become the load address, and "bin" gains
// the 01 08 load address in front.
INSTANTIATE_TEST_SUITE_P(
    Imports, ImportKinds,
    ::testing::Combine(
        ::testing::Values(
            KindCase{"prg", "PRG", "Game.prg", kProgram, "", kProgram},
            KindCase{"prg the estimate puts a block short", "PRG", "four.prg", kFourBlocks, "", kFourBlocks},
            KindCase{"rom default cut", "ROM", "kernal.rom", QByteArray("\xaa\xbb", 2) + kProgram, "2", kProgram},
            KindCase{"rom cut 5", "ROM", "basic.rom", QByteArray("HDR") + kProgram, "5", kProgram.mid(2)},
            KindCase{"bin", "BIN", "raw.bin", QByteArray(1000, '\x66'), "", QByteArray("\x01\x08", 2) + QByteArray(1000, '\x66')},
            KindCase{"t64 one file", "T64", "tape.t64", t64Archive({{"PROGRAM", kProgram}}), "", kProgram},
            KindCase{"t64 first of several", "T64", "two.t64", t64Archive({{"ONE", kProgram}, {"TWO", kSecond}}, 30), "",
                     kProgram, "only the first, \"one\", is imported.\n\rLeft out: \"two\""},
            KindCase{"t64 wrong end address", "T64", "badend.t64", t64Archive({{"X", kProgram, 0xc3c6}}), "", kProgram}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<KindCase, bool>>& info) {
        // The label plus destination becomes the test name, e.g. "rom cut 5" to the floppy gives
        // rom_cut_5_floppy.
        std::string name = std::string(std::get<0>(info.param).what) + (std::get<1>(info.param) ? "_floppy" : "_image");
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes one.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Failures: each is told, nothing arrives, no old result is taken for new.
struct FailureCase {
    const char* what;
    const char* kind;
    const char* file;
    QByteArray source;
    const char* message;
    bool toFloppy;
    // Drive settings passed to setDrive before the import; most cases leave the drive as it is.
    std::map<QString, QString> drive;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class ImportFailure : public ImportE2E, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailure, IsToldAndWritesNothing)
{
    const FailureCase& c = GetParam();
    setDrive(c.drive);
    // An old result lying in the tools folder must not be written instead.
    QFile stale(tools.path("temp.prg"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray("\x01\x08stale", 7));
    stale.close();
    const QString path = pcFile(c.file, c.source);
    // Both listings and both disk images are captured so that any change on either side is seen.
    const QStringList leftBefore = lines(Form1->ListBox1), rightBefore = lines(Form1->ListBox2);
    const QByteArray imageBefore = bytesOf("temp.d64"), diskBefore = diskBytes();
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        script.expect(ExpectMessage{QString::fromUtf8(c.message), PromptAnswer::Ok, {}});
        import(c.kind, c.toFloppy);
    }
    EXPECT_EQ(lines(Form1->ListBox1), leftBefore);
    EXPECT_EQ(lines(Form1->ListBox2), rightBefore);
    EXPECT_EQ(bytesOf("temp.d64"), imageBefore);
    EXPECT_EQ(diskBytes(), diskBefore);
    EXPECT_EQ(Form1->Busy, 0);
    // A failure must not leave the image marked as modified.
    EXPECT_NE(Form1->ImageModified, kJa);
}

// left(80) cuts the archive inside its first directory entry (bytes 64 to 95); "empty t64" has 30
// slots and no used entry.
INSTANTIATE_TEST_SUITE_P(
    Imports, ImportFailure,
    ::testing::Values(
        FailureCase{"t64 cut in its directory into the image", "T64", "cut.t64", t64Archive({{"X", kProgram}}).left(80),
                    "Error while transferring file!", false, {}},
        FailureCase{"t64 cut in its directory to the floppy", "T64", "cut.t64", t64Archive({{"X", kProgram}}).left(80),
                    "Error while transferring file!", true, {}},
        FailureCase{"t64 entry outside the file", "T64", "outside.t64", t64PointingOutside(kProgram),
                    "Error while transferring file!", false, {}},
        FailureCase{"empty t64", "T64", "empty.t64", t64Archive({}, 30), "Error while transferring file!", false, {}},
        FailureCase{"write protected", "PRG", "new.prg", kProgram, "Error while transferring file!", true,
                    {{"write_protect", "yes"}}},
        FailureCase{"existing name in other letters", "PRG", "First.prg", kProgram, "File name already exists!",
                    false, {}},
        FailureCase{"existing name on the floppy", "PRG", "HELLO.prg", kProgram, "File name already exists!", true, {}},
        FailureCase{"name too long", "PRG", "a name far too long.prg", kProgram, "longer than 16 characters", false, {}},
        FailureCase{"pattern in the name", "PRG", "ga*.prg", kProgram, "cannot hold", true, {}},
        FailureCase{"quote in the name", "BIN", "say \"hi\".bin", kProgram, "cannot hold", false, {}}),
    test::CaseName{});

// Files whose base names equal the working image, the image tool and the batch file must arrive as
// ordinary disk files on both sides.
TEST_F(ImportE2E, NamesOfToolsAndWorkingFilesOnlyNameTheImportedFile)
{
    // The tool's bytes are kept to show the import did not overwrite it with the file of the same
    // name.
    const QByteArray imageTool = bytesOf("c1541");
    ASSERT_FALSE(imageTool.isEmpty());
    for (const char* file : {"temp.d64.prg", "c1541.prg", "doit.bat.prg"}) {
        const QString path = pcFile(file, kProgram);
        for (bool toFloppy : {false, true}) {
            ScriptedPrompter script;
            script.expect(ExpectFile{path});
            import("PRG", toFloppy);
        }
    }
    EXPECT_EQ(bytesOf("c1541"), imageTool);
    for (const char* name : {"temp.d64", "c1541", "doit.bat"}) {
        EXPECT_EQ(fileIn("temp.d64", name), kProgram) << name;
        EXPECT_EQ(fileIn("vdrive/disk.d64", name), kProgram) << name;
    }
    // "first" is still read from temp.d64, so the working image was not replaced by the imported
    // file called temp.d64.
    EXPECT_EQ(fileIn("temp.d64", "first"), leftFiles.at("first")) << "the working copy is still the image";
}

TEST_F(ImportE2E, AT64OfSeveralFilesNamesTheLeftOutOnesAndNoImportsNothing)
{
    const QString path = pcFile("three.t64", t64Archive({{"ONE", kProgram}, {"TWO", kSecond}, {"MY GAME", kSecond}}));
    for (bool toFloppy : {false, true}) {
        const QByteArray image = bytesOf("temp.d64"), disk = diskBytes();
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        // Names are shown lower case as imported; the question is answered No.
        script.expect(ExpectMessage{"The archive three.t64 holds 3 files; only the first, \"one\", is imported.\n\r"
                                    "Left out: \"two\", \"my game\"\n\rImport \"one\"?",
                                    PromptAnswer::No, "Diskferry!"});
        import("T64", toFloppy);
        // Only the question is shown: answering No brings no error message.
        EXPECT_EQ(script.messages().size(), 1u);
        EXPECT_FALSE(leftHas("three"));
        EXPECT_FALSE(rightHas("three"));
        EXPECT_EQ(bytesOf("temp.d64"), image);
        EXPECT_EQ(diskBytes(), disk);
        EXPECT_EQ(Form1->Busy, 0);
    }
}

TEST(T64Directory, NamesEveryUsedEntryInDirectoryOrder)
{
    // Four slots with two used ones.
    QByteArray archive = t64Archive({{"ONE", kProgram}, {"Two", kSecond}}, 4);
    // "Two" becomes "tWO": its case is swapped when read as PETSCII.
    EXPECT_EQ(converters::t64EntryNames(archive), (QStringList{"one", "tWO"})) << "ASCII lower case is shifted PETSCII";
    // A free slot between two files, a shifted letter and a shifted blank.
    archive[64 + 32] = 0;
    // Frees the second slot and marks the third as used, so a free slot lies between two files;
    // the padding bytes of the third name are dropped from the result.
    archive[64 + 64] = 1;
    archive.replace(64 + 64 + 16, 16, QByteArray("\xc1\xa0" "B", 3).leftJustified(16, '\xa0'));
    EXPECT_EQ(converters::t64EntryNames(archive), (QStringList{"one", "A{a0}b"}));
    EXPECT_TRUE(converters::t64EntryNames(QByteArray("no archive")).isEmpty());
    // With a single entry nothing is left out, so there is no text.
    EXPECT_TRUE(converters::leftOutEntriesText("a.t64", {"one"}, "us").isEmpty());
    const QStringList many{"a", "b", "c", "d"};
    // With a limit of 2 names after the imported first one, "d" is only counted.
    EXPECT_TRUE(converters::leftOutEntriesText("a.t64", many, "us", 2).contains("Left out: \"b\", \"c\" and 1 more"));
    EXPECT_TRUE(converters::leftOutEntriesText("a.t64", many, "de").startsWith("Das Archiv a.t64 enthält 4 Dateien"));
}

TEST_F(ImportE2E, UnreadableSourceIsTold)
{
    ScriptedPrompter script;
    // gone.prg is never written, so the chosen file cannot be read.
    script.expect(ExpectFile{source.path() + "/gone.prg"});
    script.expect(ExpectMessage{"cannot be read", PromptAnswer::Ok, {}});
    import("PRG", false);
    EXPECT_FALSE(leftHas("gone"));
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImportE2E, CancelledCutHeaderImportsNothingAndLeavesThePrgKind)
{
    const QString path = pcFile("x.rom", kProgram);
    auto* timer = new QTimer(Form1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (!FormSubByte->isVisible())
            return;
        timer->stop();
        // The dialog opens with a cut of 2, the load address of a ROM image.
        EXPECT_EQ(FormSubByte->Edit1->text(), "2");
        // Below 1 the spin control snaps back to 1.
        FormSubByte->UpDown1->setValue(0);
        EXPECT_EQ(FormSubByte->Edit1->text(), "1");
        // Button2 cancels the dialog, so nothing is imported.
        FormSubByte->Button2->click();
    });
    timer->start(5);
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        import("ROM", false);
    }
    EXPECT_FALSE(leftHas("x"));
    // Cancelling must still restore the prg kind.
    EXPECT_EQ(Form1->ExtractKind, "prg");
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImportE2E, CutHeaderDialogSpeaksTheInterfaceLanguage)
{
    Form1->Language = "de";
    const QString path = pcFile("de.rom", kProgram);
    QString question, cancel;
    auto* timer = new QTimer(Form1);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        if (!FormSubByte->isVisible())
            return;
        timer->stop();
        question = FormSubByte->StaticText1->text();
        cancel = FormSubByte->Button2->text();
        FormSubByte->Button2->click();
    });
    timer->start(5);
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        import("ROM", false);
    }
    // The texts are compared exactly, spacing included.
    EXPECT_EQ(question, "Wieviel  Byte`s  sollen gekappt werden?");
    EXPECT_EQ(cancel, "Abbruch");
    EXPECT_EQ(FormSubByte->windowTitle(), " Importieren und Header kappen");
}

TEST_F(ImportE2E, CutThatLeavesNoLoadAddressIsRefusedInTheDialog)
{
    // Larger than the file, the whole file, or all but one byte of it.
    for (const char* cut : {"5", "4", "3"}) {
        // "abcd" holds 4 bytes; keeping at least two for a load address allows cuts of 1 or 2
        // only, which the refusal message states.
        const QString path = pcFile("small.rom", QByteArray("abcd"));
        answerCutHeader(QString::fromLatin1(cut));
        auto* cancel = new QTimer(Form1);
        // After the refusal the dialog stays open with the rejected text; this second timer then
        // cancels it.
        QObject::connect(cancel, &QTimer::timeout, cancel, [cancel, cut] {
            if (FormSubByte->isVisible() && FormSubByte->Edit1->text() == QString::fromLatin1(cut)) {
                cancel->stop();
                cancel->deleteLater();
                FormSubByte->Button2->click();
            }
        });
        cancel->start(5);
        {
            ScriptedPrompter script;
            script.expect(ExpectFile{path});
            script.expect(ExpectMessage{"whole number from 1 to 2", PromptAnswer::Ok, {}});
            import("ROM", false);
        }
        EXPECT_FALSE(leftHas("small")) << cut;
    }
}

TEST_F(ImportE2E, RomTooShortToKeepALoadAddressIsRefusedBeforeTheCut)
{
    // Two bytes leave no load address after even the smallest cut of 1, so the import refuses
    // before opening the dialog.
    const QString path = pcFile("tiny.rom", QByteArray("ab"));
    const QByteArray image = bytesOf("temp.d64");
    {
        ScriptedPrompter script;
        script.expect(ExpectFile{path});
        script.expect(ExpectMessage{"only 2 bytes", PromptAnswer::Ok, {}});
        import("ROM", false);
    }
    EXPECT_FALSE(FormSubByte->isVisible());
    EXPECT_FALSE(leftHas("tiny"));
    EXPECT_EQ(bytesOf("temp.d64"), image);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(ImportE2E, OpenDialogFiltersByKindAndFollowsTheLastFolder)
{
    const QString path = pcFile("one.bin", QByteArray(10, 'x'));
    ScriptedPrompter script;
    // The T64 request is answered with no file; the BIN request then gets the real path.
    script.expect(ExpectFile{std::nullopt});
    script.expect(ExpectFile{path});
    import("T64", false);
    import("BIN", false);
    ASSERT_EQ(script.fileRequests().size(), 2u);
    EXPECT_TRUE(script.fileRequests()[0].filter.contains("*.t64"));
    EXPECT_TRUE(script.fileRequests()[1].filter.contains("*.bin"));
    // The folder of the chosen file becomes the folder the next open dialog starts in.
    EXPECT_EQ(Form1->InitialImageFolder, source.path());
    EXPECT_TRUE(leftHas("one"));
}

} // namespace
