// Copies between image and floppy in batches and when they go wrong, end to
// end: several files dropped at once, names that exist, full disks, aborts in
// the middle, and the transfer mode that single files cannot use.
#include "support/copyfixture.h"

#include "ui/mainwindow/tform1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using namespace df;
using test::CopyE2E;
using test::ExpectMessage;
using test::ScriptedPrompter;

const QString kNameExists = QStringLiteral("File name already exists!");
const QString kNoSpace = QStringLiteral("Not enough space at destination image!");

// The destination of a copy and the name a file gets there.
struct Destination {
    QString image;   // in the tools folder
    QString name;
};

class FloppyCopyE2E : public CopyE2E {
protected:
    // Where `name` ends up: on the floppy the drive tool names it after the
    // PC file; in the image it keeps its name in lower case.
    Destination destinationOf(bool toFloppy, const QString& name) const
    {
        if (toFloppy)
            // The PC file's "_" for a blank stays with the classic tool; the
            // Linux cbmcopy writes a blank for it again.
            return {QStringLiteral("vdrive/") + driveDisk, test::byShapes(QString(name).replace(' ', '_'), name)};
        return {QStringLiteral("temp.d64"), name.toLower()};
    }
    // The bytes of `name` where it came from.
    QByteArray sourceBytes(bool toFloppy, const QString& name)
    {
        return fileIn(toFloppy ? QStringLiteral("temp.d64") : QStringLiteral("vdrive/") + driveDisk, name);
    }
    bool arrived(bool toFloppy, const QString& name)
    {
        const Destination to = destinationOf(toFloppy, name);
        const QByteArray bytes = fileIn(to.image, to.name);
        return !bytes.isEmpty() && bytes == sourceBytes(toFloppy, name);
    }
    // The window is ready again and the tools folder clean; a drop has also
    // emptied its work list.
    void expectBatchEnded(bool dropped = true)
    {
        EXPECT_EQ(Form1->BatchTransfer, 0);
        if (dropped) {
            EXPECT_TRUE(Form1->ListBox4.isEmpty());
        }
        EXPECT_TRUE(Form1->ProgressBarHintergrund->isHidden()) << "the overlay is hidden";
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_TRUE(Form1->ListBox1->dragEnabled());
        EXPECT_TRUE(Form1->ListBox2->dragEnabled());
        EXPECT_EQ(leftovers(), QStringList{});
        EXPECT_EQ(findProcess(kMarkerProgram), 0);
        EXPECT_EQ(findProcess(QStringLiteral("cbmcopy.exe")), 0);
    }
    // A disk of our own in the drive, listed in the right pane.
    void useDisk(const std::map<QString, QByteArray>& files, int leaveFree = -1)
    {
        driveDisk = QStringLiteral("made.d64");
        makeImage(QStringLiteral("vdrive/made.d64"), files, leaveFree);
        insertDisk(driveDisk);
    }
    QString driveDisk = QStringLiteral("disk.d64");
};

// ------------------------------------------------------------ several files onto the floppy

struct RefreshCase {
    const char* what;
    bool quickUpdate;   // "Autom. Update Aus" of the right pane checked
};
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.what; }

class BatchToFloppy : public FloppyCopyE2E, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(BatchToFloppy, EveryFileArrivesAndTheRightListShowsIt)
{
    Form1->item(QStringLiteral("AutomUpdateaus2"))->setChecked(GetParam().quickUpdate);
    const int freeBefore = freeCount(Form1->BlockFree2);
    {
        ScriptedPrompter script;
        copy(true, {"first", "third"}, true);
    }
    for (const char* name : {"first", "third"}) {
        EXPECT_TRUE(arrived(true, name)) << name;
        EXPECT_TRUE(rightHas(name)) << name;
    }
    EXPECT_EQ(Form1->ListBox2->count(), 5);
    EXPECT_EQ(freeCount(Form1->BlockFree2), freeBefore - 1 - 2);
    expectBatchEnded();
}

INSTANTIATE_TEST_SUITE_P(Copies, BatchToFloppy,
                         ::testing::Values(RefreshCase{"quick update", true}, RefreshCase{"floppy listed again", false}),
                         test::CaseName{});

// A refusal outside a drop leaves its report behind; the next drop onto the
// floppy must still copy.
TEST_F(FloppyCopyE2E, EarlierRefusalDoesNotStopTheNextDropOntoTheFloppy)
{
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Only files of type PRG can be handled!"), PromptAnswer::Ok, {}});
        copy(false, {"readme"}, false);
        ASSERT_EQ(Form1->DialogCancelled, 1);
        copy(true, {"first"}, true);
    }
    EXPECT_TRUE(arrived(true, "first"));
    EXPECT_TRUE(rightHas("first"));
    expectBatchEnded();
}

// ------------------------------------------------------------ a name that exists

struct ClashCase {
    const char* what;
    bool toFloppy;
    bool viaDrop;
    QStringList copied;      // in list order
    QStringList arrive;      // before the clash
    QString clash;
    QStringList neverTried;  // after the clash: the batch stopped
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.what; }

class NameExists : public FloppyCopyE2E, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(NameExists, IsReportedOnceAndStopsTheBatch)
{
    const ClashCase& c = GetParam();
    // The clashing name is already at the destination, with other bytes.
    const QByteArray older(100, '\x77');
    if (c.toFloppy) {
        useDisk({{destinationOf(true, c.clash).name, older}});
    } else {
        useDisk({{"alpha", QByteArray(300, '\x41')}, {"first", older}, {"omega", QByteArray(20, '\x4f')}});
        if (!c.viaDrop)   // refused before any tool runs: a drive that is gone would show
            setDrive({{"disk", driveDisk}, {"connected", "no"}});
    }
    const QStringList rightBefore = lines(Form1->ListBox2), leftBefore = lines(Form1->ListBox1);
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{kNameExists, PromptAnswer::Ok, QStringLiteral("Diskferry")});
        copy(c.toFloppy, c.copied, c.viaDrop);
    }
    for (const QString& name : c.arrive)
        EXPECT_TRUE(arrived(c.toFloppy, name)) << name.toStdString();
    for (const QString& name : c.neverTried)
        EXPECT_TRUE(fileIn(destinationOf(c.toFloppy, name).image, destinationOf(c.toFloppy, name).name).isEmpty())
            << name.toStdString();
    if (c.toFloppy) {
        EXPECT_EQ(fileIn(destinationOf(true, c.clash).image, destinationOf(true, c.clash).name), older);
        EXPECT_EQ(Form1->StatusCBM->text(), "63, FILE EXISTS,00,00");   // the drive's words, as cbmcopy prints them
        EXPECT_EQ(Form1->ListBox2->count(), rightBefore.size() + c.arrive.size());
    } else {
        EXPECT_EQ(fileIn("temp.d64", "first"), leftFiles.at("first"));
        EXPECT_EQ(Form1->ListBox1->count(), leftBefore.size() + c.arrive.size());
    }
    expectBatchEnded(c.viaDrop);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, NameExists,
    ::testing::Values(ClashCase{"to floppy single", true, false, {"third"}, {}, "third", {}},
                      ClashCase{"to floppy batch", true, true, {"first", "my prog.v2", "third"}, {"first"}, "my prog.v2",
                                {"third"}},
                      ClashCase{"to image single", false, false, {"first"}, {}, "first", {}},
                      ClashCase{"to image batch", false, true, {"alpha", "first", "omega"}, {"alpha"}, "first", {"omega"}}),
    test::CaseName{});

// ------------------------------------------------------------ free space

struct SpaceCase {
    const char* what;
    bool toFloppy;
    int destinationFree;   // blocks left free at the destination
    QStringList copied;
    bool refused;
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.what; }

class FreeSpace : public FloppyCopyE2E, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpace, CountsEverythingStillToCopy)
{
    const SpaceCase& c = GetParam();
    if (c.toFloppy) {
        useDisk({}, c.destinationFree);
    } else {
        makeImage("left.d64", leftFiles, c.destinationFree);
        Form1->openImage(tools.path("left.d64"));
    }
    ASSERT_EQ(freeCount(c.toFloppy ? Form1->BlockFree2 : Form1->BlockFree), c.destinationFree);
    {
        ScriptedPrompter script;
        if (c.refused)
            script.expect(ExpectMessage{kNoSpace, PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        copy(c.toFloppy, c.copied, true);
    }
    for (const QString& name : c.copied) {
        EXPECT_EQ(arrived(c.toFloppy, name), !c.refused) << name.toStdString();
        EXPECT_EQ(listHas(c.toFloppy ? Form1->ListBox2 : Form1->ListBox1, name), !c.refused) << name.toStdString();
    }
    expectBatchEnded();
}

// "hello" 1 block, "counting bytes" 4; "first" 1, "third" 2.
INSTANTIATE_TEST_SUITE_P(
    Copies, FreeSpace,
    ::testing::Values(SpaceCase{"to floppy just fits", true, 2, {"third"}, false},
                      SpaceCase{"to floppy one block short", true, 1, {"third"}, true},
                      SpaceCase{"to image all fit exactly", false, 5, {"hello", "counting bytes"}, false},
                      SpaceCase{"to image first fits but not all", false, 4, {"hello", "counting bytes"}, true}),
    test::CaseName{});

// The listing promised room, but the disk in the drive is full by now.
TEST_F(FloppyCopyE2E, AFullDiskTheListingDidNotShowIsReported)
{
    makeImage("vdrive/full.d64", {}, 0);
    setDrive({{"disk", "full.d64"}});
    const QStringList rightBefore = lines(Form1->ListBox2);
    const QString freeBefore = Form1->BlockFree2->text();
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Error while transferring file!"), PromptAnswer::Ok,
                                    QStringLiteral("Diskferry")});
        copy(true, {"first", "third"}, true);
    }
    EXPECT_EQ(lines(Form1->ListBox2), rightBefore);
    EXPECT_EQ(Form1->BlockFree2->text(), freeBefore);
    EXPECT_TRUE(Form1->StatusCBM->text().endsWith("72, DISK FULL,00,00")) << Form1->StatusCBM->text().toStdString();
    EXPECT_TRUE(fileIn("vdrive/full.d64", "first").isEmpty());
    expectBatchEnded();
}

// The file came from the floppy, but the image tool could not put it into
// the image: that is no success.
struct ImageWriteCase {
    const char* what;
    bool nameOnlyInImage;   // the image holds the name, the pane does not show it yet; else: the image is full
                            // although the pane showed room
};
void PrintTo(const ImageWriteCase& c, std::ostream* os) { *os << c.what; }

class ImageWriteFailure : public FloppyCopyE2E, public ::testing::WithParamInterface<ImageWriteCase> {};

TEST_P(ImageWriteFailure, IsReportedAndChangesNothing)
{
    const QByteArray older(100, '\x77');
    QString name = QStringLiteral("hello");
    if (GetParam().nameOnlyInImage) {
        putFile("temp.d64", "hello", older);
        useDisk({{name, QByteArray(50, '\x48')}});
    } else {
        makeImage("left.d64", leftFiles, 0);
        Form1->openImage(tools.path("left.d64"));
        Form1->BlockFree->setText(QStringLiteral("100 blocks free."));
    }
    const QStringList leftBefore = lines(Form1->ListBox1);
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Error while transferring file!"), PromptAnswer::Ok,
                                    QStringLiteral("Diskferry")});
        copy(false, {name}, true);
    }
    EXPECT_EQ(lines(Form1->ListBox1), leftBefore);
    EXPECT_NE(Form1->ImageModified, kJa);
    if (GetParam().nameOnlyInImage) {
        EXPECT_EQ(fileIn("temp.d64", "hello"), older);
    } else {
        EXPECT_TRUE(fileIn("temp.d64", "hello").isEmpty());
    }
    expectBatchEnded();
}

INSTANTIATE_TEST_SUITE_P(Copies, ImageWriteFailure,
                         ::testing::Values(ImageWriteCase{"name in the image but not yet in the pane", true},
                                           ImageWriteCase{"image full", false}),
                         test::CaseName{});

// A name in other letters is another name: the file arrives beside the
// one there, under the name the floppy lists, and the other keeps its bytes.
TEST_F(FloppyCopyE2E, ANameInOtherLettersArrivesBesideTheOneThere)
{
    const QByteArray older(100, '\x77'), incoming(50, '\x48');
    putFile("left.d64", "hello", older);
    Form1->openImage(tools.path("left.d64"));
    useDisk({{QStringLiteral("Hello"), incoming}});
    {
        ScriptedPrompter script;
        copy(false, {QStringLiteral("Hello")}, true);
    }
    EXPECT_EQ(fileIn("temp.d64", "hello"), older);
    EXPECT_EQ(fileIn("temp.d64", "Hello"), incoming);
    const QStringList quick = lines(Form1->ListBox1);
    Form1->Aktualisieren1Click();
    EXPECT_EQ(lines(Form1->ListBox1), quick);
    EXPECT_EQ(Form1->ImageModified, kJa);
    expectBatchEnded();
}

// ------------------------------------------------------------ abort in the middle

struct AbortCase {
    const char* what;
    bool toFloppy;
};
void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.what; }

class AbortInTheMiddle : public FloppyCopyE2E, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortInTheMiddle, StopsTheBatchAndLeavesNothingBehind)
{
    const bool toFloppy = GetParam().toFloppy;
    // "three" is long enough to be still on its way when the user aborts.
    const std::map<QString, QByteArray> files{
        {"one", QByteArray(10, '\x01')}, {"three", QByteArray(40 * 254, '\x03')}, {"two", QByteArray(1500, '\x02')}};
    if (toFloppy) {
        makeImage("left.d64", files);
        Form1->openImage(tools.path("left.d64"));
    } else {
        useDisk(files);
    }
    setDrive({{"disk", driveDisk}, {"time_factor", "1"}});
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Sure to kill the running process?"), PromptAnswer::Yes, {}});
        bool asked = false;
        ScopedRunnerHooks hooks{{[](int ms) { QThread::msleep(std::min(ms, 25)); },
                                 [&] {
                                     QCoreApplication::processEvents();
                                     const QLineEdit* path = toFloppy ? Form1->Pfadangabe : Form1->Pfadangabe2;
                                     if (!asked && path->text() == "Send three" && Form1->SpeedButtonAbbruch->isEnabled()) {
                                         asked = true;
                                         Form1->SpeedButtonAbbruch->click();
                                     }
                                 },
                                 {}}};
        copy(toFloppy, {"one", "three", "two"}, true);
    }
    EXPECT_EQ(Form1->Pfadangabe2->text(), "USER ABORT");
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(tools.programFolder()).canonicalFilePath())
        << "the program's folder is current again";
    EXPECT_TRUE(arrived(toFloppy, "one"));
    EXPECT_TRUE(fileIn(destinationOf(toFloppy, "two").image, "two").isEmpty()) << "the batch stopped";
    if (!toFloppy) {
        EXPECT_TRUE(fileIn("temp.d64", "three").isEmpty());
    }
    if (toFloppy) {
        // The pane shows what the disk holds after the abort: the file cut
        // short at most as an unclosed one, and the matching free count.
        const QStringList shown = lines(Form1->ListBox2);
        const QString shownFree = Form1->BlockFree2->text();
        for (const QString& line : shown)
            if (line.contains(QLatin1String("\"three\"")))
                EXPECT_TRUE(line.endsWith(QLatin1String("*prg"))) << line.toStdString();
        Form1->cbmDIRClick();
        EXPECT_EQ(lines(Form1->ListBox2), shown);
        EXPECT_EQ(Form1->BlockFree2->text(), shownFree);
    } else {
        EXPECT_FALSE(listHas(Form1->ListBox1, "three")) << "no quick update";
    }
    EXPECT_FALSE(QFile::exists(tools.path("three")));
    expectBatchEnded();

    // The next copy runs its full course: nothing the abort left cuts its wait short.
    {
        ScriptedPrompter script;
        copy(toFloppy, {"two"}, false);
    }
    EXPECT_TRUE(arrived(toFloppy, "two"));
    EXPECT_TRUE(listHas(toFloppy ? Form1->ListBox2 : Form1->ListBox1, "two"));
    EXPECT_EQ(Form1->Pfadangabe2->text(), "READY");
    expectBatchEnded(false);
}

INSTANTIATE_TEST_SUITE_P(Copies, AbortInTheMiddle,
                         ::testing::Values(AbortCase{"to image", false}, AbortCase{"to floppy", true}),
                         test::CaseName{});

// ------------------------------------------------------------ transfer mode "original"

class OriginalMode : public FloppyCopyE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(OriginalMode, IsAnnouncedOnceAndSerial2IsUsed)
{
    const bool toFloppy = GetParam();
    Form1->TransferMode = QStringLiteral("--transfer=original");
    QStringList scripts;
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QStringLiteral("Transfer mod \"original\" is not available for single file Copy!\n\r"
                                                   "Diskferry will use \"serial2\" mode instead."),
                                    PromptAnswer::Ok, QStringLiteral("Diskferry!")});
        ScopedRunnerHooks hooks{{[](int ms) { QThread::msleep(std::min(ms, 25)); },
                                 [&] {
                                     QCoreApplication::processEvents();
                                     const QByteArray text = bytesOf("doit.bat");
                                     if (text.contains("cbmcopy") && !scripts.contains(QString::fromLatin1(text)))
                                         scripts << QString::fromLatin1(text);
                                 },
                                 {}}};
        copy(toFloppy, {toFloppy ? "first" : "hello"}, false);
    }
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts[0].contains(QRegularExpression(toFloppy ? "cbmcopy -w --transfer=serial2 +8 " : "cbmcopy -r --transfer=serial2 +8 ")))
        << scripts[0].toStdString();
    EXPECT_FALSE(scripts[0].contains("original"));
    EXPECT_TRUE(arrived(toFloppy, toFloppy ? "first" : "hello"));
}

INSTANTIATE_TEST_SUITE_P(Copies, OriginalMode, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ToFloppy" : "ToImage"; });

} // namespace
