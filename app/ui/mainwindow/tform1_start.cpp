// Start and stop of the main window: creation, first show, Exit and closing.
#include "ui/mainwindow/tform1.h"
#include "tools/drivetools/dialect.h"
#include "tools/drivetools/toolchoice.h"
#include "tools/handover/handover.h"
#include "tools/handover/editorchoice.h"
#include "tools/opencbm/opencbm.h"
#include "runner/workfiles.h"

#include "ui/mainwindow/allforms.h"
#include "model/bilingual.h"
#include "ui/support/cbmfont.h"
#include "model/colourtext.h"
#include "model/flagstrings.h"
#include "model/programfolder.h"
#include "model/prompts.h"
#include "runner/scriptrunner.h"
#include "model/settingsfile.h"
#include "model/settingsstate.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

using namespace df;

namespace {

const Bilingual kInstalledToolsOffer{
    QStringLiteral("The drive tools OpenCBM are installed on this system (cbmctrl was found).\n\r"
                   "Use them for a real floppy disk drive instead of the built-in virtual drive?\n\r"
                   "(The settings window changes this later.)"),
    QStringLiteral("Die Laufwerkstools OpenCBM sind auf diesem System installiert (cbmctrl wurde gefunden).\n\r"
                   "Sollen sie statt des eingebauten virtuellen Laufwerks für ein echtes Diskettenlaufwerk "
                   "verwendet werden?\n\r(Das Einstellungsfenster ändert dies später.)")};
const Bilingual kLinuxBusUnreachable{
    QStringLiteral("The drive tools could not open the cable:\n\r%1\n\r\n\rPlease check the plugin named in "
                   "/etc/opencbm.conf, the udev rule of the XUM1541 (and that you belong to its group), "
                   "or the kernel module of a parallel cable."),
    QStringLiteral("Die Laufwerkstools konnten das Kabel nicht öffnen:\n\r%1\n\r\n\rBitte prüfen: das Plugin in "
                   "/etc/opencbm.conf, die udev-Regel des XUM1541 (und die Mitgliedschaft in ihrer Gruppe) "
                   "oder das Kernelmodul eines Parallelkabels.")};
const QString kCaptionSuffix64 = QStringLiteral("                    - 64Bit System + 64Bit CPU only -");
const QString kCaptionSuffix32 =
    QStringLiteral("                    - 32Bit System (regardless of CPU type) only -");

const Bilingual kStillBusy{
    QStringLiteral("Diskferry is still working.\n\rPlease wait until the current operation has finished, "
                   "then close the window again."),
    QStringLiteral("Diskferry arbeitet noch.\n\rBitte warten, bis der laufende Vorgang beendet ist, "
                   "und das Fenster dann erneut schließen.")};
const Bilingual kCheckNotPerformed{
    QStringLiteral("Unable to perform CBM4win version check!"),
    QStringLiteral("Die Versionsprüfung von CBM4Win konnte nicht durchgeführt werden!")};
const Bilingual kCheckGaveUp{
    QStringLiteral("The CBM4win version check did not finish and was given up.\n\rFloppy commands may not work."),
    QStringLiteral("Die Versionsprüfung von CBM4Win wurde nicht beendet und abgebrochen.\n\rLaufwerksbefehle funktionieren eventuell nicht.")};
const Bilingual kInstallQuestion{
    QStringLiteral("Could not found a valid   CBM4Win 0.4.2   installation!\n\r(This check can be turned off in the "
                   "[Settings])\n\r \n\rDo you wish to install CBM4Win 0.4.2 now (default LPT1) ?"),
    QStringLiteral("Es konnte keine gültige Installation von   CBM4Win 0.4.2   gefunden werden!\n\rBenötigt wird die "
                   "Version 0.4.2. Diese Version ist im Download von Diskferry bereits enthalten.\n\r(Diese Abfrage "
                   "kann in [Einstellungen] deaktiviert werden)\n\r \n\rSoll CBM4Win jetzt installiert werden "
                   "(standard LPT1) ?")};
const Bilingual kRestartNeeded{
    QStringLiteral("Diskferry needs to be resarted! \n\r \n\rIt might be possible that you have to restart Windows "
                   "as well, if the floppy disk drive will be not detected automatically."),
    QStringLiteral("Diskferry muss jetzt neu gestartet werden!\n\r \n\rEventuell ist auch ein Neustart des Rechners "
                   "nötig, wenn das Laufwerk nicht gleich erkannt wird.")};
const Bilingual kToolsFolderMissing{
    QStringLiteral("The tools folder\n\r%1\n\ris missing or cannot be read and written.\n\rDiskferry cannot start."),
    QStringLiteral("Der Werkzeugordner\n\r%1\n\rfehlt oder kann nicht gelesen und beschrieben werden.\n\r"
                   "Diskferry kann nicht starten.")};
const QString kConfigErrorLine = QStringLiteral("*** There were errors in the current configuration.");

// The start-up checks wait for their script a while, not for ever: a check
// tool or marker program that never runs must not keep the program from starting.
constexpr int kStartupCheckBoundMs = 60 * 1000;

// Sets a check box or radio button of a secondary window; a window not
// created (tests that build only the main window) is skipped.
void check(QAbstractButton* control, bool on)
{
    if (control)
        control->setChecked(on);
}

void checkWhenTrue(QAbstractButton* control, const QString& option)
{
    if (isTrue(option))
        check(control, true);
}

// Runs a two-line start-up script ending in the marker program and waits for
// the marker. `onTick` sees the tick count. False when the wait gave up.
bool runStartupScript(const QStringList& commands, int tickMs, const TickHook& onTick = {})
{
    Script script(commands);
    if (!script.write() || !startScript(kScriptName, Window::Hidden))
        return false;
    const WaitResult result = waitForMarker(tickMs, onTick, kStartupCheckBoundMs);
    killAll(kMarkerProgram);
    return result == WaitResult::Done;
}

} // namespace

bool hasOpenCbmConfigError(const QStringList& checkOutput)
{
    for (const QString& line : checkOutput)
        if (line.compare(kConfigErrorLine, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TForm1::FormCreate()
{
    const ProgramFolderChoice start =
        chooseProgramFolder(QDir::currentPath(), QCoreApplication::applicationDirPath(),
                            userDataFolder(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
    if (!start.toolsUsable) {
        // Nothing can run without the tools folder, and nothing is written
        // anywhere else. The settings are not read yet: the desktop's language.
        toolsFolderMissing_ = true;
        const QString language = QLocale().language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("us");
        showMessage(QStringLiteral("Diskferry"),
                    inLanguage(language, kToolsFolderMissing).arg(QDir::toNativeSeparators(start.folder + "/bin")),
                    PromptIcon::Error);
        return;
    }
    useInstalledTools(start);
    ProgramFolder = start.folder;
    OpenD64Folder = ProgramFolder;
    SavedFolder = ProgramFolder;
    ToolsFolder = ProgramFolder + QStringLiteral("/bin");
    QDir::setCurrent(ToolsFolder);

    QFile::remove(QStringLiteral("flag.tmp"));
    if (registerCbmFont(ToolsFolder + '/' + kCbmFontFile)) {
        for (QWidget* w : std::initializer_list<QWidget*>{DiskName, ListBox1, BlockFree, DiskName2, ListBox2, BlockFree2})
            w->setFont(cbmFont());   // measured again with the registered font
    }

    // Packaging markers: only their presence counts, both may be there.
    QString caption = windowTitle();
    if (QFile::exists(QStringLiteral("64bit")))
        caption += kCaptionSuffix64;
    if (QFile::exists(QStringLiteral("32bit")))
        caption += kCaptionSuffix32;
    setWindowTitle(caption);

    // A missing or short settings file is reported and start-up goes on with
    // the first-run values in place of what is missing.
    takeStoredSettings(*this, loadSettingsAtStart(ToolsFolder + '/' + kSettingsFileName).values);
    proposeEditors();
    setCommandChecked(Language == QLatin1String("us") ? QStringLiteral("English1") : QStringLiteral("Deutsch1"), true);

    chooseDriveTools();
    checkOpenCbm();

    DriveDetection = QStringLiteral("auto");
    applyColours();
    ScriptPath = ProgramFolder + QStringLiteral("/bin/doit.bat");
    LoadGivenImage = kNein;
    ImageModified = kNein;
    LoadIntoRight = kNein;
    RightHoldsImage = kNein;
    EmulatorMachine = QStringLiteral("64");

    QDir::setCurrent(SavedFolder);
    Busy = 0;
}

void TForm1::chooseDriveTools()
{
    // The first start offers the drive tools installed on this system when
    // cbmctrl is on the PATH; the answer is kept beside the settings file.
    std::optional<drivetools::ToolChoice> tools = drivetools::readToolChoice(ToolsFolder);
    if (!tools) {
        tools = drivetools::ToolChoice{};
        if (!drivetools::installedTool(QStringLiteral("cbmctrl"), {}).isEmpty()) {
            tools->installed = showMessage(QStringLiteral("Diskferry"), inLanguage(Language, kInstalledToolsOffer),
                                           PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes)
                               == PromptAnswer::Yes;
            drivetools::writeToolChoice(ToolsFolder, *tools);
        }
    }
    useDriveTools(*tools);
}

void TForm1::useDriveTools(const drivetools::ToolChoice& tools)
{
    drivetools::applyToolChoice(ToolsFolder, tools);
    // The title says which tools are in use (nothing added for the virtual
    // drive as first built).
    QString title = windowTitle();
    if (!toolsTitle_.isEmpty() && title.endsWith(toolsTitle_))
        title.chop(toolsTitle_.size());
    toolsTitle_ = drivetools::toolsInUseText(tools, Language);
    setWindowTitle(title + toolsTitle_);
}

void TForm1::proposeEditors()
{
    // Settings that name no editor yet get one a Debian user has, where one is installed.
    const auto onPath = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    // A path the user emptied in the settings window stays empty.
    if (HexEditorPath.isEmpty() && !handover::userEmptied(ToolsFolder, handover::Editor::Hex))
        HexEditorPath = handover::proposedHexEditor(ToolsFolder, onPath);
    if (TextEditorPath.isEmpty() && !handover::userEmptied(ToolsFolder, handover::Editor::Text))
        TextEditorPath = handover::proposedTextEditor(ToolsFolder, onPath);
}

void TForm1::checkLinuxBus()
{
    // No instcbm on Linux: open the cable the way every tool does, bounded.
    Busy = 1;
    const QString errors = QStringLiteral("error.tmp");
    runStartupScript({df::redirected(opencbm::busCheck(), workfiles::kToolOutput) + QStringLiteral(" 2> ") + errors,
                      kMarkerProgram},
                     250);
    const QStringList errorLines = readAnsiLines(errors).value_or(QStringList());
    for (const QString& name : {workfiles::kToolOutput, errors, kScriptName})
        deleteRetrying(name, 5);
    if (opencbm::busUnreachable(errorLines)) {
        OpenCbmConfigError = 1;
        showMessage(QStringLiteral("Warning!"),
                    inLanguage(Language, kLinuxBusUnreachable).arg(errorLines.join(QStringLiteral("\n\r"))),
                    PromptIcon::Warning);
    }
}

void TForm1::checkOpenCbm()
{
    if (Busy != 0)
        return;
    if (drivetools::installedToolsChosen()) {
        checkLinuxBus();
        return;
    }
    Busy = 1;
    bool warned = false;
    const bool finished = runStartupScript(
        {df::redirected(opencbm::checkInstallation(), workfiles::kToolOutput), kMarkerProgram}, 250, [&](int tick) {
            if (tick == 8 && !warned) {
                warned = true;
                showMessage(QStringLiteral("Warning!"), inLanguage(Language, kCheckNotPerformed), PromptIcon::Warning);
            }
        });
    if (!finished) {
        if (!warned)
            showMessage(QStringLiteral("Warning!"), inLanguage(Language, kCheckNotPerformed), PromptIcon::Warning);
        showMessage(QStringLiteral("Warning!"), inLanguage(Language, kCheckGaveUp), PromptIcon::Warning);
    }

    if (auto lines = readAnsiLines(workfiles::kToolOutput))
        ListBox4 = *lines;
    deleteRetrying(workfiles::kToolOutput, 5);
    deleteRetrying(kScriptName, 5);

    const bool configError = hasOpenCbmConfigError(ListBox4);
    if (configError)
        OpenCbmConfigError = 1;
    if (isTrue(CheckOpenCbmAtStart) && configError) {
        const PromptAnswer answer = showMessage(QStringLiteral("CBM4Win 0.4.2 check"), inLanguage(Language, kInstallQuestion),
                                                PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        if (answer == PromptAnswer::Yes) {
            runStartupScript({opencbm::install(QStringLiteral("1")), kMarkerProgram}, 5);
            raise();
            activateWindow();
            showMessage(QStringLiteral("CBM4Win Installation!"), inLanguage(Language, kRestartNeeded));
            OpenCbmConfigError = 0;
            deleteRetrying(kFlagFile, 5);
        }
        raise();
        activateWindow();
    }
}

void TForm1::FormShow()
{
    if (OpenCbmConfigError == 1)
        CBM4WinAusClick();
    applyColours();
    ButtonSpracheClick();
    startFileBrowsers();

    SavedFolder = currentFolder();
    setCurrentFolder(ToolsFolder);   // the tools folder stays current after start-up
    killAll(kMarkerProgram);         // left over from an earlier run

    applyStoredViewOptions();
    handOptionsToWindows();
}

void TForm1::handOptionsToWindows()
{
    // A window that is not there (tests that build only some) takes nothing.
    if (FormWarnung) {
        checkWhenTrue(FormWarnung->CheckBoxFormatieren, FormatBeforeWrite);
        checkWhenTrue(FormWarnung->CheckBoxLogFile, ShowWriteLog);
        if (WriteTool == QLatin1String("NibTool")) {
            check(FormWarnung->RadioButtonNibTools, true);
            FormWarnung->RadioButtonNibToolsClick();
        }
    }
    if (FormTransferWahl) {
        checkWhenTrue(FormTransferWahl->CheckBoxLogFile, ShowReadLog);
        if (ReadTool != QLatin1String("CBM4Win"))
            check(FormTransferWahl->RadioButtonnibtools, true);
        FormTransferWahl->RadioButtonCBM4WinClick();
    }
    if (FormEinstellungen) {
        FormEinstellungen->EditTextEditor->setText(TextEditorPath);
        checkWhenTrue(FormEinstellungen->CheckBoxOnlyCBM4Win, OnlyOpenCbm);
    }
    if (FormCBMFormat) {
        if (FormatTracks == QLatin1String("extended"))
            check(FormCBMFormat->RadioButton40, true);
        checkWhenTrue(FormCBMFormat->CheckBoxLogFile, FormatShowLog);
        checkWhenTrue(FormCBMFormat->CheckBox2, FormatOriginalPattern);
        checkWhenTrue(FormCBMFormat->CheckBox3, FormatDemagnetize);
        checkWhenTrue(FormCBMFormat->CheckBox4, FormatNoBump);
        checkWhenTrue(FormCBMFormat->CheckBox1, FormatVerify);
        FormCBMFormat->UpDown1->setValue(FormatRetries.toInt());
    }
    if (FormBASICEditor)
        check(FormBASICEditor->CheckBoxSyntax, isTrue(BasicSyntaxHighlight));
}

void TForm1::applyColours()
{
    const PaneColours colours = PaneColours::fromTexts(FontColour, BackColour);
    LeftPane.paint(colours);
    RightPane.paint(colours);
}

void TForm1::showPaneTexts(bool right, bool visible)
{
    pane(right).paint(PaneColours::fromTexts(FontColour, BackColour), visible);
}

void TForm1::Beenden2Click()
{
    if (Busy == 1) {
        // The close explains why a running operation keeps the window open;
        // after OpenCBM was installed or removed it closes at once.
        if (RestartRequired == 1)
            closeConfirmed_ = true;
        close();
        return;
    }
    if (isJa(ImageModified)) {
        const PromptAnswer answer = askSaveChanges(PromptAnswer::No);
        if (answer == PromptAnswer::Cancel)
            return;
        // After No closing does not ask again; after Yes only if still unsaved.
        closeConfirmed_ = answer == PromptAnswer::No;
    }
    close();
}

bool TForm1::FormClose()
{
    // The waits keep the window responsive, so a close can come while the
    // tools still run: the settings and the working copies stay until they
    // have ended. Only after OpenCBM was installed or removed (Busy stays
    // set for good) does the window close at once.
    if (Busy == 1 && RestartRequired != 1) {
        showMessage(QStringLiteral("Diskferry!"), inLanguage(Language, kStillBusy), PromptIcon::Warning,
                    PromptButtons::Ok);
        return false;
    }
    if (FormEinstellungen)
        FormEinstellungen->Button1Click();   // writes the settings file

    if (!closeConfirmed_ && isJa(ImageModified)) {
        if (askSaveChanges(PromptAnswer::No) == PromptAnswer::Cancel)
            return false;
    }
    closeConfirmed_ = false;

    // The working copies and leftovers of the tools folder go with the program.
    SavedFolder = QDir::currentPath();
    QDir::setCurrent(ToolsFolder);
    for (const QString& name : {workfiles::kLeftImage, workfiles::kRightImage, workfiles::kHandOverProgram,
                                workfiles::kDriveStatus})
        deleteRetrying(name, 25);
    QDir::setCurrent(SavedFolder);
    return true;
}

void TForm1::CBM4WinAusClick()
{
    static const char* const kFloppyCommands[] = {
        "cbmDIR", "ImportPRGCBM", "ImportT64CBM", "ImportROMCBM", "ImportBINCBM", "CBMFormat",
        "SpeedButtonReset", "LadeDirector1", "Formatieren1", "ImportierePRG2", "ImportiereT642",
        "ImportiereROM1", "ImportiereBIN2", "DirectoryinTexteditorffnen3", "AutomUpdateaus2",
        "SpeichernalsPRGunter1", "ExtrahierealsBINunter1", "ExtrahiereinT64unter1", "Umbenennen2",
        "Lschen2", "SendePRGanHexEditor2", "DirectoryinTexteditorffnen2"};
    for (const char* name : kFloppyCommands)
        setCommandEnabled(QString::fromLatin1(name), false);
}

void TForm1::ButtonEinstellungenClick()
{
    if (FormEinstellungen)
        FormEinstellungen->exec();
}
