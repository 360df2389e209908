// Which files a copy between image and floppy takes, end to end: file types,
// files the drive cannot deliver, and names that are hard on scripts and file
// systems.
#include "support/copyfixture.h"

#include "ui/mainwindow/tform1.h"

namespace {

using namespace df;
using test::CopyE2E;
using test::ExpectMessage;
using test::ScriptedPrompter;

// Puts `line`'s type into upper case, as some listings print it.
void upperCaseType(QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains('"' + name + '"'))
            list->item(i)->setText(list->item(i)->text().chopped(3) + list->item(i)->text().right(3).toUpper());
}

// ------------------------------------------------------------ file types

struct TypeCase {
    const char* what;
    const char* language;
    bool toFloppy;
    const char* name;
    bool upperCase;        // the line's type shown as "PRG" / "SEQ"
    const char* message;   // empty: the copy goes ahead
    const char* caption;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }

class FileType : public CopyE2E, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileType, OnlyPrgFilesAreCopiedWhateverTheCase)
{
    const TypeCase& c = GetParam();
    Form1->Language = QString::fromLatin1(c.language);
    if (c.toFloppy) {
        putFile("left.d64", "notes,s", QByteArray(40, 'n'));
        Form1->openImage(tools.path("left.d64"));
    }
    if (c.upperCase)
        upperCaseType(c.toFloppy ? Form1->ListBox1 : Form1->ListBox2, QString::fromLatin1(c.name));
    const QStringList leftBefore = lines(Form1->ListBox1), rightBefore = lines(Form1->ListBox2);
    {
        ScriptedPrompter script;
        if (*c.message)
            script.expect(ExpectMessage{QString::fromUtf8(c.message), PromptAnswer::Ok, QString::fromUtf8(c.caption)});
        copy(c.toFloppy, {QString::fromLatin1(c.name)}, false);
    }
    const QString destination = c.toFloppy ? QStringLiteral("vdrive/disk.d64") : QStringLiteral("temp.d64");
    const bool copied = !fileIn(destination, QString::fromLatin1(c.name)).isEmpty();
    EXPECT_EQ(copied, !*c.message);
    EXPECT_EQ((c.toFloppy ? lines(Form1->ListBox2) : lines(Form1->ListBox1)).size(),
              (c.toFloppy ? rightBefore : leftBefore).size() + (copied ? 1 : 0));
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(leftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, FileType,
    ::testing::Values(
        TypeCase{"seq to floppy", "us", true, "notes", false, "Only files of type PRG can be handled!", "Diskferry"},
        TypeCase{"seq to floppy german", "de", true, "notes", false, "Es können nur Dateien vom Typ PRG kopiert werden!",
                 "´Diskferry"},
        TypeCase{"seq to image", "us", false, "readme", false, "Only files of type PRG can be handled!", "Diskferry"},
        TypeCase{"seq to image german", "de", false, "readme", true, "Es können nur Dateien vom Typ PRG kopiert werden!",
                 "Diskferry"},
        TypeCase{"upper case prg to floppy", "us", true, "third", true, "", ""},
        TypeCase{"upper case prg to image", "us", false, "hello", true, "", ""}),
    test::CaseName{});

// ------------------------------------------------------------ files the drive cannot deliver

struct ReadFailureCase {
    const char* what;
    std::map<QString, QString> drive;   // changed after the floppy was listed
    const char* status;                 // what the status line shows
    const char* linuxStatus;            // the same with the Linux cbmcopy: its "[Fatal]" text
};
void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.what; }

class ReadFailure : public CopyE2E, public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(ReadFailure, IsReportedWithTheDrivesReason)
{
    const ReadFailureCase& c = GetParam();
    makeImage("vdrive/other.d64", {{"other", QByteArray(10, 'o')}});
    setDrive(c.drive);
    // A file an earlier run left under the very name the read would give.
    QFile stale(tools.path("hello.prg"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("\x01\x08stale");
    stale.close();
    const QStringList leftBefore = lines(Form1->ListBox1);
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("File read error!"), PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        copy(false, {"hello"}, true);
    }
    EXPECT_EQ(Form1->StatusCBM->text(), test::byShapes(c.status, c.linuxStatus));
    EXPECT_EQ(lines(Form1->ListBox1), leftBefore);
    EXPECT_TRUE(fileIn("temp.d64", "hello").isEmpty());
    EXPECT_NE(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->BatchTransfer, 0);
    EXPECT_EQ(leftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ReadFailure,
    ::testing::Values(ReadFailureCase{"not on the disk", {{"disk", "other.d64"}}, "62, FILE NOT FOUND,00,00",
                                      "could not open file for reading: 62, FILE NOT FOUND,00,00"},
                      ReadFailureCase{"read error", {{"read_errors", "1-17, 19-35"}}, "21, READ ERROR,17,00",
                                      "could not open file for reading: 21, READ ERROR,17,00"},
                      ReadFailureCase{"no disk", {{"disk", "none"}}, "74, DRIVE NOT READY,00,00",
                                      "could not open file for reading: 74, DRIVE NOT READY,00,00"},
                      ReadFailureCase{"no drive", {{"connected", "no"}}, "no drive at device 8",
                                      "cbm_driver_open: No such device or address"}),
    test::CaseName{});

// ------------------------------------------------------------ hostile and odd names

struct NameCase {
    const char* what;
    const char* name;
    const char* onFloppy;   // the name a copy to the floppy gives it (after the PC file)
    const char* message;    // empty: the bytes arrive
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

const NameCase kNames[] = {
    {"blank", "my game.v2", "my_game.v2", ""},
    {"slash", "a/b", "a_b", ""},
    {"command separator", "x&del *.d64", "x&del__.d64", ""},
    {"caret and plus", "p^more+1", "p^more+1", ""},
    {"wildcards", "w?ld*", "w_ld_", ""},
    {"sixteen characters", "abcdefghijklmnop", "abcdefghijklmnop", ""},
    {"percent signs", "%path%", "%path%", ""},
    {"capitals", "Big Name", "Big_Name", ""},
    {"a tool's name", "c1541", "c1541", ""},
    {"the working copy's name", "temp.d64", "temp.d64", ""},
};
const QByteArray kNameBytes = QByteArray("\x01\x08", 2) + QByteArray(700, '\x99');

class NameToFloppy : public CopyE2E, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameToFloppy, ArrivesUnderItsPcName)
{
    const NameCase& c = GetParam();
    putFile("left.d64", QString::fromLatin1(c.name), kNameBytes);
    Form1->openImage(tools.path("left.d64"));
    ASSERT_TRUE(leftHas(QString::fromLatin1(c.name)));
    const QByteArray workingCopy = bytesOf("temp.d64");
    {
        ScriptedPrompter script;
        copy(true, {QString::fromLatin1(c.name)}, true);
    }
    EXPECT_EQ(bytesOf("temp.d64"), workingCopy) << "a copy to the floppy leaves the image alone";
    // The Linux cbmcopy cannot be given "_" and writes a blank in its place.
    const QString onFloppy = test::byShapes(QString::fromLatin1(c.onFloppy),
                                            QString::fromLatin1(c.onFloppy).replace('_', ' '));
    EXPECT_EQ(fileIn("vdrive/disk.d64", onFloppy), kNameBytes);
    EXPECT_TRUE(rightHas(onFloppy)) << "the right list shows the name the disk got";
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_EQ(Form1->Busy, 0);
    // The quick update shows what a new listing of the disk shows.
    const QStringList quick = lines(Form1->ListBox2);
    const QString quickFree = Form1->BlockFree2->text();
    Form1->cbmDIRClick();
    EXPECT_EQ(quick, lines(Form1->ListBox2));
    EXPECT_EQ(quickFree, Form1->BlockFree2->text());
    for (const char* kept : {"temp.d64", "c1541", "cbmcopy", "diskferry.ini"})
        EXPECT_TRUE(QFile::exists(tools.path(kept))) << kept;
}

INSTANTIATE_TEST_SUITE_P(Copies, NameToFloppy, ::testing::ValuesIn(kNames),
                         test::CaseName{});

class NameToImage : public CopyE2E, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameToImage, ArrivesUnderTheNameTheFloppyLists)
{
    const NameCase& c = GetParam();
    makeImage("vdrive/names.d64", {{QString::fromLatin1(c.name), kNameBytes}});
    insertDisk("names.d64");
    ASSERT_TRUE(rightHas(QString::fromLatin1(c.name)));
    {
        ScriptedPrompter script;
        copy(false, {QString::fromLatin1(c.name)}, true);
    }
    EXPECT_EQ(fileIn("temp.d64", QString::fromLatin1(c.name)), kNameBytes);
    EXPECT_TRUE(leftHas(QString::fromLatin1(c.name)));
    // The quick update shows what a new listing of the image shows.
    const QStringList quick = lines(Form1->ListBox1);
    Form1->Aktualisieren1Click();
    EXPECT_EQ(lines(Form1->ListBox1), quick);
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(leftovers(), QStringList{});
    for (const char* kept : {"temp.d64", "c1541", "cbmcopy", "diskferry.ini"})
        EXPECT_TRUE(QFile::exists(tools.path(kept))) << kept;
}

INSTANTIATE_TEST_SUITE_P(Copies, NameToImage, ::testing::ValuesIn(kNames),
                         test::CaseName{});

// A double quote ends the name in a listing line, so the copy asks for a
// file that is not there: it says so, and nothing is lost or half copied.
// The image tool will not store such a name; a disk may still hold one.
struct QuoteCase {
    const char* what;
    bool toFloppy;
    const char* message;
};
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.what; }

class QuotedName : public CopyE2E, public ::testing::WithParamInterface<QuoteCase> {
protected:
    // Turns the "x" of the file "sayxhi" in `image` into a double quote.
    void quoteTheName(const QString& image)
    {
        QFile file(tools.path(image));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("SAYXHI");   // unshifted PETSCII
        ASSERT_GE(at, 0);
        bytes[at + 3] = '"';
        file.seek(0);
        file.write(bytes);
    }
};

TEST_P(QuotedName, IsRefusedClearly)
{
    const QuoteCase& c = GetParam();
    const QString image = c.toFloppy ? QStringLiteral("left.d64") : QStringLiteral("vdrive/names.d64");
    if (c.toFloppy)
        putFile(image, "sayxhi", kNameBytes);
    else
        makeImage(image, {{"sayxhi", kNameBytes}});
    quoteTheName(image);
    if (c.toFloppy)
        Form1->openImage(tools.path(image));
    else
        insertDisk("names.d64");
    ASSERT_TRUE(listHas(c.toFloppy ? Form1->ListBox1 : Form1->ListBox2, QStringLiteral("say\"hi")));
    const QStringList leftBefore = lines(Form1->ListBox1), rightBefore = lines(Form1->ListBox2);
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QString::fromLatin1(c.message), PromptAnswer::Ok, {}});
        copy(c.toFloppy, {QStringLiteral("say")}, true);
    }
    EXPECT_EQ(lines(Form1->ListBox1), leftBefore);
    EXPECT_EQ(lines(Form1->ListBox2), rightBefore);
    EXPECT_EQ(fileIn(c.toFloppy ? "temp.d64" : "vdrive/names.d64", "say?hi"), kNameBytes) << "the source keeps its file";
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_EQ(Form1->BatchTransfer, 0);
    EXPECT_EQ(Form1->Busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, QuotedName,
                         ::testing::Values(QuoteCase{"to floppy", true, "Error while transferring file!"},
                                           QuoteCase{"to image", false, "File read error!"}),
                         test::CaseName{});

} // namespace
