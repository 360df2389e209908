// The drive tools installed on this system, from the windows: the first
// start's offer, the settings window's choice, the start-up check that opens
// the cable, and what the settings window shows of the Linux set-up. The
// installed tools are our stand-ins speaking as the Linux builds do, named
// as the user's folder of installed tools.
#include "ui/mainwindow/allforms.h"
#include "model/settingsstate.h"
#include "runner/scriptrunner.h"
#include "support/drivesettings.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"
#include "support/toolsfolder.h"
#include "tools/drivetools/dialect.h"
#include "tools/drivetools/toolchoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace df;
using namespace df::test;

namespace {

const QString kInstalledTitle = QStringLiteral("  - drive tools installed on this system");
const QString kLinuxShapesTitle = QStringLiteral("  - virtual drive (Linux tool shapes)");

QString choiceText(const QString& toolsFolder)
{
    QFile file(toolsFolder + QStringLiteral("/drivetools.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// Sets an environment variable while it lives; the old value comes back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// ------------------------------------------------------------ the first start

// The first start offers the installed tools only when cbmctrl is on the
// PATH and no choice was kept; the answer is kept and names the tools in use.
TEST(DriveToolsFirstStart, OffersTheInstalledToolsWhenCbmctrlIsOnThePath)
{
    struct Case {
        const char* name;
        bool onPath;
        const char* stored;   // drivetools.ini before the start; nullptr: none
        bool asks;
        PromptAnswer answer;
        const char* keptChoice;   // "<none>": nothing written
        bool installedInUse;
    } const cases[] = {
        {"offered and taken", true, nullptr, true, PromptAnswer::Yes, "tools = installed\nfolder = \n", true},
        {"offered and declined", true, nullptr, true, PromptAnswer::No, "tools = virtual\nfolder = \n", false},
        {"nothing installed", false, nullptr, false, PromptAnswer::Ok, "<none>", false},
        {"chosen before", true, "tools = virtual\nfolder = \n", false, PromptAnswer::Ok, "tools = virtual\nfolder = \n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir installed;
        QFile cbmctrl(installed.path() + QStringLiteral("/cbmctrl"));
        ASSERT_TRUE(cbmctrl.open(QIODevice::WriteOnly));
        cbmctrl.write("#!/bin/sh\necho ' 8: 1540 or 1541 '\n");
        cbmctrl.close();
        cbmctrl.setPermissions(cbmctrl.permissions() | QFileDevice::ExeOwner);
        const ScopedVariable path("PATH", (c.onPath ? QFile::encodeName(installed.path()) + ':' : QByteArray())
                                              + qgetenv("PATH"));
        ProgramFolder folder;
        if (c.stored)
            folder.write(QStringLiteral("bin/drivetools.ini"), c.stored);
        {
            ScriptedPrompter script;
            if (c.asks)
                script.expect(ExpectMessage{QStringLiteral("cbmctrl was found"), c.answer, QStringLiteral("Diskferry")});
            FormSet forms;
            EXPECT_EQ(script.pending(), 0u);
            EXPECT_EQ(choiceText(folder.toolsPath()), QString::fromUtf8(c.keptChoice));
            EXPECT_EQ(Form1->windowTitle().endsWith(kInstalledTitle), c.installedInUse) << Form1->windowTitle().toStdString();
            EXPECT_EQ(drivetools::installedToolsChosen(), c.installedInUse);
        }
        drivetools::applyToolChoice({}, {});
    }
}

// ------------------------------------------------------ the settings window

class DriveToolsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tools.isValid()) << "DISKFERRY_DIST must point at the built program folder";
        QDir(opencbmHome.path()).mkpath(QStringLiteral("etc"));
        writeConfiguration("[plugins]\ndefault=xum1541\n\n[xum1541]\n"
                           "location=/usr/lib/opencbm/plugin/libopencbm-xum1541.so\n");
    }
    void TearDown() override
    {
        forms.reset();
        drivetools::applyToolChoice({}, {});
        for (const char* tool : {"cbmctrl.exe", "cbmcopy.exe"})
            killAll(QString::fromLatin1(tool));
    }

    void writeConfiguration(const QByteArray& text)
    {
        QFile conf(opencbmHome.path() + QStringLiteral("/etc/opencbm.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(text);
    }
    // The virtual drive speaking as the Linux tools, with `changes`.
    void setDrive(std::map<QString, QString> changes)
    {
        changes.emplace(QStringLiteral("shapes"), QStringLiteral("linux"));
        ASSERT_TRUE(writeDriveSettings(tools, changes));
    }
    // The stand-ins in the tools folder, chosen as the installed tools' folder.
    void chooseStandInsAsInstalled()
    {
        ASSERT_TRUE(drivetools::writeToolChoice(tools.toolsFolder(), {true, tools.toolsFolder()}));
    }
    void start(const QString& language = QStringLiteral("us"))
    {
        QDir::setCurrent(tools.programFolder());
        forms = std::make_unique<FormSet>();
        Form1->Language = language;
    }
    // The window's activation (which asks the drive for its status) is over
    // before anything is clicked, as for a user.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    // Info's four boxes, as shown.
    std::vector<QStringList> info()
    {
        std::vector<QStringList> shown(4);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!Formcbm4winInfo->isVisible())
                return;
            TFormcbm4winInfo& window = *Formcbm4winInfo;
            int i = 0;
            for (QPlainTextEdit* memo : {window.Memo1, window.Memo2, window.Memo3, window.Memo4})
                shown[std::size_t(i++)] = memo->toPlainText().split('\n');
            window.Button1->click();
        });
        closer.start(10);
        FormEinstellungen->Button2->click();
        closer.stop();
        return shown;
    }

    ScopedRunnerHooks shortPauses{{[](int ms) { QThread::msleep(std::min(ms, 25)); }, {}, {}}};
    ToolsFolder tools;
    QTemporaryDir opencbmHome;
    ScopedVariable home{"OPENCBM_HOME", QFile::encodeName(opencbmHome.path())};
    std::unique_ptr<FormSet> forms;
};

// The two radios and the folder are kept beside the settings file on OK and
// put in force at once: the title, what the scripts run, the driver buttons.
TEST_F(DriveToolsWindow, RadiosChooseTheToolsAndTheTitleSaysWhich)
{
    setDrive({});
    start();
    ASSERT_TRUE(FormEinstellungen);
    TFormEinstellungen& window = *FormEinstellungen;
    EXPECT_TRUE(Form1->windowTitle().endsWith(kLinuxShapesTitle)) << Form1->windowTitle().toStdString();
    window.show();
    settle();
    EXPECT_TRUE(window.RadioButtonVirtualDrive->isChecked());
    EXPECT_TRUE(window.ButtonCBMInst->isEnabled());

    window.RadioButtonInstalledTools->click();
    window.EditDriveToolsFolder->setText(QStringLiteral(" ") + tools.toolsFolder() + QStringLiteral(" "));
    window.Button1Click();
    EXPECT_EQ(choiceText(tools.toolsFolder()), QStringLiteral("tools = installed\nfolder = %1\n").arg(tools.toolsFolder()));
    EXPECT_TRUE(Form1->windowTitle().endsWith(kInstalledTitle)) << Form1->windowTitle().toStdString();
    EXPECT_FALSE(Form1->windowTitle().contains(kLinuxShapesTitle));
    EXPECT_EQ(qEnvironmentVariable(drivetools::kToolsVariable), tools.toolsFolder());
    EXPECT_FALSE(window.ButtonCBMInst->isEnabled());
    EXPECT_FALSE(window.ButtonCBMDeInst->isEnabled());
    EXPECT_TRUE(window.ButtonCBMInst->toolTip().contains(QStringLiteral("udev")));
    EXPECT_TRUE(window.Button2->isEnabled());

    // Shown again, the window shows the kept choice.
    window.show();
    settle();
    EXPECT_TRUE(window.RadioButtonInstalledTools->isChecked());
    EXPECT_EQ(window.EditDriveToolsFolder->text(), tools.toolsFolder());

    window.RadioButtonVirtualDrive->click();
    window.EditDriveToolsFolder->clear();
    window.Button1Click();
    EXPECT_EQ(choiceText(tools.toolsFolder()), QStringLiteral("tools = virtual\nfolder = \n"));
    EXPECT_TRUE(Form1->windowTitle().endsWith(kLinuxShapesTitle)) << Form1->windowTitle().toStdString();
    EXPECT_FALSE(Form1->windowTitle().contains(kInstalledTitle));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty(drivetools::kToolsVariable));
    EXPECT_TRUE(window.ButtonCBMInst->isEnabled());
}

// With the installed tools the start opens the cable (cbmctrl, bounded) and
// tells a Linux user what to check; Info shows the configured plugin, the
// cable and the drives found, or the tool's error.
struct BusCase {
    const char* name;
    const char* driverInstalled;
    const char* language;
    bool warned;
    QStringList infoHas;
};

void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }

class LinuxBusAtStart : public DriveToolsWindow, public ::testing::WithParamInterface<BusCase> {};

TEST_P(LinuxBusAtStart, TheStartOpensTheCableAndInfoShowsTheSetUp)
{
    const BusCase& c = GetParam();
    setDrive({{QStringLiteral("driver_installed"), QString::fromLatin1(c.driverInstalled)},
              {QStringLiteral("model"), QStringLiteral("1541-II")},
              {QStringLiteral("parallel"), QStringLiteral("yes")}});
    chooseStandInsAsInstalled();
    {
        ScriptedPrompter script;
        if (c.warned)
            script.expect(ExpectMessage{QStringLiteral("error: no xum1541 device found"), PromptAnswer::Ok,
                                        QStringLiteral("Warning!")});
        start(QString::fromLatin1(c.language));
        EXPECT_EQ(script.pending(), 0u);
        if (c.warned) {
            ASSERT_EQ(script.messages().size(), 1u);
            const QString text = script.messages().front().text;
            for (const char* check : {"/etc/opencbm.conf", "udev", "XUM1541"})
                EXPECT_TRUE(text.contains(QLatin1String(check))) << check;
            EXPECT_FALSE(text.contains(QStringLiteral("CBM4Win"))) << "no Windows driver is offered";
        }
    }
    EXPECT_EQ(Form1->OpenCbmConfigError, c.warned ? 1 : 0);
    Form1->FormShow();
    EXPECT_EQ(Form1->commandEnabled(QStringLiteral("LadeDirector1")), !c.warned);

    FormEinstellungen->show();
    settle();
    EXPECT_FALSE(FormEinstellungen->ButtonCBMInst->isEnabled());
    EXPECT_FALSE(FormEinstellungen->ButtonCBMDeInst->isEnabled());
    const std::vector<QStringList> shown = info();
    const QStringList& setUp = shown[0];
    EXPECT_EQ(setUp.value(0), (c.language == QLatin1String("de") ? QStringLiteral("OpenCBM-Konfiguration: %1")
                                                                 : QStringLiteral("OpenCBM configuration: %1"))
                                  .arg(opencbmHome.path() + QStringLiteral("/etc/opencbm.conf")));
    EXPECT_EQ(setUp.value(1), QStringLiteral("Plugin: xum1541 (/usr/lib/opencbm/plugin/libopencbm-xum1541.so)"));
    for (const QString& line : c.infoHas)
        EXPECT_TRUE(setUp.contains(line)) << line.toStdString() << "\n" << setUp.join('\n').toStdString();
    EXPECT_TRUE(shown[1].value(0).startsWith(QStringLiteral("cbmcopy version"))) << shown[1].join('\n').toStdString();
    for (const char* name : {"doit.bat", "flag.tmp", "aus1.txt", "aus4.txt", "aus5.txt"})
        EXPECT_FALSE(QFile::exists(tools.path(QString::fromLatin1(name)))) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cable, LinuxBusAtStart,
    ::testing::Values(
        BusCase{"Opens", "yes", "us", false,
                {"Cable: opened through the plugin xum1541, with an XP1541 parallel cable",
                 "Drives on the bus (devices 8-11):", " 8: 1541-II (XP1541)"}},
        BusCase{"NoXum1541", "no", "us", true,
                {"The cable could not be opened:", "  error: no xum1541 device found",
                 "  An error occurred opening OpenCBM, aborting..."}},
        BusCase{"NoXum1541German", "no", "de", true,
                {"Das Kabel konnte nicht geöffnet werden:", "  error: no xum1541 device found"}}),
    [](const auto& info) { return std::string(info.param.name); });

}   // namespace
