// Deleting and renaming files in the left image and on the floppy, and the
// disk name and ID, end to end through the real scripts, the image tool and
// the virtual drive. Every case checks the files that must go or change and
// that every other file keeps its bytes.
#include "support/copyfixture.h"
#include "support/dialogsteps.h"

#include "model/cbmnames.h"
#include "operations/files/direntryjobs.h"
#include "ui/mainwindow/tform1.h"
#include "ui/windows/tformcbmprgrename.h"
#include "ui/windows/tformd64prgrename.h"
#include "ui/windows/tformdiskname.h"

#include <QTimer>
#include <functional>

namespace {

using namespace df;
using test::CopyE2E;
using test::ExpectMessage;
using test::ScriptedPrompter;

using test::whenShown;

template <class Dialog>
void typeAndConfirm(Dialog* dialog, const QString& name)
{
    // Registers the answer for when the rename dialog appears: it types `name` and presses
    // Button2. It must be called before the click that opens the dialog, as every test here does.
    whenShown<Dialog>(dialog, [name](Dialog* d) {
        d->Edit1->setText(name);
        d->Button2Click();
    });
}

class DirEntries : public CopyE2E {
protected:
    // Every file of `image` with its bytes.
    std::map<QString, QByteArray> contents(const QString& image, const QStringList& names) const
    {
        // Maps each name to the bytes fileIn reads for it. std::map keeps the names sorted, so two
        // snapshots compare equal whenever they hold the same files.
        std::map<QString, QByteArray> all;
        for (const QString& name : names)
            all[name] = fileIn(image, name);
        return all;
    }
    void setAutoRefreshOff(const char* item, bool checked)
    {
        // Sets a menu command's checked state by its name. The tests pass their quick-update flag
        // here, with AutomUpdateaus1 for the left image and AutomUpdateaus2 for the floppy.
        Form1->setCommandChecked(QString::fromLatin1(item), checked);
    }
    // A floppy holding `files` in the drive, listed in the right pane.
    void floppyWith(const std::map<QString, QByteArray>& files)
    {
        // The image is made in the vdrive folder and then inserted, so the right pane lists it.
        makeImage("vdrive/named.d64", files);
        insertDisk("named.d64");
    }
    // A left image holding `files`, loaded.
    void leftWith(const std::map<QString, QByteArray>& files)
    {
        makeImage("named.d64", files);
        // The tests then read the working copy temp.d64, not named.d64 itself.
        Form1->openImage(tools.path("named.d64"));
    }
    static QStringList namesOf(const std::map<QString, QByteArray>& files)
    {
        QStringList names;
        // Structured binding over the map, so the names come out sorted.
        for (const auto& [name, bytes] : files)
            names << name;
        return names;
    }
    void deleteOnFloppy(const QString& name, PromptAnswer answer = PromptAnswer::Yes)
    {
        // Selects the file and answers the "Delete <name> ?" question with `answer` before
        // Lschen2Click runs.
        test::selectByName(Form1->ListBox2, {name});
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Delete ") + name + QStringLiteral(" ?"), answer,
                                    QStringLiteral("Diskferry")});
        Form1->Lschen2Click();
    }
    QStringList runnerLeftovers() const
    {
        // An empty result means nothing was left behind and the marker program no longer runs.
        QStringList found = leftovers();
        if (findProcess(kMarkerProgram) != 0)
            found << "marker running";
        return found;
    }
};

// ------------------------------------------------------------ the image

struct ImageDeleteCase {
    // Label printed for the case by PrintTo below.
    const char* what;
    QStringList picked;
    // True sets the quick-update command on; false leaves the list to be re-read.
    bool quickUpdate;
};
// gtest calls this to print the parameter in failure messages.
void PrintTo(const ImageDeleteCase& c, std::ostream* os) { *os << c.what; }

class ImageDelete : public DirEntries, public ::testing::WithParamInterface<ImageDeleteCase> {};

TEST_P(ImageDelete, TakesExactlyThePickedFiles)
{
    const ImageDeleteCase& c = GetParam();
    setAutoRefreshOff("AutomUpdateaus1", c.quickUpdate);
    const auto before = contents("temp.d64", namesOf(leftFiles));
    const int freeBefore = freeCount(Form1->BlockFree);
    // Sums the block counts of the picked files from the list lines before deleting. Free blocks
    // afterwards must be the old count plus that sum.
    int freed = 0;
    for (const QString& line : lines(Form1->ListBox1))
        if (c.picked.contains(names::lineName(line)))
            freed += names::lineBlocks(line);
    test::selectByName(Form1->ListBox1, c.picked);
    Form1->Lschen1Click();

    for (const auto& [name, bytes] : before) {
        const bool gone = c.picked.contains(name);
        // fileIn yields an empty array for a missing file. A picked file must read empty, and
        // every other file must keep its bytes.
        EXPECT_EQ(fileIn("temp.d64", name), gone ? QByteArray() : bytes) << name.toStdString();
        EXPECT_EQ(leftHas(name), !gone) << name.toStdString();
    }
    EXPECT_EQ(freeCount(Form1->BlockFree), freeBefore + freed);
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Busy, 0);
    // ListBox4 must be empty once the delete is over.
    EXPECT_TRUE(Form1->ListBox4.isEmpty());
    EXPECT_EQ(runnerLeftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageDelete,
    ::testing::Values(ImageDeleteCase{"one file, quick update", {"first"}, true},
                      ImageDeleteCase{"one file, relisted", {"my prog.v2"}, false},
                      ImageDeleteCase{"two files, quick update", {"first", "third"}, true},
                      ImageDeleteCase{"three files, relisted", {"first", "my prog.v2", "third"}, false}),
    test::CaseName{});

// Names that are patterns, separators or long to the tools.
const std::map<QString, QByteArray> kHardNames{
    {"a*", QByteArray(10, '1')},        {"a?c", QByteArray(20, '2')},  {"abc", QByteArray(30, '3')},
    {"x,yz", QByteArray(40, '4')},      {"p:q", QByteArray(50, '5')},  {"k=v", QByteArray(60, '6')},
    {"two words", QByteArray(70, '7')}, {"1234567890123456", QByteArray(300, '8')},
    {"Big", QByteArray(90, '9')},       {"big", QByteArray(100, 'b')},
};

struct HardNameCase {
    const char* what;
    // The name picked for delete and rename. PrintTo prints this, not `what`.
    const char* name;
};
void PrintTo(const HardNameCase& c, std::ostream* os) { *os << c.name; }

class ImageHardNames : public DirEntries, public ::testing::WithParamInterface<HardNameCase> {};

TEST_P(ImageHardNames, DeleteAndRenameReachOnlyThePickedFile)
{
    const QString name = QString::fromLatin1(GetParam().name);
    leftWith(kHardNames);
    // All ten names must appear as separate lines before anything is changed.
    ASSERT_EQ(Form1->ListBox1->count(), int(kHardNames.size()));
    const auto before = contents("temp.d64", namesOf(kHardNames));

    // Renamed: the file keeps its bytes under the new name.
    test::selectByName(Form1->ListBox1, {name});
    // The dialog answer is registered before Umbenennen1Click opens the dialog.
    typeAndConfirm(FormD64PRGRename, QStringLiteral("renamed"));
    Form1->Umbenennen1Click();
    EXPECT_EQ(fileIn("temp.d64", "renamed"), before.at(name));
    EXPECT_TRUE(leftHas("renamed"));
    // A rename keeps the file count, and the delete below lowers it by one.
    EXPECT_EQ(Form1->ListBox1->count(), int(kHardNames.size()));
    for (const auto& [other, bytes] : before)
        if (other != name)
            EXPECT_EQ(fileIn("temp.d64", other), bytes) << other.toStdString();

    // Deleted: only that file goes.
    test::selectByName(Form1->ListBox1, {"renamed"});
    Form1->Lschen1Click();
    EXPECT_TRUE(fileIn("temp.d64", "renamed").isEmpty());
    EXPECT_EQ(Form1->ListBox1->count(), int(kHardNames.size()) - 1);
    for (const auto& [other, bytes] : before)
        if (other != name)
            EXPECT_EQ(fileIn("temp.d64", other), bytes) << other.toStdString();
    EXPECT_EQ(runnerLeftovers(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Names, ImageHardNames,
                         ::testing::Values(HardNameCase{"star", "a*"}, HardNameCase{"question_mark", "a?c"},
                                           HardNameCase{"comma", "x,yz"}, HardNameCase{"colon", "p:q"},
                                           HardNameCase{"equals", "k=v"}, HardNameCase{"blank", "two words"},
                                           HardNameCase{"sixteen", "1234567890123456"},
                                           HardNameCase{"shifted", "Big"}),
                         test::CaseName{});

TEST_F(DirEntries, ImageDeleteOfAPatternNameLeavesTheFilesItMatches)
{
    leftWith(kHardNames);
    const auto before = contents("temp.d64", namesOf(kHardNames));
    test::selectByName(Form1->ListBox1, {"a*"});
    // false means the list is re-read after the delete, so leftHas reflects the image rather than
    // a patched line.
    setAutoRefreshOff("AutomUpdateaus1", false);
    Form1->Lschen1Click();
    // Read back literally: "a*" itself would now be a pattern.
    EXPECT_TRUE(fileIn("temp.d64", "a{2a}").isEmpty());
    EXPECT_FALSE(leftHas("a*"));
    for (const auto& [name, bytes] : before)
        if (name != "a*")
            EXPECT_EQ(fileIn("temp.d64", name), bytes) << name.toStdString();
    // abc and a?c would match the pattern a*, so they must survive its delete.
    EXPECT_TRUE(leftHas("abc"));
    EXPECT_TRUE(leftHas("a?c"));
}

TEST_F(DirEntries, ImageRenameToAnExistingNameIsRefusedInTheDialog)
{
    const auto before = contents("temp.d64", namesOf(leftFiles));
    const QStringList listBefore = lines(Form1->ListBox1);
    test::selectByName(Form1->ListBox1, {"first"});
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("File name already exists!"), PromptAnswer::Ok,
                                    QStringLiteral("Diskferry")});
        whenShown<TFormD64PRGRename>(FormD64PRGRename, [](TFormD64PRGRename* d) {
            d->Edit1->setText(QStringLiteral("third"));
            d->Button2Click();
            // A refused name keeps the dialog open. Button1 then closes it without a change.
            EXPECT_TRUE(d->isVisible());
            d->Button1Click();
        });
        Form1->Umbenennen1Click();
    }
    EXPECT_EQ(lines(Form1->ListBox1), listBefore);
    EXPECT_EQ(contents("temp.d64", namesOf(leftFiles)), before);
    // A refused rename must not mark the image modified.
    EXPECT_NE(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(DirEntries, ImageRenameUpdatesTheLineOrRelists)
{
    // The second pass renames "new one" back to "first", so each pass starts from a file that
    // exists.
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick update" : "relisted");
        setAutoRefreshOff("AutomUpdateaus1", quick);
        const QString from = quick ? QStringLiteral("first") : QStringLiteral("new one");
        const QString to = quick ? QStringLiteral("new one") : QStringLiteral("first");
        const QByteArray bytes = fileIn("temp.d64", from);
        test::selectByName(Form1->ListBox1, {from});
        typeAndConfirm(FormD64PRGRename, to);
        Form1->Umbenennen1Click();
        EXPECT_EQ(fileIn("temp.d64", to), bytes);
        EXPECT_TRUE(fileIn("temp.d64", from).isEmpty());
        // The renamed file is expected as a line built by listLine with 1 block and type prg.
        EXPECT_TRUE(lines(Form1->ListBox1).contains(names::listLine(1, to, "prg"))) << lines(Form1->ListBox1).join('|').toStdString();
        EXPECT_EQ(Form1->ImageModified, kJa);
    }
}

// ------------------------------------------------------------ disk name and ID

struct DiskNameCase {
    // Label for the case; PrintTo prints format, name and the quick flag instead.
    const char* what;
    const char* format;
    const char* name;
    const char* id;
    bool quickUpdate;
    const char* header;   // the disk-name line afterwards
};
void PrintTo(const DiskNameCase& c, std::ostream* os) { *os << c.format << ' ' << c.name << (c.quickUpdate ? " quick" : ""); }

class DiskName : public DirEntries, public ::testing::WithParamInterface<DiskNameCase> {};

TEST_P(DiskName, IsChangedInTheImage)
{
    const DiskNameCase& c = GetParam();
    const QString image = QStringLiteral("disk.") + QString::fromLatin1(c.format);
    // Every case starts from an image formatted with disk name "old name" and ID "on".
    c1541({"-format", "old name,on", QString::fromLatin1(c.format), tools.path(image)});
    Form1->openImage(tools.path(image));
    setAutoRefreshOff("AutomUpdateaus1", c.quickUpdate);
    whenShown<TFormDiskName>(FormDiskName, [&](TFormDiskName* d) {
        // The dialog shows the current disk name, here "old name".
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("old name"));
        d->Edit1->setText(QString::fromLatin1(c.name));
        d->Edit2->setText(QString::fromLatin1(c.id));
        d->Button2Click();
    });
    Form1->DisknameundIDndern1Click();
    // The header pads the name to 16 characters inside quotes, then shows the ID and the DOS type:
    // 2a for d64 and d71, 3d for d81. An empty ID shows as 00, a double quote in the name is
    // dropped, and a comma is kept.
    EXPECT_EQ(Form1->DiskName->text(), QString::fromLatin1(c.header));
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Busy, 0);
    // What the image itself says now.
    Form1->LoadGivenImage = kJa;
    // Re-reads the directory from the image itself, so the header is checked as stored, not just
    // as patched in the pane.
    Form1->D64DIRClick();
    EXPECT_EQ(Form1->DiskName->text(), QString::fromLatin1(c.header));
}

INSTANTIATE_TEST_SUITE_P(
    Images, DiskName,
    ::testing::Values(DiskNameCase{"d64", "d64", "new disk", "ab", true, "0  \"new disk        \" ab 2a"},
                      DiskNameCase{"comma_empty_id", "d64", "comma,in name", "", false, "0  \"comma,in name   \" 00 2a"},
                      DiskNameCase{"d71", "d71", "sixteen chars ok", "x1", true, "0  \"sixteen chars ok\" x1 2a"},
                      DiskNameCase{"d81_quote", "d81", "a \"quote", "zz", false, "0  \"a quote         \" zz 3d"}),
    test::CaseName{});

TEST(DiskNameLine, ShowsTheDosTypeOnce)
{
    // When the ID argument already carries the DOS type ("ab 2a"), the type appears once. When the
    // ID is empty, it becomes 00 and the type is taken from the old line.
    EXPECT_EQ(direntries::diskNameLine("0  \"old             \" on 2a", "new", "ab 2a"),
              QStringLiteral("0  \"new             \" ab 2a"));
    EXPECT_EQ(direntries::diskNameLine("0  \"old             \" on 3d", "x", ""), QStringLiteral("0  \"x               \" 00 3d"));
    // diskId leaves a one-character ID as it is and turns an empty one into 00.
    EXPECT_EQ(direntries::diskId("a"), QStringLiteral("a"));
    EXPECT_EQ(direntries::diskId(""), QStringLiteral("00"));
}

// ------------------------------------------------------------ the floppy

TEST_F(DirEntries, FloppyDeleteTakesTheFileAndKeepsTheOthers)
{
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick update" : "relisted");
        // The floppy is rebuilt on each pass, so the relisted pass starts again with all ten
        // files.
        floppyWith(kHardNames);
        setAutoRefreshOff("AutomUpdateaus2", quick);
        const auto before = contents("vdrive/named.d64", namesOf(kHardNames));
        // These names have no pattern or separator characters, so the drive can address them.
        for (const char* name : {"two words", "Big", "1234567890123456"}) {
            deleteOnFloppy(QString::fromLatin1(name));
            EXPECT_FALSE(rightHas(name)) << name;
            EXPECT_TRUE(fileIn("vdrive/named.d64", name).isEmpty()) << name;
        }
        for (const char* name : {"a*", "a?c", "abc", "x,yz", "p:q", "k=v", "big"}) {
            EXPECT_EQ(fileIn("vdrive/named.d64", name), before.at(name)) << name;
            EXPECT_TRUE(rightHas(name)) << name;
        }
        // The last scratch reports one file scratched.
        EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("01, FILES SCRATCHED,01,00"));
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(runnerLeftovers(), QStringList{});
    }
}

TEST_F(DirEntries, FloppyNamesTheDriveCannotAddressAreRefused)
{
    floppyWith(kHardNames);
    const QByteArray disk = bytesOf("vdrive/named.d64");
    // Names with *, ?, comma, colon or equals are refused before any question. The script expects
    // only the refusal, with no Delete question and no rename dialog.
    for (const char* name : {"a*", "a?c", "x,yz", "p:q", "k=v"}) {
        SCOPED_TRACE(name);
        test::selectByName(Form1->ListBox2, {name});
        {
            ScriptedPrompter script;
            script.expect(ExpectMessage{QStringLiteral("cannot address"), PromptAnswer::Ok, {}});
            Form1->Lschen2Click();
        }
        {
            ScriptedPrompter script;
            script.expect(ExpectMessage{QStringLiteral("cannot address"), PromptAnswer::Ok, {}});
            Form1->Umbenennen2Click();
        }
        // After both refusals, the disk image keeps every byte.
        EXPECT_EQ(bytesOf("vdrive/named.d64"), disk);
        EXPECT_TRUE(rightHas(name));
        EXPECT_EQ(Form1->Busy, 0);
    }
}

TEST_F(DirEntries, FloppyDeleteAnsweredNoChangesNothing)
{
    const QByteArray disk = bytesOf("vdrive/disk.d64");
    const QStringList listBefore = lines(Form1->ListBox2);
    // Answering No must leave the disk and the right pane as they were.
    deleteOnFloppy("hello", PromptAnswer::No);
    EXPECT_EQ(bytesOf("vdrive/disk.d64"), disk);
    EXPECT_EQ(lines(Form1->ListBox2), listBefore);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(DirEntries, WriteProtectedFloppyIsReportedAndKept)
{
    const QByteArray disk = bytesOf("vdrive/disk.d64");
    // Delete still asks first and then shows drive status 26. Rename shows status 26 straight
    // after its dialog. Neither changes the disk.
    setDrive({{"write_protect", "yes"}});
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Delete hello ?"), PromptAnswer::Yes, {}});
        script.expect(ExpectMessage{test::statusText("26, WRITE PROTECT ON"), PromptAnswer::Ok, {}});
        test::selectByName(Form1->ListBox2, {"hello"});
        Form1->Lschen2Click();
    }
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{test::statusText("26, WRITE PROTECT ON"), PromptAnswer::Ok, {}});
        test::selectByName(Form1->ListBox2, {"readme"});
        typeAndConfirm(FormCBMPRGRename, QStringLiteral("other"));
        Form1->Umbenennen2Click();
    }
    EXPECT_EQ(bytesOf("vdrive/disk.d64"), disk);
    EXPECT_TRUE(rightHas("hello"));
    EXPECT_TRUE(rightHas("readme"));
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(runnerLeftovers(), QStringList{});
}

TEST_F(DirEntries, FloppyRenameToANewName)
{
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick update" : "relisted");
        floppyWith(kHardNames);
        setAutoRefreshOff("AutomUpdateaus2", quick);
        const auto before = contents("vdrive/named.d64", namesOf(kHardNames));
        test::selectByName(Form1->ListBox2, {"Big"});
        typeAndConfirm(FormCBMPRGRename, QStringLiteral("new name"));
        Form1->Umbenennen2Click();
        // Only "Big" is renamed; "big", which differs only in case, keeps its bytes.
        EXPECT_EQ(fileIn("vdrive/named.d64", "new name"), before.at("Big"));
        EXPECT_TRUE(fileIn("vdrive/named.d64", "Big").isEmpty());
        EXPECT_EQ(fileIn("vdrive/named.d64", "big"), before.at("big"));
        EXPECT_TRUE(rightHas("new name"));
        EXPECT_FALSE(rightHas("Big"));
        // The drive reports 00, OK after the rename.
        EXPECT_EQ(Form1->StatusCBM->text(), test::statusText("00, OK,00,00"));
        EXPECT_EQ(runnerLeftovers(), QStringList{});
    }
}

TEST_F(DirEntries, FloppyRenameToANameTheDiskHoldsFails)
{
    // The list is older than the disk: the drive itself finds the name taken.
    putFile("vdrive/disk.d64", "taken", QByteArray(10, 't'));
    const QByteArray disk = bytesOf("vdrive/disk.d64");
    {
        ScriptedPrompter script;
        // The drive refuses with status 63, and both files remain.
        script.expect(ExpectMessage{test::statusText("63, FILE EXISTS,00,00"), PromptAnswer::Ok, {}});
        test::selectByName(Form1->ListBox2, {"hello"});
        typeAndConfirm(FormCBMPRGRename, QStringLiteral("taken"));
        Form1->Umbenennen2Click();
    }
    EXPECT_EQ(bytesOf("vdrive/disk.d64"), disk);
    EXPECT_TRUE(rightHas("hello"));
    EXPECT_TRUE(rightHas("taken"));
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(DirEntries, FloppyRenameToAListedNameIsRefusedInTheDialog)
{
    const QByteArray disk = bytesOf("vdrive/disk.d64");
    {
        ScriptedPrompter script;
        // A name already in the pane is refused by the dialog before the drive is asked. Button1
        // then closes it, and the disk keeps its bytes.
        script.expect(ExpectMessage{QStringLiteral("File name already exists!"), PromptAnswer::Ok, {}});
        test::selectByName(Form1->ListBox2, {"hello"});
        whenShown<TFormCBMPRGRename>(FormCBMPRGRename, [](TFormCBMPRGRename* d) {
            d->Edit1->setText(QStringLiteral("readme"));
            d->Button2Click();
            d->Button1Click();
        });
        Form1->Umbenennen2Click();
    }
    EXPECT_EQ(bytesOf("vdrive/disk.d64"), disk);
    EXPECT_EQ(Form1->Busy, 0);
}

TEST_F(DirEntries, AbortedFloppyDeleteLeavesNothingBehind)
{
    // The drive hangs in the scratch; the user aborts.
    setDrive({{"hang", "cbmctrl"}});
    // After 400 ms the hang is lifted and an abort is requested. The delete must end with Busy at
    // 0, no leftovers, and hello still listed.
    QTimer::singleShot(400, [this] {
        setDrive({{"hang", ""}});
        Form1->requestAbort();
    });
    deleteOnFloppy("hello");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(runnerLeftovers(), QStringList{});
    EXPECT_TRUE(rightHas("hello"));
}

} // namespace
