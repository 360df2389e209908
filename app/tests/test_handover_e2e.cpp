// Handing files to outside programs, end to end: the real scripts through the
// interpreter, the image tool, the drive tools on the virtual drive, and the
// editor stand-ins (editchange adds one to a file's last byte, editkeep
// changes nothing, editfail ends with an error) and the emulator stand-in.
#include "support/copyfixture.h"

#include "model/settingsfile.h"
#include "model/settingsstate.h"
#include "operations/editors/handover.h"
#include "ui/windows/tformeinstellungen.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace df::test {
namespace {

QByteArray withLastByteRaised(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(quint8(bytes.back()) + 1);
    return bytes;
}

class HandOverE2E : public CopyE2E {
protected:
    void SetUp() override
    {
        CopyE2E::SetUp();
        if (HasFatalFailure())
            return;
        // A program folder that was used before may hold notes of its runs.
        for (const char* note : {"editors.log", "emulator.log", "vice.prg"})
            QFile::remove(tools.path(QString::fromLatin1(note)));
        // The stand-ins end at once; only the test about such editors asks.
        handover::setQuickReturnMs(0);
        qputenv("DISKFERRY_EMULATOR_CLOSE_MS", "0");
    }
    void TearDown() override
    {
        handover::setQuickReturnMs(1500);
        CopyE2E::TearDown();
    }

    QString editor(const char* name) const { return tools.path(QString::fromLatin1(name)); }
    // The lines the editor stand-ins noted, each "name<TAB>file<TAB>size".
    QStringList editorStarts() const
    {
        QStringList lines = QString::fromUtf8(bytesOf("editors.log")).split('\n', Qt::SkipEmptyParts);
        return lines;
    }
    QByteArray leftImage() const { return bytesOf("temp.d64"); }
    QByteArray floppy() const { return bytesOf("vdrive/disk.d64"); }
    void expectNoLeftovers() const
    {
        EXPECT_FALSE(QDir(tools.path("handover")).exists());
        for (const char* name : {"doit.bat", "flag.tmp", "abort.tmp", "aus.txt", "error.tmp"})
            EXPECT_FALSE(QFile::exists(tools.path(name))) << name;
        for (const QString& name : QDir(tools.toolsFolder()).entryList({"*.prg"}, QDir::Files))
            ADD_FAILURE() << "left in the tools folder: " << name.toStdString();
    }
    void handFromImage(const QString& name)
    {
        select(Form1->ListBox1, {name});
        Form1->SendePRGanHEXEditor1Click();
    }
    void handFromFloppy(const QString& name)
    {
        select(Form1->ListBox2, {name});
        Form1->SendePRGanHexEditor2Click();
    }
};

// ------------------------------------------------------------ hex editor, image

TEST_F(HandOverE2E, ImageFileChangedByTheEditorIsTakenBackIntoTheWorkingCopy)
{
    Form1->HexEditorPath = editor("editchange");
    const QByteArray before = fileIn("temp.d64", "my prog.v2");
    handFromImage("my prog.v2");
    EXPECT_EQ(fileIn("temp.d64", "my prog.v2"), withLastByteRaised(before));
    EXPECT_EQ(fileIn("temp.d64", "first"), leftFiles.at("first")) << "the other files stay";
    EXPECT_EQ(Form1->ImageModified, kJa);
    ASSERT_EQ(editorStarts().size(), 1);
    EXPECT_EQ(editorStarts().first(), "editchange\thandover/my_prog_v2.prg\t600");
    expectNoLeftovers();
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_EQ(Form1->HexFromFloppy, "");
}

TEST_F(HandOverE2E, ImageFileWithCapitalsInItsNameComesBackUnderTheListedName)
{
    const QByteArray bytes("\x01\x08" "capitals", 10);
    putFile("left.d64", "HeLLo", bytes);
    Form1->openImage(tools.path("left.d64"));
    ASSERT_TRUE(leftHas("HeLLo"));
    Form1->HexEditorPath = editor("editchange");
    handFromImage("HeLLo");
    EXPECT_EQ(fileIn("temp.d64", "HeLLo"), withLastByteRaised(bytes));
    EXPECT_TRUE(fileIn("temp.d64", "hello").isEmpty()) << "written back under a lower-case name";
    EXPECT_EQ(Form1->ImageModified, kJa);
    expectNoLeftovers();
}

TEST_F(HandOverE2E, ImageFileLeftAsItWasOrAFailingEditorChangesNothing)
{
    const struct {
        const char* editor;
        std::vector<ExpectMessage> messages;
    } cases[] = {
        {"editkeep", {}},
        {"editfail", {{"ended with an error (exit code 3)", PromptAnswer::Ok, "Diskferry"}}},
    };
    for (const auto& c : cases) {
        Form1->HexEditorPath = editor(c.editor);
        Form1->ImageModified = kNein;
        const QByteArray image = leftImage();
        {
            ScriptedPrompter prompts;
            for (const ExpectMessage& message : c.messages)
                prompts.expect(message);
            handFromImage("first");
        }
        EXPECT_EQ(leftImage(), image) << c.editor;
        EXPECT_EQ(Form1->ImageModified, kNein) << c.editor;
        expectNoLeftovers();
    }
    EXPECT_EQ(editorStarts().size(), 2);
}

TEST_F(HandOverE2E, AProgramPathWithBlanksStaysOnePath)
{
    const QString folder = tools.path("my editors");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(editor("editchange"), folder + "/editchange"));
    QFile::setPermissions(folder + "/editchange", QFile::permissions(editor("editchange")));
    Form1->HexEditorPath = folder + "/editchange";
    handFromImage("third");
    EXPECT_EQ(fileIn("temp.d64", "third"), withLastByteRaised(leftFiles.at("third")));
    EXPECT_TRUE(QFile::exists(folder + "/editors.log"));
}

TEST_F(HandOverE2E, AnEditorThatReturnsAtOnceIsAskedAboutBeforeAnythingIsDecided)
{
    handover::setQuickReturnMs(60 * 60 * 1000);
    Form1->HexEditorPath = editor("editkeep");
    const QByteArray image = leftImage();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"returned at once", PromptAnswer::Cancel, "Diskferry"});
    handFromImage("first");
    EXPECT_EQ(leftImage(), image);
    EXPECT_EQ(Form1->ImageModified, kNein);
}

TEST_F(HandOverE2E, AMissingEditorPathAsksAndTheChosenEditorIsUsedAndKept)
{
    Form1->HexEditorPath.clear();
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Could not found HexEditor!\n\r \n\rWould you like to set path now?",
                                     PromptAnswer::No, "Diskferry"});
        handFromImage("first");
    }
    EXPECT_TRUE(editorStarts().isEmpty());
    {
        ScriptedPrompter prompts;
        prompts.expect(ExpectMessage{"Could not found HexEditor!", PromptAnswer::Yes, "Diskferry"});
        prompts.expect(ExpectFile{editor("editchange")});
        handFromImage("first");
    }
    EXPECT_EQ(Form1->HexEditorPath, editor("editchange"));
    EXPECT_EQ(fileIn("temp.d64", "first"), withLastByteRaised(leftFiles.at("first")));
    const SettingsReadResult stored = readSettingsFile(tools.path("diskferry.ini"));
    EXPECT_EQ(stored.values.HexEditorPath, editor("editchange")) << "the settings were written";
}

// ------------------------------------------------------------------ text editor

TEST_F(HandOverE2E, SeqFileGoesToTheTextEditorAndComesBackAsSeq)
{
    putFile("left.d64", "notes,s", QByteArray("some notes\r", 11));
    Form1->openImage(tools.path("left.d64"));
    Form1->TextEditorPath = editor("editchange");
    Form1->HexEditorPath = editor("editfail");   // must not be the one started
    select(Form1->ListBox1, {"notes"});
    Form1->bergebeSEQanTextEditor1Click();
    EXPECT_EQ(Form1->HandOverTarget, "Hex");
    EXPECT_EQ(fileIn("temp.d64", "notes"), QByteArray("some notes\x0e", 11));
    Form1->LoadGivenImage = kJa;
    Form1->D64DIRClick();
    const QStringList listed = lines(Form1->ListBox1).filter("\"notes\"");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed.first().endsWith("seq")) << listed.first().toStdString();
    ASSERT_EQ(editorStarts().size(), 1);
    // A text editor takes the file for text by its name.
    EXPECT_TRUE(editorStarts().first().startsWith("editchange\thandover/notes.seq"))
        << editorStarts().first().toStdString();
}

// ------------------------------------------------------------- hex editor, floppy

TEST_F(HandOverE2E, FloppyFileChangedByTheEditorReplacesTheOldOneUnderItsOwnName)
{
    Form1->HexEditorPath = editor("editchange");
    Form1->TransferMode = "--transfer=original";   // single files go in serial2
    const QByteArray before = fileInImage(tools, "vdrive/disk.d64", "hello");
    ASSERT_FALSE(before.isEmpty());
    handFromFloppy("hello");
    EXPECT_EQ(fileInImage(tools, "vdrive/disk.d64", "hello"), withLastByteRaised(before));
    Form1->cbmDIRClick();
    EXPECT_TRUE(rightHas("hello"));
    EXPECT_FALSE(lines(Form1->ListBox2).join('|').contains("df-edit"))
        << lines(Form1->ListBox2).join('\n').toStdString();
    EXPECT_EQ(Form1->ListBox2->count(), 3);
    EXPECT_EQ(Form1->HexFromFloppy, kNein);
    EXPECT_EQ(Form1->ImageModified, kNein) << "the left image was not touched";
    expectNoLeftovers();
}

TEST_F(HandOverE2E, FloppyFileLeftAsItWasIsNotWrittenAgain)
{
    Form1->HexEditorPath = editor("editkeep");
    const QByteArray disk = floppy();
    handFromFloppy("hello");
    EXPECT_EQ(floppy(), disk);
    ASSERT_EQ(editorStarts().size(), 1);
    expectNoLeftovers();
}

TEST_F(HandOverE2E, AFloppyFileNamedLikeAToolLeavesTheToolAlone)
{
    const QByteArray tool = bytesOf("cbmctrl");
    makeImage("vdrive/names.d64", {{"cbmctrl", QByteArray("\x01\x08tool name", 11)}});
    insertDisk("names.d64");
    ASSERT_TRUE(rightHas("cbmctrl"));
    Form1->HexEditorPath = editor("editchange");
    handFromFloppy("cbmctrl");
    EXPECT_EQ(bytesOf("cbmctrl"), tool);
    EXPECT_EQ(fileInImage(tools, "vdrive/names.d64", "cbmctrl"), QByteArray("\x01\x08tool namf", 11));
    expectNoLeftovers();
}

TEST_F(HandOverE2E, AFloppyWriteBackThatFailsKeepsTheOldFile)
{
    Form1->HexEditorPath = editor("editchange");
    const QByteArray disk = floppy();
    // The write-back meets a write-protected disk.
    setDrive({{"write_protect", "yes"}});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"could not be written back", PromptAnswer::Ok, "Diskferry"});
    handFromFloppy("hello");
    EXPECT_EQ(floppy(), disk);
    expectNoLeftovers();
}

TEST_F(HandOverE2E, AnAbortedFloppyFetchStartsNoEditorAndLeavesNothingBehind)
{
    Form1->HexEditorPath = editor("editchange");
    const QByteArray disk = floppy();
    // The drive hangs in the read; the user aborts.
    setDrive({{"hang", "cbmcopy"}});
    QTimer::singleShot(400, [this] {
        setDrive({{"hang", ""}});
        Form1->requestAbort();
    });
    handFromFloppy("hello");
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_TRUE(editorStarts().isEmpty());
    EXPECT_EQ(floppy(), disk);
    expectNoLeftovers();
}

// -------------------------------------------------------------------- emulators

TEST_F(HandOverE2E, EachMachineReceivesThePrg)
{
    Form1->ViceFolder = tools.toolsFolder() + '/';
    deriveEmulatorPaths(*Form1);
    // Through the popup's items, which a loaded image makes reachable.
    const struct {
        const char* item;
        const char* program;
    } cases[] = {
        {"C641", "x64"}, {"C1281", "x128"}, {"C16116Plus41", "xplus4"}, {"VIC201", "xvic"}, {"PET1", "xpet"},
    };
    int started = 0;
    for (const auto& c : cases) {
        select(Form1->ListBox1, {"first"});
        ASSERT_TRUE(Form1->item(QString::fromLatin1(c.item))->isEnabled()) << c.item;
        Form1->item(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(Form1->EmulatorMachine, "64") << c.program;
        EXPECT_EQ(bytesOf("vice.prg"), leftFiles.at("first")) << c.program;
        ++started;
        // The emulator is not waited for: its note comes when it comes.
        QElapsedTimer clock;
        clock.start();
        QStringList log;
        while (clock.elapsed() < 20000) {
            log = QString::fromUtf8(bytesOf("emulator.log")).split('\n', Qt::SkipEmptyParts);
            if (log.size() >= started)
                break;
            QThread::msleep(20);
        }
        ASSERT_EQ(log.size(), started) << c.program;
        EXPECT_EQ(log.last(), QString::fromLatin1(c.program) + "\tvice.prg");
    }
}

TEST_F(HandOverE2E, AFailedReadNeverStartsTheEmulatorWithAnOldProgram)
{
    Form1->ViceFolder = tools.toolsFolder() + '/';
    deriveEmulatorPaths(*Form1);
    QFile old(tools.path("vice.prg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\x01\x08old", 5);
    old.close();
    // The file goes from the working copy behind the pane's back.
    c1541({tools.path("temp.d64"), "-delete", "first"});
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"File read error!", PromptAnswer::Ok, "Diskferry"});
    select(Form1->ListBox1, {"first"});
    Form1->C641Click();
    EXPECT_FALSE(QFile::exists(tools.path("vice.prg")));
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(tools.path("emulator.log")));
}

TEST_F(HandOverE2E, AnEmulatorMissingFromTheSettingsFolderAsksAndNoGoesBackToTheC64)
{
    Form1->ViceFolder = tools.path("no such folder") + '/';
    deriveEmulatorPaths(*Form1);
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Could not found Vice emulator!", PromptAnswer::No, "Diskferry!"});
    select(Form1->ListBox1, {"first"});
    Form1->C1281Click();
    EXPECT_EQ(Form1->EmulatorMachine, "64");
    EXPECT_FALSE(QFile::exists(tools.path("vice.prg")));
}

// ----------------------------------------------------------------- image editor

TEST_F(HandOverE2E, TheImageEditorWorksOnACopyThatReplacesTheWorkingCopyWhenChanged)
{
    Form1->DirMasterPath = editor("editchange");
    const QByteArray image = leftImage();
    Form1->ImageModified = kNein;
    Form1->SendeImageanDirMaster1Click();
    EXPECT_EQ(leftImage(), withLastByteRaised(image));
    EXPECT_EQ(Form1->ImageModified, kJa);
    ASSERT_EQ(editorStarts().size(), 1);
    EXPECT_TRUE(editorStarts().first().startsWith("editchange\thandover/temp.d64\t174848"));
    EXPECT_EQ(Form1->ListBox1->count(), int(leftFiles.size())) << "listed again";
    expectNoLeftovers();

    Form1->DirMasterPath = editor("editkeep");
    Form1->ImageModified = kNein;
    const QByteArray kept = leftImage();
    Form1->SendeImageanDirMaster1Click();
    EXPECT_EQ(leftImage(), kept);
    EXPECT_EQ(Form1->ImageModified, kNein);
}

TEST_F(HandOverE2E, WithoutAnImageEditorPathTheHandOverAsks)
{
    Form1->DirMasterPath.clear();
    const QByteArray image = leftImage();
    ScriptedPrompter prompts;
    prompts.expect(ExpectMessage{"Could not found DirMaster!\n\r \n\rWould you like to set path now?", PromptAnswer::No,
                                 "Diskferry!"});
    Form1->SendeImageanDirMaster1Click();
    EXPECT_EQ(leftImage(), image);
    EXPECT_TRUE(editorStarts().isEmpty());
}

}   // namespace
}   // namespace df::test
