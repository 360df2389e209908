// Lynx archives end to end: the unpack and pack jobs through the real
// interpreter, archiver, converter and image tool in a temporary tools
// folder; archives of Debian's cbmconvert; damaged archives; and the window's
// way in (the loader's unpacking dialog, "Save as LNX...").
#include "model/flagstrings.h"
#include "operations/editors/lynxarchive.h"
#include "runner/workfiles.h"
#include "tools/imagetool/dirlisting.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/windowfixture.h"
#include "ui/mainwindow/allforms.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;
using starlynx::ImageKind;

namespace {

constexpr int kTestBoundMs = 20000;   // a failing wait ends the test instead of hanging it

struct SampleFile {
    const char* name;   // with ",s" or ",u" for SEQ and USR files
    int size;
};

// Files of every size class a Lynx archive lays out differently: several
// blocks, one byte, exactly two blocks, a short last block.
const std::vector<SampleFile> kFiles = {
    {"program", 5000}, {"one byte", 1}, {"exact blocks,s", 508}, {"user file,u", 333}, {"last", 20},
};

QByteArray bytesOf(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed * 13) & 0xff);
    return bytes;
}

QString cbmName(const char* name) { return QString::fromLatin1(name).section(QLatin1Char(','), 0, 0); }

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

class LynxJobs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder"; }
    void TearDown() override { killAll(kMarkerProgram); }

    // An image in the tools folder with the sample files (and `extra`).
    void makeImage(const QString& image, const QString& type, const std::vector<SampleFile>& files)
    {
        ASSERT_EQ(runImageTool(tools, {"-format", "lynx test,lx", type, tools.path(image)}), std::nullopt);
        int seed = 0;
        for (const SampleFile& f : files)
            ASSERT_EQ(writeIntoImage(tools, image, QString::fromLatin1(f.name), bytesOf(f.size, ++seed)), std::nullopt)
                << f.name;
    }

    // The image's files as a pane lists them: block count, name, type.
    QStringList fileLines(const QString& image) const
    {
        QProcess tool;
        tool.start(tools.path(QStringLiteral("c1541")), {tools.path(image), QStringLiteral("-list")});
        tool.waitForFinished(kTestBoundMs);
        QStringList lines = QString::fromLatin1(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (QString& line : lines)
            line.remove(QLatin1Char('\r'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        const std::optional<PaneListing> listing = paneListingFromDirText(lines);
        EXPECT_TRUE(listing.has_value()) << image.toStdString();
        return listing ? listing->lines : QStringList();
    }

    lynx::UnpackRequest unpackRequest(const QString& archive, ImageKind kind) const
    {
        lynx::UnpackRequest r;
        r.toolsFolder = tools.toolsFolder();
        r.archive = archive;
        r.choice.kind = kind;
        r.workingCopy = workfiles::kLeftImage;
        r.markerBoundMs = kTestBoundMs;
        return r;
    }

    lynx::PackRequest packRequest(const QString& target, bool g64 = false) const
    {
        lynx::PackRequest r;
        r.toolsFolder = tools.toolsFolder();
        r.workingCopy = workfiles::kLeftImage;
        r.g64 = g64;
        r.target = target;
        r.markerBoundMs = kTestBoundMs;
        return r;
    }

    // No working file of the archiver is left in the tools folder.
    void expectToolsFolderClean() const
    {
        for (const char* name : {"lynx.d64", "lynx.d71", "lynx.d81", "temp.lnx", "lynxpack.g64", "lynxpack.d64",
                                 "doit.bat", "error.tmp", "abort.tmp", "flag.tmp"})
            EXPECT_FALSE(QFile::exists(tools.path(QString::fromLatin1(name)))) << name;
    }

    ToolsFolder tools;
    QTemporaryDir outside;   // where the user keeps archives
};

struct RoundTrip {
    const char* label;
    const char* imageType;
    ImageKind unpackInto;
    std::vector<SampleFile> extra;
};

class LynxRoundTrips : public LynxJobs, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(LynxRoundTrips, ImageToArchiveToImageKeepsEveryFileByteForByte)
{
    const RoundTrip& c = GetParam();
    std::vector<SampleFile> files = kFiles;
    files.insert(files.end(), c.extra.begin(), c.extra.end());
    const QString source = QStringLiteral("source.") + QString::fromLatin1(c.imageType);
    makeImage(source, QString::fromLatin1(c.imageType), files);
    QFile::remove(tools.path("temp.d64"));   // one a run of the program may have left
    ASSERT_TRUE(QFile::copy(tools.path(source), tools.path("temp.d64")));
    const QByteArray workingCopy = contents(tools.path("temp.d64"));

    // A folder and name with blanks and quotes, in the letter case chosen.
    ASSERT_TRUE(QDir(outside.path()).mkpath(QStringLiteral("My \"Best\" Games")));
    const QString archive = outside.path() + QStringLiteral("/My \"Best\" Games/Side A.LNX");
    const lynx::Outcome packed =
        lynx::packImage(packRequest(archive, QLatin1String(c.imageType) == QLatin1String("g64")), "us");
    ASSERT_EQ(packed.result, lynx::Result::Done) << packed.reason.toStdString();
    ASSERT_TRUE(QFile::exists(archive));
    // Packing leaves the working copy as it was, a G64 one included.
    EXPECT_EQ(contents(tools.path("temp.d64")), workingCopy);
    expectToolsFolderClean();

    const lynx::Outcome unpacked = lynx::unpackArchive(unpackRequest(archive, c.unpackInto), "us");
    ASSERT_EQ(unpacked.result, lynx::Result::Done) << unpacked.reason.toStdString();
    expectToolsFolderClean();
    EXPECT_EQ(fileLines("temp.d64"), fileLines(source));
    int seed = 0;
    for (const SampleFile& f : files)
        EXPECT_EQ(fileInImage(tools, "temp.d64", cbmName(f.name)), bytesOf(f.size, ++seed)) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Images, LynxRoundTrips,
    ::testing::Values(RoundTrip{"d64", "d64", ImageKind::D64, {}},
                      RoundTrip{"g64", "g64", ImageKind::D64, {}},
                      RoundTrip{"d71", "d71", ImageKind::D71, {{"second side", 800 * 254}}},
                      RoundTrip{"d81", "d81", ImageKind::D81, {{"big one", 1500 * 254}, {"tail,s", 9}}},
                      RoundTrip{"d64 into d81", "d64", ImageKind::D81, {}}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.label);
        return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

// ------------------------------------------------------------- cbmconvert

bool haveCbmconvert() { return QProcess::execute(QStringLiteral("sh"), {"-c", "command -v cbmconvert >/dev/null"}) == 0; }

int cbmconvert(const QString& folder, const QStringList& args)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral("cbmconvert"), QStringList{QStringLiteral("-v0")} + args);
    tool.waitForFinished(kTestBoundMs);
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST_F(LynxJobs, ArchivesOfCbmconvertUnpackAndOursUnpackWithIt)
{
    if (!haveCbmconvert())
        GTEST_SKIP() << "cbmconvert not installed";
    makeImage(QStringLiteral("source.d64"), QStringLiteral("d64"), kFiles);

    // cbmconvert packs, we unpack.
    ASSERT_EQ(cbmconvert(tools.toolsFolder(), {"-L", outside.path() + "/theirs.lnx", "-d", "source.d64"}), 0);
    const lynx::Outcome unpacked = lynx::unpackArchive(unpackRequest(outside.path() + "/theirs.lnx", ImageKind::D64), "us");
    ASSERT_EQ(unpacked.result, lynx::Result::Done) << unpacked.reason.toStdString();
    EXPECT_EQ(fileLines("temp.d64"), fileLines("source.d64"));
    int seed = 0;
    for (const SampleFile& f : kFiles)
        EXPECT_EQ(fileInImage(tools, "temp.d64", cbmName(f.name)), bytesOf(f.size, ++seed)) << f.name;

    // We pack, cbmconvert unpacks.
    ASSERT_TRUE(QFile::remove(tools.path("temp.d64")));
    ASSERT_TRUE(QFile::copy(tools.path("source.d64"), tools.path("temp.d64")));
    const lynx::Outcome packed = lynx::packImage(packRequest(outside.path() + "/ours.lnx"), "us");
    ASSERT_EQ(packed.result, lynx::Result::Done) << packed.reason.toStdString();
    ASSERT_EQ(cbmconvert(outside.path(), {"-D4", "theirs.d64", "-l", "ours.lnx"}), 0);
    ASSERT_TRUE(QFile::copy(outside.path() + "/theirs.d64", tools.path("theirs.d64")));
    EXPECT_EQ(fileLines("theirs.d64"), fileLines("source.d64"));
    seed = 0;
    for (const SampleFile& f : kFiles)
        EXPECT_EQ(fileInImage(tools, "theirs.d64", cbmName(f.name)), bytesOf(f.size, ++seed)) << f.name;
}

// ------------------------------------------------------------ failures

struct Damage {
    const char* label;
    std::function<void(QByteArray&)> apply;
};

// The directory of an archive: the line after the signature holds the file
// count, each entry a name line, the block count, the type and the last
// block's byte count.
int directoryStart(const QByteArray& archive) { return archive.indexOf("LYNX"); }

class LynxDamagedArchives : public LynxJobs, public ::testing::WithParamInterface<Damage> {};

TEST_P(LynxDamagedArchives, GiveAClearReasonAndLeaveTheWorkingCopyAlone)
{
    makeImage(QStringLiteral("temp.d64"), QStringLiteral("d64"), kFiles);
    const QString archive = outside.path() + QStringLiteral("/damaged.lnx");
    ASSERT_EQ(lynx::packImage(packRequest(archive), "us").result, lynx::Result::Done);
    QByteArray bytes = contents(archive);
    ASSERT_GT(directoryStart(bytes), 0);
    GetParam().apply(bytes);
    writeBytes(archive, bytes);

    const QByteArray before = contents(tools.path("temp.d64"));
    const lynx::Outcome outcome = lynx::unpackArchive(unpackRequest(archive, ImageKind::D64), "us");
    EXPECT_EQ(outcome.result, lynx::Result::Failed);
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("damaged Lynx archive")) ||
                outcome.reason.contains(QStringLiteral("no image written")))
        << outcome.reason.toStdString();
    EXPECT_EQ(contents(tools.path("temp.d64")), before);
    expectToolsFolderClean();
}

// Replaces the number on the line after position `from` with `number`.
void replaceCountAfter(QByteArray& archive, int from, const QByteArray& number)
{
    int start = archive.indexOf('\r', from) + 1;
    while (archive[start] == ' ')
        ++start;
    int end = start;
    while (end < archive.size() && archive[end] >= '0' && archive[end] <= '9')
        ++end;
    archive.replace(start, end - start, number);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, LynxDamagedArchives,
    ::testing::Values(
        Damage{"truncated_in_the_files", [](QByteArray& a) { a.truncate(a.size() - 3000); }},
        Damage{"truncated_in_the_directory", [](QByteArray& a) { a.truncate(directoryStart(a) + 60); }},
        Damage{"more_files_than_there_are", [](QByteArray& a) { replaceCountAfter(a, directoryStart(a), "9"); }},
        Damage{"wrong_block_count", [](QByteArray& a) {
                   // the first entry's block count: the line after the file count and the name
                   const int countEnd = a.indexOf('\r', a.indexOf('\r', directoryStart(a)) + 1);
                   const int nameEnd = a.indexOf('\r', countEnd + 1);
                   replaceCountAfter(a, nameEnd, "200");
               }},
        Damage{"not_an_archive", [](QByteArray& a) { a = QByteArray(5000, 'x'); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LynxJobs, AMissingArchiveIsReportedAndNothingChanges)
{
    makeImage(QStringLiteral("temp.d64"), QStringLiteral("d64"), kFiles);
    const QByteArray before = contents(tools.path("temp.d64"));
    const lynx::Outcome outcome =
        lynx::unpackArchive(unpackRequest(outside.path() + QStringLiteral("/nowhere.lnx"), ImageKind::D81), "us");
    EXPECT_EQ(outcome.result, lynx::Result::Failed);
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("nowhere.lnx"))) << outcome.reason.toStdString();
    EXPECT_EQ(contents(tools.path("temp.d64")), before);
}

TEST_F(LynxJobs, APathTheScriptCannotCarryIsRefusedBeforeAnythingRuns)
{
    const QString archive = outside.path() + QString::fromUtf8("/\xe6\xb8\xb8\xe6\x88\x8f.lnx");
    const lynx::Outcome outcome = lynx::unpackArchive(unpackRequest(archive, ImageKind::D64), "us");
    EXPECT_EQ(outcome.result, lynx::Result::Failed);
    EXPECT_TRUE(outcome.reason.contains(archive)) << outcome.reason.toStdString();
    EXPECT_FALSE(QFile::exists(tools.path("doit.bat")));
}

TEST_F(LynxJobs, AFailedPackLeavesTheChosenFileUntouched)
{
    writeBytes(tools.path("temp.d64"), QByteArray(1000, 'g'));   // no image the archiver can read
    const QString target = outside.path() + QStringLiteral("/keep.lnx");
    writeBytes(target, "an older archive");
    const lynx::Outcome outcome = lynx::packImage(packRequest(target), "us");
    EXPECT_EQ(outcome.result, lynx::Result::Failed);
    EXPECT_FALSE(outcome.reason.isEmpty());
    EXPECT_EQ(contents(target), QByteArray("an older archive"));
    expectToolsFolderClean();

    // A folder that does not exist: the archive is made, but cannot go there.
    makeImage(QStringLiteral("temp.d64"), QStringLiteral("d64"), kFiles);
    const QString nowhere = outside.path() + QStringLiteral("/no such folder/a.lnx");
    const lynx::Outcome unwritable = lynx::packImage(packRequest(nowhere), "us");
    EXPECT_EQ(unwritable.result, lynx::Result::Failed);
    EXPECT_TRUE(unwritable.reason.contains(nowhere)) << unwritable.reason.toStdString();
    expectToolsFolderClean();
}

TEST_F(LynxJobs, AnAbortStopsTheArchiverAndChangesNothing)
{
    makeImage(QStringLiteral("temp.d64"), QStringLiteral("d64"), kFiles);
    const QByteArray before = contents(tools.path("temp.d64"));
    const QString archive = outside.path() + QStringLiteral("/slow.lnx");
    ASSERT_EQ(lynx::packImage(packRequest(archive), "us").result, lynx::Result::Done);
    // An archiver that never ends by itself.
    QFile::remove(tools.path("starlynx"));
    writeBytes(tools.path("starlynx"), "#!/bin/sh\nwhile :; do sleep 0.1; done\n");
    QFile::setPermissions(tools.path("starlynx"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    lynx::UnpackRequest request = unpackRequest(archive, ImageKind::D64);
    int ticks = 0;
    request.wait = [&ticks] {
        return waitForMarker(25, [&ticks](int) {
            if (++ticks == 20)
                requestAbort();   // what the overlay's abort button does
        }, kTestBoundMs);
    };
    const lynx::Outcome outcome = lynx::unpackArchive(request, "us");
    EXPECT_EQ(outcome.result, lynx::Result::Aborted);
    EXPECT_EQ(findProcess(QStringLiteral("starlynx")), 0);
    EXPECT_EQ(contents(tools.path("temp.d64")), before);
    expectToolsFolderClean();
}

// ------------------------------------------------------------ the window

class LynxWindow : public WindowE2E {
protected:
    void TearDown() override
    {
        Form1->ImageModified = kNein;   // no save question at teardown
        WindowE2E::TearDown();
    }

    QString makeImage(const QString& name, const QString& type)
    {
        const QString path = outside.path() + QLatin1Char('/') + name;
        EXPECT_EQ(runImageTool(tools, {"-format", "lynx test,lx", type, path}), std::nullopt);
        int seed = 0;
        for (const SampleFile& f : kFiles) {
            writeBytes(tools.path("source.bin"), bytesOf(f.size, ++seed));
            EXPECT_EQ(runImageTool(tools, {path, "-write", tools.path("source.bin"), QString::fromLatin1(f.name)}),
                      std::nullopt);
        }
        return path;
    }

    // Opens `archive` as the loader does and answers the unpacking dialog.
    void openArchive(const QString& archive, QRadioButton* TFormLynxToD64::*format, bool ok)
    {
        QTimer::singleShot(0, FormLynxToD64, [=] {
            (FormLynxToD64->*format)->click();
            if (ok)
                FormLynxToD64->Button1->click();
            else
                FormLynxToD64->Button2->click();
        });
        Form1->openImage(archive);
    }

    QTemporaryDir outside;
};

TEST_F(LynxWindow, SaveAsLnxThenOpenTheArchiveIntoD64AndD81ShowsTheSameFiles)
{
    const QString image = makeImage(QStringLiteral("demo.d64"), QStringLiteral("d64"));
    ScriptedPrompter script;
    Form1->openImage(image);
    const QStringList original = listLines(Form1->ListBox1);
    ASSERT_EQ(original.size(), int(kFiles.size()));

    const QString archive = outside.path() + QStringLiteral("/Demo Disk.lnx");
    script.expect(ExpectFile{archive, FileDialogKind::Save});
    Form1->SpeichernalsLNX1Click();
    ASSERT_TRUE(QFile::exists(archive)) << "the archive goes to the path chosen, letter case kept";
    // Proposed beside the image, under its name, as an archive.
    EXPECT_EQ(script.fileRequests().back().defaultSuffix, QStringLiteral("lnx"));
    EXPECT_EQ(script.fileRequests().back().proposedName, QStringLiteral("demo.lnx"));
    EXPECT_EQ(script.fileRequests().back().folder, outside.path());
    EXPECT_EQ(Form1->Busy, 0);

    struct Case {
        QRadioButton* TFormLynxToD64::*button;
        const char* type;
    } const cases[] = {{&TFormLynxToD64::RadioButton1, "d64"}, {&TFormLynxToD64::RadioButton3, "d81"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The unpacked image before is unsaved: the loader asks first.
        if (Form1->ImageModified == kJa)
            script.expect(ExpectMessage{QStringLiteral("Save changes to  unnamed  ?"), PromptAnswer::No, {}});
        openArchive(archive, c.button, true);
        EXPECT_EQ(listLines(Form1->ListBox1), original);
        EXPECT_EQ(Form1->ImagePath, QStringLiteral("New Image ") + c.type);
        EXPECT_EQ(Form1->Pfadangabe->text(), QStringLiteral("New Image ") + c.type);
        EXPECT_EQ(Form1->ImageType, QString::fromLatin1(c.type));
        EXPECT_EQ(Form1->ImageModified, kJa);
        EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral("  unnamed  "));
        EXPECT_EQ(Form1->Busy, 0);
        EXPECT_EQ(Form1->DialogCancelled, 0);
    }
    const QFileInfo unpacked(tools.path("temp.d64"));
    EXPECT_EQ(unpacked.size(), 819200) << "a D81 image";
}

TEST_F(LynxWindow, CancelledOrFailedUnpackingLeavesTheShownImageAsItWas)
{
    const QString image = makeImage(QStringLiteral("keep.d64"), QStringLiteral("d64"));
    ScriptedPrompter script;
    Form1->openImage(image);
    const QStringList shown = listLines(Form1->ListBox1);
    const QByteArray workingCopy = contents(tools.path("temp.d64"));

    const QString damaged = outside.path() + QStringLiteral("/damaged.lnx");
    writeBytes(damaged, QByteArray(3000, 'x'));
    openArchive(damaged, &TFormLynxToD64::RadioButton2, false);   // cancelled
    script.expect(ExpectMessage{QStringLiteral("Error while extracting Lynx archiv.\n\r"), PromptAnswer::Ok,
                                QStringLiteral("Error!")});
    openArchive(damaged, &TFormLynxToD64::RadioButton1, true);    // fails

    // Save still writes to the image, never into the archive.
    EXPECT_EQ(Form1->ImagePath, image);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("keep.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64"));
    EXPECT_EQ(Form1->GroupBox1->title(), QStringLiteral(" keep.d64 "));
    EXPECT_EQ(listLines(Form1->ListBox1), shown);
    EXPECT_EQ(contents(tools.path("temp.d64")), workingCopy);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->DialogCancelled, 0);
    EXPECT_EQ(contents(damaged), QByteArray(3000, 'x'));
}

TEST_F(LynxWindow, PackingAG64KeepsItsWorkingCopyAndAnEmptyImageIsRefused)
{
    const QString image = makeImage(QStringLiteral("disk.g64"), QStringLiteral("g64"));
    ScriptedPrompter script;
    Form1->openImage(image);
    const QByteArray g64 = contents(tools.path("temp.d64"));
    const QString archive = outside.path() + QStringLiteral("/disk");
    script.expect(ExpectFile{archive, FileDialogKind::Save});
    Form1->SpeichernalsLNX1Click();
    EXPECT_TRUE(QFile::exists(archive + QStringLiteral(".lnx"))) << "a name without an extension gets \".lnx\"";
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".prg")));
    EXPECT_EQ(contents(tools.path("temp.d64")), g64);

    Form1->ListBox1->clear();
    script.expect(ExpectMessage{QStringLiteral("Image is empty!"), PromptAnswer::Ok, QStringLiteral("Diskferry")});
    Form1->SpeichernalsLNX1Click();
}

// The archive never goes into the tools folder, where it would overwrite a
// working file or a tool, or be overwritten by the next operation.
TEST_F(LynxWindow, AnArchiveIsNeverWrittenIntoTheToolsFolder)
{
    const QString image = makeImage(QStringLiteral("disk.d64"), QStringLiteral("d64"));
    ScriptedPrompter script;
    Form1->openImage(image);
    const QByteArray workingCopy = contents(tools.path("temp.d64"));
    for (const char* name : {"temp.d64", "c1541", "game.lnx"}) {
        SCOPED_TRACE(name);
        const QString target = tools.path(QString::fromLatin1(name));
        const QByteArray before = contents(target);
        script.expect(ExpectFile{target, FileDialogKind::Save});
        script.expect(ExpectMessage{QStringLiteral("working files and tools"), PromptAnswer::Ok, QStringLiteral("Error!")});
        Form1->SpeichernalsLNX1Click();
        EXPECT_EQ(contents(target), before);
        EXPECT_EQ(contents(tools.path("temp.d64")), workingCopy);
        EXPECT_EQ(Form1->Busy, 0);
    }
    // A new image has no folder: the dialog opens in the home folder.
    Form1->ImagePath = QStringLiteral("New Image d64");
    Form1->ImageFileName = QStringLiteral(" unnamed ");
    script.expect(ExpectFile{std::nullopt, FileDialogKind::Save});
    Form1->SpeichernalsLNX1Click();
    EXPECT_EQ(script.fileRequests().back().folder, QDir::homePath());
    EXPECT_EQ(script.fileRequests().back().proposedName, QStringLiteral("unnamed.lnx"));
}

TEST_F(LynxWindow, TheDialogOffersTracksAndDosOnlyWhereTheyApply)
{
    TFormLynxToD64& d = *FormLynxToD64;
    d.FormShow();
    EXPECT_EQ(d.RadioButton1->text(), QStringLiteral("[D64]  Extract into 1541 disk image"));
    EXPECT_TRUE(d.RadioButton5->isEnabled());
    EXPECT_FALSE(d.RadioButton7->isEnabled());
    EXPECT_EQ(starlynx::unpackOptions(d.checkedChoice()), QStringLiteral(" -4"));

    d.RadioButton5->click();   // 40 tracks
    d.RadioButton7->click();   // Dolphin DOS
    EXPECT_TRUE(d.RadioButton7->isEnabled());
    EXPECT_EQ(starlynx::unpackOptions(d.checkedChoice()), QStringLiteral(" -4 -XP"));

    d.RadioButton2->click();   // D71: the 40-track and DOS choices no longer count
    EXPECT_FALSE(d.RadioButton5->isEnabled());
    EXPECT_FALSE(d.RadioButton7->isEnabled());
    EXPECT_EQ(starlynx::unpackOptions(d.checkedChoice()), QStringLiteral(" -7"));

    Form1->Language = QStringLiteral("de");
    d.FormShow();
    EXPECT_EQ(d.RadioButton2->text(), QStringLiteral("[D71]   Extrahiere Lynx-Archiv in 1571 Disk-Image"));
    EXPECT_EQ(d.Button2->text(), QStringLiteral("Abbrechen"));
}

TEST_F(LynxWindow, AnArchiveOpenedForTheRightPaneLeavesTheLeftImageNamed)
{
    const QString image = makeImage(QStringLiteral("left.d64"), QStringLiteral("d64"));
    ScriptedPrompter script;
    Form1->openImage(image);
    const QStringList files = listLines(Form1->ListBox1);
    script.expect(ExpectFile{outside.path() + QStringLiteral("/a.lnx"), FileDialogKind::Save});
    Form1->SpeichernalsLNX1Click();

    script.expect(ExpectFile{outside.path() + QStringLiteral("/a.lnx"), FileDialogKind::Open});
    QTimer::singleShot(0, FormLynxToD64, [] {
        FormLynxToD64->RadioButton3->click();
        FormLynxToD64->Button1->click();
    });
    Form1->SpeedButton2Click();
    EXPECT_EQ(listLines(Form1->ListBox2), files);
    EXPECT_EQ(QFileInfo(tools.path("temp_re.d64")).size(), 819200) << "a D81 image";
    EXPECT_EQ(Form1->RightHoldsImage, kJa);
    EXPECT_EQ(Form1->ImagePath, image);
    EXPECT_EQ(Form1->ImageFileName, QStringLiteral("left.d64"));
    EXPECT_EQ(Form1->ImageType, QStringLiteral("d64")) << "not the D81 the archive became on the right";
    EXPECT_EQ(Form1->ImageModified, kNein);
    EXPECT_EQ(Form1->Busy, 0);
}

} // namespace
