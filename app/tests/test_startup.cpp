// Program start: the settings file, the marker files, the OpenCBM check and
// the first show.
#include "ui/mainwindow/allforms.h"
#include "model/flagstrings.h"
#include "model/programfolder.h"
#include "model/settingsfile.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

namespace {

QByteArray settingsWith(std::function<void(StoredSettings&)> change)
{
    StoredSettings values = firstRunSettings();
    change(values);
    return encodeSettingsFile(values);
}

TEST(Startup, GoodSettingsFileFillsTheStateRecord)
{
    ProgramFolder folder;
    folder.write(QStringLiteral("bin/diskferry.ini"), settingsWith([](StoredSettings& v) {
                     v.Language = QStringLiteral("de");
                     v.ViceFolder = QStringLiteral("/opt/vice");
                     v.SerialD64Seconds = 95;
                     v.TransferMode = QStringLiteral("--transfer=parallel");
                     v.FontColour = QStringLiteral("$000000FF");
                     v.BackColour = QStringLiteral("$00FF0000");
                 }));
    ScriptedPrompter script;   // a good file: no message
    FormSet forms;
    EXPECT_EQ(Form1->Language, QStringLiteral("de"));
    EXPECT_EQ(Form1->SerialD64Seconds, 95);
    EXPECT_EQ(Form1->TransferMode, QStringLiteral("--transfer=parallel"));
    EXPECT_EQ(Form1->X64Path, QStringLiteral("/opt/vice/x64"));
    EXPECT_EQ(Form1->XpetPath, QStringLiteral("/opt/vice/xpet"));
    EXPECT_TRUE(Form1->item(QStringLiteral("Deutsch1"))->isChecked());
    EXPECT_FALSE(Form1->item(QStringLiteral("English1"))->isChecked());
    // Colours are $00BBGGRR: the lists red on blue, the one-line fields inverse.
    EXPECT_EQ(Form1->ListBox1->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(Form1->ListBox1->palette().color(QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(Form1->DiskName->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(Form1->BlockFree2->palette().color(QPalette::Base), QColor(Qt::red));
    // The fixed start values.
    EXPECT_EQ(Form1->ProgramFolder, folder.path());
    EXPECT_EQ(Form1->ToolsFolder, folder.toolsPath());
    EXPECT_EQ(Form1->ScriptPath, folder.path() + QStringLiteral("/bin/doit.bat"));
    EXPECT_EQ(Form1->DriveDetection, QStringLiteral("auto"));
    EXPECT_EQ(Form1->EmulatorMachine, QStringLiteral("64"));
    EXPECT_EQ(Form1->LoadGivenImage, kNein);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(QDir::currentPath(), folder.path()) << "creation ends in the program folder";
    EXPECT_FALSE(QFile::exists(folder.tool(QStringLiteral("doit.bat"))));
    EXPECT_FALSE(QFile::exists(folder.tool(QStringLiteral("aus.txt"))));
}

struct BadSettingsCase {
    const char* name;
    std::optional<QByteArray> file;   // nothing: no file at all
    const char* messagePart;
};

void PrintTo(const BadSettingsCase& c, std::ostream* os) { *os << c.name; }

class StartupWithBadSettings : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(StartupWithBadSettings, TellsTheUserAndStartsOnDefaults)
{
    const BadSettingsCase& c = GetParam();
    ProgramFolder folder;
    QFile::remove(folder.tool(QStringLiteral("diskferry.ini")));
    if (c.file)
        folder.write(QStringLiteral("bin/diskferry.ini"), *c.file);
    ScriptedPrompter script;
    script.expect(ExpectMessage{QString::fromLatin1(c.messagePart), PromptAnswer::Ok, {}});
    FormSet forms;
    EXPECT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->Language, firstRunSettings().Language);
    EXPECT_EQ(Form1->SerialD64Seconds, firstRunSettings().SerialD64Seconds);
    EXPECT_EQ(Form1->FontColour, firstRunSettings().FontColour);
    ASSERT_FALSE(script.messages().empty());
    EXPECT_TRUE(script.messages()[0].text.contains(QStringLiteral("diskferry.ini")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupWithBadSettings,
    ::testing::Values(BadSettingsCase{"Missing", std::nullopt, "could not be read"},
                      BadSettingsCase{"Short", QByteArray("[Pfad zu Vice Emulator]\r\n\r\n[Pfad]\r\n\r\n"), "62"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, MarkerFilesAddTheirCaptionSuffixes)
{
    struct Row { bool has64, has32; const char* suffix; };
    const Row rows[] = {
        {false, false, ""},
        {true, false, "                    - 64Bit System + 64Bit CPU only -"},
        {false, true, "                    - 32Bit System (regardless of CPU type) only -"},
        {true, true, "                    - 64Bit System + 64Bit CPU only -"
                     "                    - 32Bit System (regardless of CPU type) only -"},
    };
    for (const Row& r : rows) {
        ProgramFolder folder;
        if (r.has64)
            folder.write(QStringLiteral("bin/64bit"), "");
        if (r.has32)
            folder.write(QStringLiteral("bin/32bit"), "");
        FormSet forms;
        EXPECT_EQ(Form1->windowTitle().toStdString(), std::string("Diskferry v0.4e beta") + r.suffix);
    }
}

TEST(OpenCbmCheck, FindsTheErrorLineInAnyLetterCase)
{
    const QString line = QStringLiteral("*** There were errors in the current configuration.");
    EXPECT_TRUE(hasOpenCbmConfigError({QStringLiteral("x"), line}));
    EXPECT_TRUE(hasOpenCbmConfigError({line.toLower()}));
    EXPECT_FALSE(hasOpenCbmConfigError({line + QLatin1Char(' ')}));
    EXPECT_FALSE(hasOpenCbmConfigError({QStringLiteral("The configuration is OK.")}));
    EXPECT_FALSE(hasOpenCbmConfigError({}));
}

struct CheckCase {
    const char* name;
    const char* checkOutput;     // what our "instcbm --check" prints
    const char* checkAtStart;    // settings value 5
    bool asks;
    PromptAnswer answer;
    int configError;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class OpenCbmCheckAtStart : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OpenCbmCheckAtStart, AsksToInstallOnlyWhenConfiguredAndDisablesFloppyCommands)
{
    const CheckCase& c = GetParam();
    ProgramFolder folder;
    folder.write(QStringLiteral("bin/diskferry.ini"),
                 settingsWith([&](StoredSettings& v) { v.CheckOpenCbmAtStart = QString::fromLatin1(c.checkAtStart); }));
    // A check tool of the test's own that prints the given text.
    QFile::remove(folder.tool(QStringLiteral("instcbm")));
    folder.write(QStringLiteral("bin/instcbm"),
                 QByteArray("#!/bin/sh\nif [ \"$1\" = --check ]; then printf '%s\\n' 'instcbm check' '")
                     + c.checkOutput + "'; else echo installed > installed.txt; fi\n");
    QFile::setPermissions(folder.tool(QStringLiteral("instcbm")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ScriptedPrompter script;
    if (c.asks) {
        script.expect(ExpectMessage{QStringLiteral("Do you wish to install CBM4Win 0.4.2 now"), c.answer,
                                    QStringLiteral("CBM4Win 0.4.2 check")});
        if (c.answer == PromptAnswer::Yes)
            script.expect(ExpectMessage{QStringLiteral("Diskferry needs to be resarted!"), PromptAnswer::Ok,
                                        QStringLiteral("CBM4Win Installation!")});
    }
    FormSet forms;
    EXPECT_EQ(Form1->OpenCbmConfigError, c.configError);
    EXPECT_EQ(QFile::exists(folder.tool(QStringLiteral("installed.txt"))), c.answer == PromptAnswer::Yes);
    Form1->FormShow();
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("SpeedButtonReset")), c.configError == 0);
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("LadeDirector1")), c.configError == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OpenCbmCheckAtStart,
    ::testing::Values(
        CheckCase{"Clean", "The configuration is OK.", "true", false, PromptAnswer::Ok, 0},
        CheckCase{"ErrorAnswerNo", "*** There were errors in the current configuration.", "true", true,
                  PromptAnswer::No, 1},
        CheckCase{"ErrorLowerCaseAnswerNo", "*** there were errors in the current configuration.", "true", true,
                  PromptAnswer::No, 1},
        CheckCase{"ErrorAnswerYesInstalls", "*** There were errors in the current configuration.", "true", true,
                  PromptAnswer::Yes, 0},
        CheckCase{"ErrorButCheckOff", "*** There were errors in the current configuration.", "false", false,
                  PromptAnswer::Ok, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, FirstShowLeavesTheToolsFolderCurrent)
{
    ProgramFolder folder;
    FormSet forms;
    Form1->FormShow();
    EXPECT_EQ(QDir::currentPath(), folder.toolsPath());
    EXPECT_EQ(Form1->SavedFolder, folder.path());
}

} // namespace

// ------------------------------------------------- which program folder

namespace {

enum class Bin { None, Folder, File };

struct FolderCase {
    const char* name;
    Bin startBin;
    Bin programBin;
    bool fromStart;     // expected: the start folder (else the program file's)
    bool usable;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolderChoiceTest : public ::testing::TestWithParam<FolderCase> {};

void makeBin(const QString& folder, Bin bin)
{
    if (bin == Bin::Folder)
        QDir(folder).mkdir(QStringLiteral("bin"));
    if (bin == Bin::File) {
        QFile file(folder + QStringLiteral("/bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

TEST_P(ProgramFolderChoiceTest, TakesTheFirstFolderHoldingTheToolsFolder)
{
    const FolderCase& c = GetParam();
    QTemporaryDir start, program;
    makeBin(start.path(), c.startBin);
    makeBin(program.path(), c.programBin);
    const ProgramFolderChoice choice = chooseProgramFolder(start.path(), program.path());
    EXPECT_EQ(choice.folder, c.fromStart ? start.path() : program.path());
    EXPECT_EQ(choice.toolsUsable, c.usable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderChoiceTest,
    ::testing::Values(FolderCase{"StartedInItsOwnFolder", Bin::Folder, Bin::None, true, true},
                      FolderCase{"StartFolderWinsOverTheProgramFile", Bin::Folder, Bin::Folder, true, true},
                      FolderCase{"StartedFromElsewhere", Bin::None, Bin::Folder, false, true},
                      FolderCase{"ABinFileIsNoToolsFolder", Bin::File, Bin::Folder, false, true},
                      FolderCase{"NoToolsFolderAnywhere", Bin::None, Bin::None, false, false},
                      FolderCase{"OnlyBinFiles", Bin::File, Bin::File, false, false}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------- an installed program

namespace {

// <root>/usr/bin (the program file), lib/diskferry (the tools), share/diskferry
// (the first-run folder), made read-only like a package's files.
struct InstalledTree {
    QTemporaryDir root;
    QString prefix = root.path() + QStringLiteral("/usr");
    QString programFileFolder = prefix + QStringLiteral("/bin");
    QString tools = prefix + QStringLiteral("/lib/diskferry");
    QString firstRun = prefix + QStringLiteral("/share/diskferry");

    InstalledTree()
    {
        for (const QString& folder : {programFileFolder, tools, firstRun + QStringLiteral("/bin/vdrive"),
                                      firstRun + QStringLiteral("/doc"), firstRun + QStringLiteral("/demo")})
            QDir().mkpath(folder);
        write(tools + QStringLiteral("/dfcmd"), "#!/bin/sh\n");
        QFile::setPermissions(tools + QStringLiteral("/dfcmd"), QFile::ReadOwner | QFile::ExeOwner);
        write(firstRun + QStringLiteral("/bin/diskferry.ini"), "first run\n");
        write(firstRun + QStringLiteral("/bin/vdrive/drive.ini"), "model = 1541\n");
        write(firstRun + QStringLiteral("/doc/Hilfe.html"), "help\n");
        // The font is another package's file, reached by a relative link.
        QDir().mkpath(prefix + QStringLiteral("/share/fonts"));
        write(prefix + QStringLiteral("/share/fonts/cbm.ttf"), "font\n");
        QFile::link(QStringLiteral("../../fonts/cbm.ttf"), firstRun + QStringLiteral("/bin/CBM Diskferry.ttf"));
        readOnly(prefix);
    }
    ~InstalledTree()
    {
        QDirIterator it(prefix, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::permissions(it.filePath()) | QFile::WriteOwner);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void readOnly(const QString& folder)
    {
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList all{folder};
        while (it.hasNext())
            all << it.next();
        for (const QString& path : all)
            QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                                       QFile::WriteGroup | QFile::WriteOther));
    }
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(InstalledProgram, IsFoundFromTheProgramFilesFolder)
{
    InstalledTree tree;
    const auto parts = installedParts(tree.programFileFolder);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->tools, tree.tools);
    EXPECT_EQ(parts->firstRun, tree.firstRun);
    QTemporaryDir notInstalled;
    EXPECT_FALSE(installedParts(notInstalled.path()));
}

// A home folder with a "bin" of its own is no program folder; the user gets
// a folder of their own, made from the first-run folder, writable though the
// installed files are not, with the help files reached where they are installed.
TEST(InstalledProgram, StartedAnywhereUsesTheUsersOwnFolder)
{
    InstalledTree tree;
    QTemporaryDir home, data;
    QDir(home.path()).mkdir(QStringLiteral("bin"));
    const ProgramFolderChoice choice = chooseProgramFolder(home.path(), tree.programFileFolder, data.path());
    const QString own = data.path() + QStringLiteral("/diskferry");
    EXPECT_EQ(choice.folder, own);
    EXPECT_TRUE(choice.toolsUsable);
    EXPECT_EQ(choice.installedTools, tree.tools);
    EXPECT_EQ(contentOf(own + QStringLiteral("/bin/diskferry.ini")), "first run\n");
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/bin/diskferry.ini")).isWritable());
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/bin/vdrive/drive.ini")).isWritable());
    EXPECT_TRUE(toolsFolderUsable(own + QStringLiteral("/bin/vdrive")));
    EXPECT_EQ(contentOf(own + QStringLiteral("/doc/Hilfe.html")), "help\n");
    EXPECT_EQ(contentOf(own + QStringLiteral("/bin/CBM Diskferry.ttf")), "font\n");
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/bin")).isEmpty());
}

TEST(InstalledProgram, KeepsWhatTheUsersFolderHolds)
{
    InstalledTree tree;
    QTemporaryDir data;
    const QString settings = data.path() + QStringLiteral("/diskferry/bin/diskferry.ini");
    chooseProgramFolder({}, tree.programFileFolder, data.path());
    InstalledTree::write(settings, "the user's settings\n");
    const ProgramFolderChoice again = chooseProgramFolder({}, tree.programFileFolder, data.path());
    EXPECT_TRUE(again.toolsUsable);
    EXPECT_EQ(contentOf(settings), "the user's settings\n");
}

TEST(InstalledProgram, TwoUsersGetTwoFolders)
{
    InstalledTree tree;
    QTemporaryDir first, second;
    const ProgramFolderChoice a = chooseProgramFolder({}, tree.programFileFolder, first.path());
    const ProgramFolderChoice b = chooseProgramFolder({}, tree.programFileFolder, second.path());
    EXPECT_TRUE(a.toolsUsable);
    EXPECT_TRUE(b.toolsUsable);
    EXPECT_NE(a.folder, b.folder);
    EXPECT_TRUE(a.folder.startsWith(first.path()));
    EXPECT_TRUE(b.folder.startsWith(second.path()));
}

// Started in a program folder (one whose tools folder holds the settings), an
// installed program works there, as an unpacked copy does.
TEST(InstalledProgram, StartedInAProgramFolderWorksThere)
{
    InstalledTree tree;
    QTemporaryDir start, data;
    QDir(start.path()).mkdir(QStringLiteral("bin"));
    InstalledTree::write(start.path() + QStringLiteral("/bin/diskferry.ini"), "mine\n");
    const ProgramFolderChoice choice = chooseProgramFolder(start.path(), tree.programFileFolder, data.path());
    EXPECT_EQ(choice.folder, start.path());
    EXPECT_TRUE(choice.installedTools.isEmpty());
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

TEST(InstalledProgram, UserDataFolderFollowsXdgDataHome)
{
    EXPECT_EQ(userDataFolder(QStringLiteral("/data/ann/"), QStringLiteral("/home/ann")), QStringLiteral("/data/ann"));
    EXPECT_EQ(userDataFolder({}, QStringLiteral("/home/ann")), QStringLiteral("/home/ann/.local/share"));
    EXPECT_EQ(userDataFolder(QStringLiteral("relative"), QStringLiteral("/home/ann")),
              QStringLiteral("/home/ann/.local/share"));
}

// Started in a folder without tools (the test program's own folder has none
// either): one message at once, no script, nothing written where it started.
TEST(Startup, WithoutAToolsFolderSaysSoAndWritesNothing)
{
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    ScriptedPrompter script;
    script.expect(ExpectMessage{QStringLiteral("cannot start"), PromptAnswer::Ok, QStringLiteral("Diskferry")});
    {
        FormSet forms;
        EXPECT_TRUE(Form1->toolsFolderMissing());
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

} // namespace
