// Copies between the panes end to end: the real scripts through the
// interpreter, the image tool and the drive tools on the virtual drive, in a
// temporary program folder.
#include "core/allforms.h"
#include "core/flagstrings.h"
#include "core/scriptrunner.h"
#include "support/imagetool.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace df;
using test::ExpectMessage;
using test::ScriptedPrompter;

class CopyE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        setDrive({});
        QDir::setCurrent(tools.programFolder());
        forms = std::make_unique<FormSet>();
        Form1->Language = QStringLiteral("us");
        Form1->TransferMode = QStringLiteral("--transfer=serial2");
        Form1->SerialD64Seconds = 1;
        // The left image: two PRG files with known bytes and a SEQ file.
        c1541({"-format", "left side,ls", "d64", tools.path("left.d64")});
        for (const auto& [name, bytes] : leftFiles) {
            QFile file(tools.path("source.bin"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            c1541({tools.path("left.d64"), "-write", tools.path("source.bin"), name});
        }
        QFile::remove(tools.path("source.bin"));
        Form1->openImage(tools.path("left.d64"));
        ASSERT_EQ(Form1->ListBox1->count(), 2);
        Form1->cbmDIRClick();
        ASSERT_EQ(Form1->ListBox2->count(), 3) << "the demo disk";
    }
    void TearDown() override
    {
        Form1->ImageModified = kNein;
        forms.reset();
        killAll(QStringLiteral("cbmcopy.exe"));
    }

    void setDrive(const std::map<QString, QString>& changes)
    {
        std::map<QString, QString> settings{{"model", "1541"},     {"device", "8"},     {"parallel", "no"},
                                            {"connected", "yes"},  {"disk", "disk.d64"}, {"time_factor", "0"},
                                            {"hang", ""},          {"driver_installed", "yes"}, {"write_protect", "no"}};
        for (const auto& [key, value] : changes)
            settings[key] = value;
        QFile ini(tools.path(QStringLiteral("vdrive/drive.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const auto& [key, value] : settings)
            ini.write((key + QStringLiteral(" = ") + value + '\n').toUtf8());
    }

    void c1541(const QStringList& args)
    {
        QProcess tool;
        tool.start(tools.path("c1541"), args);
        ASSERT_TRUE(tool.waitForFinished(20000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    // The bytes of `name` in the image at `image` (in the tools folder).
    QByteArray fileIn(const QString& image, const QString& name)
    {
        QFile::remove(tools.path("probe.prg"));
        QProcess tool;
        tool.start(tools.path("c1541"), {tools.path(image), "-read", name, tools.path("probe.prg")});
        tool.waitForFinished(20000);
        QFile file(tools.path("probe.prg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList lines(const QListWidget* list) { return test::listLines(list); }
    static void select(QListWidget* list, const QStringList& names) { test::selectByName(list, names); }
    bool leftHas(const QString& name) const { return lines(Form1->ListBox1).join('|').contains('"' + name + '"'); }
    bool rightHas(const QString& name) const { return lines(Form1->ListBox2).join('|').contains('"' + name + '"'); }

    const std::map<QString, QByteArray> leftFiles{{"first", QByteArray("\x01\x08" "first file bytes", 18)},
                                                  {"my prog.v2", QByteArray(600, '\x5a')}};
    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    test::ToolsFolder tools;
    std::unique_ptr<FormSet> forms;
};

TEST_F(CopyE2E, FloppyFileArrivesInTheImageUnchanged)
{
    select(Form1->ListBox2, {"counting bytes"});
    Form1->ListBox4 = QStringList{Form1->ListBox2->currentItem()->text()};
    const int freeBefore = Form1->BlockFree->text().section(' ', 0, 0).toInt();
    // A stale ".prg" in the tools folder must not pass for the file read.
    QFile stale(tools.path("zzz.prg"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    {
        ScriptedPrompter script;
        Form1->SendePRGD64ImageClick();
    }
    EXPECT_TRUE(leftHas("counting bytes"));
    EXPECT_EQ(Form1->BlockFree->text(), QString::number(freeBefore - 4) + " blocks free.");
    EXPECT_EQ(Form1->ImageModified, kJa);
    EXPECT_EQ(Form1->Busy, 0);
    const QByteArray onDisk = fileIn("vdrive/disk.d64", "counting bytes");
    ASSERT_FALSE(onDisk.isEmpty());
    EXPECT_EQ(fileIn("temp.d64", "counting bytes"), onDisk);
    EXPECT_TRUE(QFile::exists(tools.path("zzz.prg")));
    for (const char* leftover : {"counting_bytes.prg", "counting_bytes", "error.tmp", "doit.bat"})
        EXPECT_FALSE(QFile::exists(tools.path(leftover))) << leftover;
}

TEST_F(CopyE2E, ImageFileArrivesOnTheFloppyUnchanged)
{
    select(Form1->ListBox1, {"first"});
    {
        ScriptedPrompter script;
        Form1->SendePRGanCBMLaufwerk1Click();
    }
    EXPECT_TRUE(rightHas("first"));
    EXPECT_EQ(fileIn("vdrive/disk.d64", "first"), leftFiles.at("first"));
    EXPECT_EQ(Form1->Busy, 0);
    for (const char* leftover : {"aus.txt", "first", "doit.bat", "flag.tmp"})
        EXPECT_FALSE(QFile::exists(tools.path(leftover))) << leftover;
}

// Refusals and failures: each shows its message, copies nothing, and leaves
// the window ready.
struct FailureCase {
    const char* what;
    bool toFloppy;
    const char* name;
    std::map<QString, QString> drive;
    const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class CopyFailure : public CopyE2E, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CopyFailure, IsReportedAndCopiesNothing)
{
    const FailureCase& c = GetParam();
    setDrive(c.drive);
    const QStringList leftBefore = lines(Form1->ListBox1), rightBefore = lines(Form1->ListBox2);
    const QByteArray diskBefore = [&] { QFile f(tools.path("vdrive/disk.d64")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    {
        ScriptedPrompter script;
        script.expect(ExpectMessage{QString::fromUtf8(c.message), PromptAnswer::Ok, {}});
        if (c.toFloppy) {
            select(Form1->ListBox1, {c.name});
            Form1->SendePRGanCBMLaufwerk1Click();
        } else {
            select(Form1->ListBox2, {c.name});
            Form1->ListBox4 = QStringList{Form1->ListBox2->currentItem()->text()};
            Form1->SendePRGD64ImageClick();
        }
    }
    EXPECT_EQ(lines(Form1->ListBox1), leftBefore);
    EXPECT_EQ(lines(Form1->ListBox2), rightBefore);
    QFile disk(tools.path("vdrive/disk.d64"));
    disk.open(QIODevice::ReadOnly);
    EXPECT_EQ(disk.readAll(), diskBefore);
    EXPECT_EQ(Form1->Busy, 0);
    EXPECT_NE(Form1->ImageModified, kJa);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyFailure,
    ::testing::Values(
        FailureCase{"write protected", true, "first", {{"write_protect", "yes"}}, "Error while transferring file!"},
        FailureCase{"seq from floppy", false, "readme", {}, "Only files of type PRG can be handled!"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(CopyE2E, DraggingSeveralFloppyFilesCopiesEach)
{
    select(Form1->ListBox2, {"hello", "counting bytes"});
    Form1->ListBox2DragOver();
    ASSERT_EQ(Form1->ListBox4.size(), 2);
    {
        ScriptedPrompter script;
        Form1->ListBox1DragDrop();
    }
    EXPECT_TRUE(leftHas("hello"));
    EXPECT_TRUE(leftHas("counting bytes"));
    EXPECT_EQ(fileIn("temp.d64", "hello"), fileIn("vdrive/disk.d64", "hello"));
    EXPECT_EQ(Form1->BatchTransfer, 0);
    EXPECT_TRUE(Form1->ListBox4.isEmpty());
}

} // namespace
