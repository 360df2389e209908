/*
 * Builds the modal settings dialog from six group boxes and keeps the shared MainState in step
 * with its controls. Option radios, path choosers and the colour and speed controls write into
 * state() as soon as they change, while showing and activating the dialog read state back into the
 * controls. OK writes the settings file from settingsToWrite, which starts from the state and lets
 * the controls listed in kControlSources, of this and of other windows, override it, and then
 * stores the drive-tools choice. The OpenCBM buttons write a script into the tools folder, run it,
 * wait for its flag file, clean up and restore the saved current folder.
 */
#include "ui/windows/tformeinstellungen.h"
#include "ui/support/dialogkeys.h"
#include "tools/drivetools/toolchoice.h"
#include "tools/opencbm/linuxsetup.h"
#include "tools/opencbm/opencbm.h"
#include "tools/handover/handover.h"
#include "tools/handover/editorchoice.h"
#include "runner/workfiles.h"

#include "ui/windows/forms.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/windowheaders.h"
#include "model/bilingual.h"
#include "ui/support/centring.h"
#include "model/colourtext.h"
#include "model/flagstrings.h"
#include "model/prompts.h"
#include "runner/scriptrunner.h"
#include "model/settingsfile.h"
#include "model/settingsstate.h"
#include "platform/winnames.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

using namespace df;

namespace {

// ------------------------------------------------------------------ texts

const Bilingual kFolderDialogTitle{QStringLiteral("Default path for disk images"),
                                   QStringLiteral("Standartpfad für Disk-Images")};

// Like the other Bilingual texts, English comes first and German second, and inLanguage picks one
// by state().Language. This one is shown after the install script has run.
const Bilingual kInstalledNote{
    QStringLiteral("Please check installation by using button [OpenCBM Info] and restart Diskferry.\n\r \n\r"
                   "It might be possible that you have to restart Windows as well, if the floppy disc drive "
                   "will be not detected automatically."),
    QStringLiteral("Bitte überprüfe die Installation mit dem Button [OpenCBM Info] und starte Diskferry neu.\n\r \n\r"
                   "Eventuell ist auch ein Neustart des Rechners nötig, wenn das Laufwerk nicht gleich erkannt wird.")};

const Bilingual kRemovedNote{
    QStringLiteral("CBM4Win was removed from the system. The data transfer between PC and floppy is not possible "
                   "anymore."),
    QStringLiteral("CBM4Win wurde vom System entfernt. Der Datentransfer von und zur Floppy ist nicht mehr möglich.")};

// Becomes the tooltip of the disabled install and remove buttons while installed drive tools are
// chosen.
const Bilingual kNoInstallerOnLinux{
    QStringLiteral("On Linux the cable is set up outside Diskferry: the plugin in the OpenCBM configuration "
                   "(/etc/opencbm.conf), the udev rule of the XUM1541, the kernel module of a parallel cable. "
                   "[OpenCBM Info] shows what is set up."),
    QStringLiteral("Unter Linux wird das Kabel außerhalb von Diskferry eingerichtet: das Plugin in der "
                   "OpenCBM-Konfiguration (/etc/opencbm.conf), die udev-Regel des XUM1541, das Kernelmodul eines "
                   "Parallelkabels. [OpenCBM Info] zeigt, was eingerichtet ist.")};
// Tooltip of the Info button in that same case; with the virtual drive it has none.
const Bilingual kLinuxInfoTip{QStringLiteral("Shows the configured plugin and the cable and drives found."),
                              QStringLiteral("Zeigt das eingerichtete Plugin und das gefundene Kabel und "
                                             "die Laufwerke.")};

// ---------------------------------------------------------- option radios

struct OptionRadio {
    // A pointer to a member, so the table can reach the matching radio button of the dialog it is
    // used on.
    QRadioButton* TFormEinstellungen::* button;
    // Two rows can share one field: WarpOption takes one of two values, TransferMode one of four.
    QString MainState::* field;
    // The exact text stored in the field. FormShow compares the field against it to choose which
    // radio to check.
    const char* value;
};

// Indices into kOptionRadios; the order has to match the rows of the table.
enum OptionIndex { kNoWarp, kWarp, kOriginal, kSerial1, kSerial2, kParallel };
const std::array<OptionRadio, 6> kOptionRadios{{
    {&TFormEinstellungen::RadioButtonNormal, &MainState::WarpOption, "--no-warp"},
    {&TFormEinstellungen::RadioButtonWarp, &MainState::WarpOption, "--warp"},
    {&TFormEinstellungen::RadioButtonOriginal, &MainState::TransferMode, "--transfer=original"},
    {&TFormEinstellungen::RadioButtonSerial1, &MainState::TransferMode, "--transfer=serial1"},
    {&TFormEinstellungen::RadioButtonSerial2, &MainState::TransferMode, "--transfer=serial2"},
    {&TFormEinstellungen::RadioButtonParallel, &MainState::TransferMode, "--transfer=parallel"},
}};

void storeOption(MainState& state, std::size_t index)
{
    const OptionRadio& option = kOptionRadios[index];
    // Example: index kSerial2 sets state.TransferMode to "--transfer=serial2". The index has to be
    // below 6, as std::array's operator[] does no check.
    state.*option.field = QLatin1String(option.value);
}

// ------------------------------------------------------------ path buttons

enum PathButtonIndex { kVice, kAltEmulator, kDirMaster, kHexEditor, kTextEditor };

struct PathButton {
    // The read-only edit that shows the field.
    QLineEdit* TFormEinstellungen::* edit;
    // The text placed before the patterns in the file dialog's filter; see fileFilter.
    const char* filterName;
    const char* filterPattern;   // as the Windows program names it
    QString MainState::* field;
    bool storesFolder;           // the folder of the chosen file, not the file
    bool refreshOnCancel;        // the edit shows the field again after Cancel
};

// Indexed by PathButtonIndex. The rows have to stay in that order, because choosePath and
// clearPath index this table with it and emptiableEditor compares the same numbers.
const std::array<PathButton, 5> kPathButtons{{
    {&TFormEinstellungen::EditVice, "Vice", "x*.exe", &MainState::ViceFolder, true, false},
    {&TFormEinstellungen::EditAlternativ, "Emulator", "*.exe", &MainState::AltEmulatorPath, false, false},
    // The image editor is any program here (a launcher of the user's own), not one name.
    {&TFormEinstellungen::EditDirMasterPfad, "DirMaster", "*.exe", &MainState::DirMasterPath, false, true},
    {&TFormEinstellungen::EditHexEditor, "Hex-Editor", "*.exe", &MainState::HexEditorPath, false, true},
    {&TFormEinstellungen::EditTextEditor, "Hex-Editor", "*.exe", &MainState::TextEditorPath, false, true},
}};

// The editors start-up proposes one for while their path is empty.
std::optional<handover::Editor> emptiableEditor(int index)
{
    if (index == kHexEditor)
        return handover::Editor::Hex;
    if (index == kTextEditor)
        return handover::Editor::Text;
    // The Vice, alternative emulator and DirMaster rows have no editor for which an emptied path
    // is remembered.
    return std::nullopt;
}

const Bilingual kClearPath{QStringLiteral("Clear the path"), QStringLiteral("Pfad löschen")};

// "Vice (x*.exe x*)": the Windows name and the name the program has here.
QString fileFilter(const PathButton& button)
{
    const std::string pattern = button.filterPattern;
    // Gives the pattern without its executable suffix on this platform.
    const std::string bare = platform::withoutExecutableSuffix(pattern);
    QString patterns = QString::fromStdString(pattern);
    // Only a pattern that the helper shortened adds a second pattern; an unchanged pattern would
    // otherwise show twice.
    if (bare != pattern)
        patterns += ' ' + QString::fromStdString(bare);
    return QStringLiteral("%1 (%2)").arg(QLatin1String(button.filterName), patterns);
}

// ------------------------------------------- controls the settings come from

// How a control's state is written: checked gives the first word, else the second.
struct Words {
    const char* on;
    const char* off;
};
constexpr Words kTrueFalse{"true", "false"};
// For a radio control: a checked RadioButtonCBM4Win writes "CBM4Win", an unchecked one "NibTool".
constexpr Words kToolWords{"CBM4Win", "NibTool"};
constexpr Words kTrackWords{"extended", "normal"};

struct ControlSource {
    QObject* (*control)(const TFormEinstellungen& settings);   // the control; nullptr while its window is not there
    QString StoredSettings::* value;
    std::optional<Words> words; // nothing: the control's text
};

// The controls by their windows' members. A captureless lambda per row keeps
// the table one line a setting.
#define DF_CONTROL(window, member) [](const TFormEinstellungen&) -> QObject* { return window ? window->member : nullptr; }
// The main window hands out its control as a QObject. checkedState reads both buttons and QAction
// items, so that control may be either.
#define DF_MAIN_CONTROL(which) [](const TFormEinstellungen& settings) { return settings.mainWindow().control(which); }
// The dialog's own controls exist as soon as the constructor has run, so these rows always give a
// value.
#define DF_OWN_CONTROL(member) [](const TFormEinstellungen& settings) -> QObject* { return settings.member; }
// The size 17 has to match the row count. Spare rows would hold a null function, and
// settingsToWrite calls the function of each row.
const std::array<ControlSource, 17> kControlSources{{
    {DF_MAIN_CONTROL(MainControl::SpeedSelectorBox), &StoredSettings::SpeedSelectorOpen, kTrueFalse},
    {DF_MAIN_CONTROL(MainControl::HandCursorItem), &StoredSettings::HandCursor, kTrueFalse},
    {DF_OWN_CONTROL(RadioButtonInitialFolder), &StoredSettings::UseInitialFolder, kTrueFalse},
    {DF_CONTROL(FormWarnung, CheckBoxFormatieren), &StoredSettings::FormatBeforeWrite, kTrueFalse},
    {DF_CONTROL(FormWarnung, CheckBoxLogFile), &StoredSettings::ShowWriteLog, kTrueFalse},
    {DF_CONTROL(FormTransferWahl, CheckBoxLogFile), &StoredSettings::ShowReadLog, kTrueFalse},
    {DF_CONTROL(FormWarnung, RadioButtonCBM4Win), &StoredSettings::WriteTool, kToolWords},
    {DF_CONTROL(FormTransferWahl, RadioButtonCBM4Win), &StoredSettings::ReadTool, kToolWords},
    {DF_CONTROL(FormCBMFormat, RadioButton40), &StoredSettings::FormatTracks, kTrackWords},
    {DF_CONTROL(FormCBMFormat, CheckBoxLogFile), &StoredSettings::FormatShowLog, kTrueFalse},
    {DF_CONTROL(FormCBMFormat, CheckBox2), &StoredSettings::FormatOriginalPattern, kTrueFalse},
    {DF_CONTROL(FormCBMFormat, CheckBox3), &StoredSettings::FormatDemagnetize, kTrueFalse},
    {DF_CONTROL(FormCBMFormat, CheckBox4), &StoredSettings::FormatNoBump, kTrueFalse},
    {DF_CONTROL(FormCBMFormat, CheckBox1), &StoredSettings::FormatVerify, kTrueFalse},
    {DF_CONTROL(FormCBMFormat, AnzahlWiederhol), &StoredSettings::FormatRetries, std::nullopt},
    {DF_OWN_CONTROL(CheckBoxOnlyCBM4Win), &StoredSettings::OnlyOpenCbm, kTrueFalse},
    {DF_CONTROL(FormBASICEditor, CheckBoxSyntax), &StoredSettings::BasicSyntaxHighlight, kTrueFalse},
}};
#undef DF_OWN_CONTROL
#undef DF_MAIN_CONTROL
#undef DF_CONTROL

// Gives nothing for a null control or one of any other type, so valueOf then leaves the field
// alone.
std::optional<bool> checkedState(QObject* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked();
    if (auto* action = qobject_cast<QAction*>(control))
        return action->isChecked();
    return std::nullopt;
}

std::optional<QString> textState(QObject* control)
{
    // cleanText is the spin box's number without prefix or suffix.
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->cleanText();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return std::nullopt;
}

// The control's state as its settings value; nothing while its window is not
// there, and then the field's value is written.
std::optional<QString> valueOf(const ControlSource& source, const TFormEinstellungen& settings)
{
    // A null control falls through every cast in checkedState and textState. So a window that has
    // not been created yields nothing, and the state's value is kept.
    QObject* control = source.control(settings);
    // Rows without words store the control's text instead of a word.
    if (!source.words)
        return textState(control);
    const auto checked = checkedState(control);
    if (!checked)
        return std::nullopt;
    return QLatin1String(*checked ? source.words->on : source.words->off);
}

// ------------------------------------------------------------------ helpers

// Shows a text in a combo box: the item when there is one, else the text alone.
void showInCombo(QComboBox* combo, const QString& text)
{
    // findText matches exactly and case-sensitively by default. Example: "1541" selects that item,
    // while "1541 (XP1541)" only shows as edit text and leaves the current index as it was, and
    // manualDrive reads that index, not the text.
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

QToolButton* speedButton(const QString& name, const QString& caption, QWidget* parent)
{
    // A text-only tool button, as used for the OpenCBM buttons and the colour buttons.
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

template <class Control>
Control* named(Control* control, const QString& name)
{
    // Hands back the same pointer, so a control can be created and named in one expression.
    control->setObjectName(name);
    return control;
}

// The OpenCBM scripts: the tools folder is current, the flag file ends the wait.
void runFlagScript(MainState& state, const QStringList& commands, Window window, bool pause)
{
    // Only saves the current folder. The callers restore it with
    // setCurrentFolder(state.SavedFolder) once they have read the script's output files.
    state.SavedFolder = currentFolder();
    setCurrentFolder(state.ToolsFolder);
    // A flag file left from an earlier run would end the wait at once.
    deleteFile(kFlagFile);
    Script script(commands);
    script.complete(Completion::Flag);
    // The pause only goes in when the console is shown.
    if (pause)
        script.add(QStringLiteral("pause"));
    script.write();
    // A script that could not start would never leave its flag.
    if (startScript(kScriptName, window))
        waitForFlag(5);
}

// The value handed to every deleteRetrying call after a script has run.
const int kRetryMs = 5;

} // namespace

// ===================================================================== window

TFormEinstellungen::TFormEinstellungen(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormEinstellungen"));
    setWindowTitle(QStringLiteral(" Settings"));
    setModal(true);

    // The build steps create every member control. The grid below and the lines after it use these
    // controls, so the steps have to run first.
    buildPaths();
    buildGeneral();
    buildTransfer();
    buildDrive();
    buildOpenCbm();
    buildAppearance();
    Button1 = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFormEinstellungen::Button1Click);
    setDialogKeys(*this, Button1, nullptr);   // no Cancel: Escape closes as the close box does

    // Column 0 holds the paths box and the appearance box, each over two rows. Row 0 of columns 1
    // and 2 holds the general settings. Below it come the transfer and speed boxes, then the drive
    // and OpenCBM boxes, and OK sits under the OpenCBM box.
    auto* grid = new QGridLayout(this);
    grid->addWidget(GroupBox5, 0, 0, 2, 1);
    grid->addWidget(GroupBox8, 2, 0, 2, 1);
    grid->addWidget(GroupBox6, 0, 1, 1, 2);
    grid->addWidget(GroupBox1, 1, 1);
    grid->addWidget(GroupBox4, 1, 2);
    grid->addWidget(GroupBox3, 2, 1);
    grid->addWidget(GroupBox2, 2, 2);
    grid->addWidget(Button1, 3, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->setColumnStretch(0, 2);   // room for the paths
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    resize(936, 391);

    // The main window has read the settings before this window exists. The
    // options kept in this window's controls count from the start, not only
    // once it has been opened: OK at close writes them from here, and the
    // image loader reads RadioButtonLastFolder.
    if (isTrue(state().UseInitialFolder))
        RadioButtonInitialFolder->setChecked(true);
    // All the other controls keep the defaults set by the build steps until FormShow or an
    // activation reads the state.
    if (isTrue(state().OnlyOpenCbm))
        CheckBoxOnlyCBM4Win->setChecked(true);
    // EditTextEditor is filled only here and in choosePath. The refresh in
    // CheckBoxLaufwerkserkennungClick covers the other path edits but not this one.
    EditTextEditor->setText(state().TextEditorPath);
    // setChecked sends no clicked signal, so this call enables EditInitialFolder to match the
    // radio just set.
    RadioButtonInitialFolderClick();
}

void TFormEinstellungen::buildPaths()
{
    GroupBox5 = named(new QGroupBox(QStringLiteral(" Paths of  external tools/aplicationen "), this),
                      QStringLiteral("GroupBox5"));
    auto* grid = new QGridLayout(GroupBox5);
    grid->setColumnStretch(1, 1);
    struct Row {
        const char* caption;
        QLineEdit* TFormEinstellungen::* edit;
        const char* editName;
        QPushButton* TFormEinstellungen::* button;
        const char* buttonName;
        void (TFormEinstellungen::*handler)();
    };
    const Row rows[] = {
        {"VICE Emulator", &TFormEinstellungen::EditVice, "EditVice", &TFormEinstellungen::ButtonVice, "ButtonVice",
         &TFormEinstellungen::ButtonViceClick},
        {"Alternativ Emu.", &TFormEinstellungen::EditAlternativ, "EditAlternativ", &TFormEinstellungen::ButtonVice128,
         "ButtonVice128", &TFormEinstellungen::ButtonVice128Click},
        {"DirMaster.EXE", &TFormEinstellungen::EditDirMasterPfad, "EditDirMasterPfad",
         &TFormEinstellungen::ButtonDirMaster, "ButtonDirMaster", &TFormEinstellungen::ButtonDirMasterClick},
        {"Hex-Editor", &TFormEinstellungen::EditHexEditor, "EditHexEditor", &TFormEinstellungen::ButtonHexEditor,
         "ButtonHexEditor", &TFormEinstellungen::ButtonHexEditorClick},
        {"Text-Editor", &TFormEinstellungen::EditTextEditor, "EditTextEditor", &TFormEinstellungen::ButtonTextEditor,
         "ButtonTextEditor", &TFormEinstellungen::ButtonTextEditorClick},
    };
    int line = 0;
    for (const Row& row : rows) {
        // The edits only show a path; it changes through its button alone.
        auto* edit = named(new QLineEdit(GroupBox5), QLatin1String(row.editName));
        edit->setReadOnly(true);
        auto* button = named(new QPushButton(QStringLiteral(". . ."), GroupBox5), QLatin1String(row.buttonName));
        button->setFixedWidth(40);
        // The handler comes from the table as a pointer to a member function.
        connect(button, &QPushButton::clicked, this, row.handler);
        // Stores the new widgets through member pointers, so the rest of the dialog reaches them
        // by their member names.
        this->*row.edit = edit;
        this->*row.button = button;
        grid->addWidget(new QLabel(QLatin1String(row.caption), GroupBox5), line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(button, line, 2);
        ++line;
    }
    // The alternative emulator row is disabled, edit and button alike; its path is still shown.
    EditAlternativ->setEnabled(false);
    ButtonVice128->setEnabled(false);
    // The paths that may be left empty get a button that empties them.
    const struct {
        QToolButton* TFormEinstellungen::*member;
        const char* name;
        int index;
    } clearers[] = {{&TFormEinstellungen::ClearDirMaster, "ClearDirMaster", kDirMaster},
                    {&TFormEinstellungen::ClearHexEditor, "ClearHexEditor", kHexEditor},
                    {&TFormEinstellungen::ClearTextEditor, "ClearTextEditor", kTextEditor}};
    for (const auto& [member, name, index] : clearers) {
        auto* clear = named(new QToolButton(GroupBox5), QLatin1String(name));
        clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        connect(clear, &QToolButton::clicked, this, [this, index] { clearPath(index); });
        // Uses the PathButtonIndex as the grid line, which is the line of that path's edit because
        // rows[] has the same order.
        grid->addWidget(clear, index, 3);
        this->*member = clear;
    }
    // Which forms of a program wait until it is closed: a program that returns
    // at once would have its file taken back before it was edited.
    StaticTextBlocking = named(new QLabel(handover::blockingNote(), GroupBox5), QStringLiteral("StaticTextBlocking"));
    StaticTextBlocking->setWordWrap(true);
    // After the loop line is 5, so the note goes below all the path rows and spans all four
    // columns.
    grid->addWidget(StaticTextBlocking, line, 0, 1, 4);
}

void TFormEinstellungen::buildGeneral()
{
    GroupBox6 = named(new QGroupBox(QStringLiteral(" General settings "), this), QStringLiteral("GroupBox6"));
    EditInitialFolder = named(new QLineEdit(GroupBox6), QStringLiteral("EditInitialFolder"));
    EditInitialFolder->setReadOnly(true);
    // Stays disabled until RadioButtonInitialFolder is checked; RadioButtonInitialFolderClick
    // switches it.
    EditInitialFolder->setEnabled(false);
    Button3 = speedButton(QStringLiteral("Button3"), QStringLiteral(". . ."), GroupBox6);
    RadioButtonInitialFolder =
        named(new QRadioButton(QStringLiteral("Set initial folder for file open dialog  (disk images)"), GroupBox6),
              QStringLiteral("RadioButtonInitialFolder"));
    RadioButtonLastFolder = named(new QRadioButton(QStringLiteral("Always last used folder"), GroupBox6),
                                  QStringLiteral("RadioButtonLastFolder"));
    // Using the last folder is the default. The two radios share GroupBox6 as parent and so are
    // mutually exclusive.
    RadioButtonLastFolder->setChecked(true);
    CheckBoxOnlyCBM4Win = named(new QCheckBox(QStringLiteral("Use OpenCBM to transfer disk images only"), GroupBox6),
                                QStringLiteral("CheckBoxOnlyCBM4Win"));
    StaticText8 = named(
        new QLabel(QStringLiteral("Use default settings for OpenCBM  (except # of tracks when creating imgage)"),
                   GroupBox6),
        QStringLiteral("StaticText8"));

    auto* grid = new QGridLayout(GroupBox6);
    grid->addWidget(RadioButtonInitialFolder, 0, 0, 1, 2);
    grid->addWidget(EditInitialFolder, 1, 0);
    grid->addWidget(Button3, 1, 1);
    grid->addWidget(RadioButtonLastFolder, 2, 0, 1, 2);
    grid->addWidget(CheckBoxOnlyCBM4Win, 3, 0, 1, 2);
    grid->addWidget(StaticText8, 4, 0, 1, 2);

    connect(Button3, &QToolButton::clicked, this, &TFormEinstellungen::Button3Click);
    // Both radios run the same handler, which only reads RadioButtonInitialFolder. clicked comes
    // from user clicks alone, so code that calls setChecked has to call the handler itself.
    for (QRadioButton* radio : {RadioButtonInitialFolder, RadioButtonLastFolder})
        connect(radio, &QRadioButton::clicked, this, &TFormEinstellungen::RadioButtonInitialFolderClick);
}

void TFormEinstellungen::buildTransfer()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral(" Transfer option (disk images)  -OpenCBM "), this),
                      QStringLiteral("GroupBox1"));
    RadioButtonNormal = named(new QRadioButton(QStringLiteral("No warp mode"), GroupBox1),
                              QStringLiteral("RadioButtonNormal"));
    RadioButtonWarp = named(new QRadioButton(QStringLiteral("Warp mode"), GroupBox1), QStringLiteral("RadioButtonWarp"));
    // These defaults are set before the toggled connections exist, so they do not reach the state.
    // The warp pair and the four speed radios have different parents and form two separate
    // exclusive groups.
    RadioButtonWarp->setChecked(true);
    auto* warp = new QVBoxLayout(GroupBox1);
    warp->addWidget(RadioButtonNormal);
    warp->addWidget(RadioButtonWarp);

    GroupBox4 = named(new QGroupBox(QStringLiteral(" Transfer speed - OpenCBM "), this), QStringLiteral("GroupBox4"));
    RadioButtonOriginal = named(new QRadioButton(QStringLiteral("Original"), GroupBox4),
                                QStringLiteral("RadioButtonOriginal"));
    RadioButtonSerial1 = named(new QRadioButton(QStringLiteral("Serial I"), GroupBox4),
                               QStringLiteral("RadioButtonSerial1"));
    RadioButtonSerial2 = named(new QRadioButton(QStringLiteral("Serial II"), GroupBox4),
                               QStringLiteral("RadioButtonSerial2"));
    RadioButtonParallel = named(new QRadioButton(QStringLiteral("Parallel"), GroupBox4),
                                QStringLiteral("RadioButtonParallel"));
    RadioButtonSerial2->setChecked(true);
    auto* speed = new QVBoxLayout(GroupBox4);
    for (QRadioButton* radio : {RadioButtonOriginal, RadioButtonSerial1, RadioButtonSerial2, RadioButtonParallel})
        speed->addWidget(radio);

    // Each radio button stores its value when it becomes checked.
    for (std::size_t i = 0; i < kOptionRadios.size(); ++i) {
        // toggled, unlike clicked, also fires when setChecked changes a radio, so FormShow
        // checking a radio stores that value again. The radio that becomes unchecked sends
        // toggled(false), which stores nothing.
        connect(this->*kOptionRadios[i].button, &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                storeOption(state(), i);
        });
    }
}

void TFormEinstellungen::buildDrive()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral(" Drive settings "), this), QStringLiteral("GroupBox3"));
    CheckBoxLaufwerkserkennung = named(new QCheckBox(QStringLiteral("auto detect"), GroupBox3),
                                       QStringLiteral("CheckBoxLaufwerkserkennung"));
    CheckBoxLaufwerkserkennung->setChecked(true);
    ComboBoxLaufwerkTyp = named(new QComboBox(GroupBox3), QStringLiteral("ComboBoxLaufwerkTyp"));
    // manualDrive passes the index of these items, so their order carries meaning.
    ComboBoxLaufwerkTyp->addItems({"1540", "1541", "1541-II", "1570", "1571", "1581"});
    ComboBoxLaufwerkNr = named(new QComboBox(GroupBox3), QStringLiteral("ComboBoxLaufwerkNr"));
    ComboBoxLaufwerkNr->addItems({"8", "9", "10", "11"});
    for (QComboBox* combo : {ComboBoxLaufwerkTyp, ComboBoxLaufwerkNr}) {
        // Detection may show a model text that is no item ("1541 (XP1541)"),
        // so the box shows any text, while the user only picks items.
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        // No item is current at the start, so manualDrive sees -1 until the user picks one.
        combo->setCurrentIndex(-1);
        // Disabled because auto detect starts checked; turning detection off enables both boxes.
        combo->setEnabled(false);
    }
    RadioButtonVirtualDrive = named(new QRadioButton(QStringLiteral("Built-in virtual drive"), GroupBox3),
                                    QStringLiteral("RadioButtonVirtualDrive"));
    RadioButtonInstalledTools =
        named(new QRadioButton(QStringLiteral("Drive tools installed on this system"), GroupBox3),
              QStringLiteral("RadioButtonInstalledTools"));
    EditDriveToolsFolder = named(new QLineEdit(GroupBox3), QStringLiteral("EditDriveToolsFolder"));
    EditDriveToolsFolder->setPlaceholderText(QStringLiteral("their folder (empty: found on the PATH)"));
    // The default before showEvent sets the radios from the stored tool choice.
    RadioButtonVirtualDrive->setChecked(true);
    auto* box = new QVBoxLayout(GroupBox3);
    box->addWidget(CheckBoxLaufwerkserkennung);
    box->addWidget(ComboBoxLaufwerkTyp);
    box->addWidget(ComboBoxLaufwerkNr);
    box->addWidget(RadioButtonVirtualDrive);
    box->addWidget(RadioButtonInstalledTools);
    box->addWidget(EditDriveToolsFolder);
    // Besides user clicks, changeEvent runs this handler each time the dialog becomes active.
    connect(CheckBoxLaufwerkserkennung, &QCheckBox::clicked, this,
            &TFormEinstellungen::CheckBoxLaufwerkserkennungClick);
}

void TFormEinstellungen::buildOpenCbm()
{
    GroupBox2 = named(new QGroupBox(QStringLiteral(" OpenCBM Installation  "), this), QStringLiteral("GroupBox2"));
    ButtonCBMInst = speedButton(QStringLiteral("ButtonCBMInst"), QStringLiteral("  Install"), GroupBox2);
    ButtonCBMDeInst = speedButton(QStringLiteral("ButtonCBMDeInst"), QStringLiteral("  Remove"), GroupBox2);
    Button2 = speedButton(QStringLiteral("Button2"), QStringLiteral("OpenCBM Info"), GroupBox2);
    LPT1 = named(new QRadioButton(QStringLiteral("LPT1"), GroupBox2), QStringLiteral("LPT1"));
    LPT2 = named(new QRadioButton(QStringLiteral("LPT2"), GroupBox2), QStringLiteral("LPT2"));
    // LPT1 is the default; ButtonCBMInstClick passes port "2" only when LPT2 is checked.
    LPT1->setChecked(true);
    VersionsPruefung = named(new QCheckBox(QStringLiteral("Check OpenCBM version on startup"), GroupBox2),
                             QStringLiteral("VersionsPruefung"));
    CheckBox1 = named(new QCheckBox(QStringLiteral("Keep CMD open (only Inst.)"), GroupBox2),
                      QStringLiteral("CheckBox1"));

    auto* grid = new QGridLayout(GroupBox2);
    grid->addWidget(ButtonCBMInst, 0, 0);
    grid->addWidget(ButtonCBMDeInst, 0, 1);
    grid->addWidget(Button2, 0, 2);
    grid->addWidget(LPT1, 1, 0);
    grid->addWidget(LPT2, 1, 1);
    grid->addWidget(VersionsPruefung, 2, 0, 1, 3);
    grid->addWidget(CheckBox1, 3, 0, 1, 3);

    connect(ButtonCBMInst, &QToolButton::clicked, this, &TFormEinstellungen::ButtonCBMInstClick);
    connect(ButtonCBMDeInst, &QToolButton::clicked, this, &TFormEinstellungen::ButtonCBMDeInstClick);
    connect(Button2, &QToolButton::clicked, this, &TFormEinstellungen::Button2Click);
    for (QCheckBox* box : {VersionsPruefung, CheckBox1})
        connect(box, &QCheckBox::clicked, this, &TFormEinstellungen::VersionsPruefungClick);
}

void TFormEinstellungen::buildAppearance()
{
    GroupBox8 = named(new QGroupBox(QStringLiteral(" Appearance "), this), QStringLiteral("GroupBox8"));
    BtnFontColor = speedButton(QStringLiteral("BtnFontColor"), QStringLiteral(" Set font color"), GroupBox8);
    BtnBackColor = speedButton(QStringLiteral("BtnBackColor"), QStringLiteral(" Set window color"), GroupBox8);
    SpeedButton3 = speedButton(QStringLiteral("SpeedButton3"), QStringLiteral("Default color"), GroupBox8);
    TrackBar1 = named(new QSlider(Qt::Horizontal, GroupBox8), QStringLiteral("TrackBar1"));
    // The value is a number of seconds: TrackBar1Change stores it as SerialD64Seconds and shows it
    // with secondsText. The range limits it to 70 to 130.
    TrackBar1->setRange(70, 130);
    // Set before the valueChanged connection, so it stores nothing; FormShow later brings in the
    // stored value.
    TrackBar1->setValue(70);
    StaticText7 = named(new QLabel(QStringLiteral("00:00:00"), GroupBox8), QStringLiteral("StaticText7"));
    StaticText3 = named(new QLabel(QStringLiteral("Progress bar speed adjuster "), GroupBox8),
                        QStringLiteral("StaticText3"));
    StaticText6 = named(new QLabel(QStringLiteral("Set time, how long the system needs to \"write\" a d64 image in "
                                                  "serial2 mode. Others will be calculated."),
                                   GroupBox8),
                        QStringLiteral("StaticText6"));
    StaticText6->setWordWrap(true);

    auto* grid = new QGridLayout(GroupBox8);
    grid->addWidget(BtnFontColor, 0, 0);
    grid->addWidget(BtnBackColor, 0, 1);
    grid->addWidget(SpeedButton3, 0, 2);
    grid->addWidget(StaticText3, 1, 0, 1, 3);
    grid->addWidget(TrackBar1, 2, 0, 1, 2);
    grid->addWidget(StaticText7, 2, 2);
    grid->addWidget(StaticText6, 3, 0, 1, 3);

    connect(BtnFontColor, &QToolButton::clicked, this, &TFormEinstellungen::BtnFontColorClick);
    connect(BtnBackColor, &QToolButton::clicked, this, &TFormEinstellungen::BtnBackColorClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormEinstellungen::SpeedButton3Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TFormEinstellungen::TrackBar1Change);
}

void TFormEinstellungen::showEvent(QShowEvent* event)
{
    // Centres before the base show so the dialog appears in place.
    centreOn(*this, mainWindow().mainWidget());
    QDialog::showEvent(event);
    FormShow();
    // Without a stored choice a default ToolChoice is used. Its installed flag picks the radio and
    // the state of the install buttons.
    const drivetools::ToolChoice tools =
        drivetools::readToolChoice(state().ToolsFolder).value_or(drivetools::ToolChoice{});
    (tools.installed ? RadioButtonInstalledTools : RadioButtonVirtualDrive)->setChecked(true);
    EditDriveToolsFolder->setText(tools.folder);
    showInstallationButtons(tools.installed);
}

void TFormEinstellungen::showInstallationButtons(bool installedTools)
{
    // Linux has no driver installer: the cable is set up outside the program,
    // and Info shows what is set up.
    const QString reason = installedTools ? inLanguage(state().Language, kNoInstallerOnLinux) : QString();
    for (QToolButton* button : {ButtonCBMInst, ButtonCBMDeInst}) {
        button->setEnabled(!installedTools);
        button->setToolTip(reason);
    }
    // The port radios and the keep-open box are only used by the scripts of the install and remove
    // buttons, so they follow those buttons.
    for (QWidget* control : std::initializer_list<QWidget*>{LPT1, LPT2, CheckBox1})
        control->setEnabled(!installedTools);
    // Info stays usable either way. Button2Click chooses between the two reports through
    // installedToolsChosen, not through this flag.
    Button2->setEnabled(true);
    Button2->setToolTip(installedTools ? inLanguage(state().Language, kLinuxInfoTip) : QString());
}

void TFormEinstellungen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Every activation, including the return from a file or colour dialog, runs the handler. It
    // reloads the path edits and the drive fields, so they show the state as it is at that moment.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CheckBoxLaufwerkserkennungClick();
}

// ================================================================== handlers

void TFormEinstellungen::CheckBoxLaufwerkserkennungClick()
{
    // Besides the detection mode, this refreshes the path edits (EditTextEditor excepted), the
    // initial folder and the version check box from state.
    EditVice->setText(state().ViceFolder);
    EditAlternativ->setText(state().AltEmulatorPath);
    EditDirMasterPfad->setText(state().DirMasterPath);
    EditHexEditor->setText(state().HexEditorPath);
    EditInitialFolder->setText(state().InitialImageFolder);
    // Only ever checks the radio; a false value leaves the radios as they are.
    if (isTrue(state().UseInitialFolder))
        RadioButtonInitialFolder->setChecked(true);
    VersionsPruefung->setChecked(isTrue(state().CheckOpenCbmAtStart));

    if (!CheckBoxLaufwerkserkennung->isChecked()) {
        // In manual mode the combos become choosable, and the detected type and number are not
        // shown again.
        state().DriveDetection = QStringLiteral("manu");
        ComboBoxLaufwerkTyp->setEnabled(true);
        ComboBoxLaufwerkNr->setEnabled(true);
        return;
    }
    state().DriveDetection = QStringLiteral("auto");
    // The type and number below are read from state only after refreshDriveStatus has run.
    mainWindow().refreshDriveStatus();
    showInCombo(ComboBoxLaufwerkTyp, state().DriveType);
    showInCombo(ComboBoxLaufwerkNr, state().DriveNumber);
    ComboBoxLaufwerkTyp->setEnabled(false);
    ComboBoxLaufwerkNr->setEnabled(false);
    mainWindow().showDriveTitle();
}

df::ManualDrive TFormEinstellungen::manualDrive() const
{
    // Gets the item indices, -1 for a box in which no item has been chosen.
    return df::manualDriveFrom(ComboBoxLaufwerkTyp->currentIndex(), ComboBoxLaufwerkNr->currentIndex());
}

void TFormEinstellungen::showDetectedDrive(const QString& type, const QString& number)
{
    showInCombo(ComboBoxLaufwerkTyp, type);
    showInCombo(ComboBoxLaufwerkNr, number);
}

bool TFormEinstellungen::parallelChosen() const { return RadioButtonParallel->isChecked(); }

void TFormEinstellungen::setParallelUsable(bool usable) { RadioButtonParallel->setEnabled(usable); }

void TFormEinstellungen::FormShow()
{
    for (QToolButton* clear : {ClearDirMaster, ClearHexEditor, ClearTextEditor})
        clear->setToolTip(inLanguage(state().Language, kClearPath));
    // A value that no radio button stands for checks none of them.
    for (const OptionRadio& option : kOptionRadios) {
        // Only exact matches check a radio. Within each exclusive group, checking one radio
        // unchecks its partners.
        if (state().*option.field == QLatin1String(option.value))
            (this->*option.button)->setChecked(true);
    }
    // Out-of-range durations move to the nearest end and are stored back,
    // even when the track bar already stood there.
    {
        // The blocker keeps setValue from calling TrackBar1Change, and the explicit call after it
        // stores the clamped value even when setValue changed nothing. Example: a stored 200 shows
        // as 130 and 130 is stored; a stored 40 becomes 70.
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setValue(state().SerialD64Seconds);
    }
    TrackBar1Change();
}

// These handlers store the same values as the toggled connections made in buildTransfer.
void TFormEinstellungen::RadioButtonNormalClick() { storeOption(state(), kNoWarp); }
void TFormEinstellungen::RadioButtonWarpClick() { storeOption(state(), kWarp); }
void TFormEinstellungen::RadioButtonOriginalClick() { storeOption(state(), kOriginal); }
void TFormEinstellungen::RadioButtonSerial1Click() { storeOption(state(), kSerial1); }
void TFormEinstellungen::RadioButtonSerial2Click() { storeOption(state(), kSerial2); }
void TFormEinstellungen::RadioButtonParallelClick() { storeOption(state(), kParallel); }

void TFormEinstellungen::choosePath(int index)
{
    // index has to be a PathButtonIndex, since it indexes kPathButtons directly.
    const PathButton& button = kPathButtons[std::size_t(index)];
    QLineEdit* edit = this->*button.edit;
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = fileFilter(button);
    // The request asks the prompter for executables only, with the filter built by fileFilter.
    request.executablesOnly = true;
    const std::optional<QString> chosen = prompter().file(request);
    if (chosen) {
        QString& field = state().*button.field;
        // Example for the Vice row: choosing /opt/vice/bin/x64 stores /opt/vice/bin. Other rows
        // store the file itself, each in native separators.
        field = QDir::toNativeSeparators(button.storesFolder ? QFileInfo(*chosen).absolutePath() : *chosen);
        // Only a new Vice folder runs deriveEmulatorPaths, which works on the whole state.
        if (button.field == &MainState::ViceFolder)
            deriveEmulatorPaths(state());
        // Choosing an editor removes the emptied mark that clearPath set, so start-up may propose
        // an editor again once the path is empty.
        if (const std::optional<handover::Editor> editor = emptiableEditor(index))
            handover::setUserEmptied(state().ToolsFolder, *editor, false);
    } else if (!button.refreshOnCancel) {
        // On Cancel the Vice and alternative emulator rows return untouched, while rows with
        // refreshOnCancel still rewrite their edit from the state.
        return;
    }
    // The edit always shows the state's field as it now stands, never the dialog's raw answer.
    edit->setText(state().*button.field);
}

void TFormEinstellungen::clearPath(int index)
{
    // Empties both the field and the edit. The DirMaster row stores no mark, since emptiableEditor
    // gives nothing for it.
    const PathButton& button = kPathButtons[std::size_t(index)];
    (state().*button.field).clear();
    (this->*button.edit)->clear();
    // Remembered, so that the next start proposes no editor in its place.
    if (const std::optional<handover::Editor> editor = emptiableEditor(index))
        handover::setUserEmptied(state().ToolsFolder, *editor, true);
}

void TFormEinstellungen::ButtonViceClick() { choosePath(kVice); }
void TFormEinstellungen::ButtonVice128Click() { choosePath(kAltEmulator); }
void TFormEinstellungen::ButtonDirMasterClick() { choosePath(kDirMaster); }
void TFormEinstellungen::ButtonHexEditorClick() { choosePath(kHexEditor); }
void TFormEinstellungen::ButtonTextEditorClick() { choosePath(kTextEditor); }

void TFormEinstellungen::Button3Click()
{
    FileRequest request;
    request.kind = FileDialogKind::Folder;
    request.caption = inLanguage(state().Language, kFolderDialogTitle);
    // The folder dialog opens at the current initial folder; Cancel keeps everything as it was.
    request.folder = state().InitialImageFolder;
    if (const std::optional<QString> folder = prompter().file(request)) {
        state().InitialImageFolder = QDir::toNativeSeparators(*folder);
        EditInitialFolder->setText(state().InitialImageFolder);
    }
}

void TFormEinstellungen::RadioButtonInitialFolderClick()
{
    // Called by both radios and by the constructor; it only switches whether the folder edit can
    // be used.
    EditInitialFolder->setEnabled(RadioButtonInitialFolder->isChecked());
}

void TFormEinstellungen::VersionsPruefungClick()
{
    // Stores the text form that isTrue reads back when the dialog refreshes.
    state().CheckOpenCbmAtStart = trueFalse(VersionsPruefung->isChecked());
}

void TFormEinstellungen::TrackBar1Change()
{
    // Reached through valueChanged and from FormShow, so the state always holds the track bar's
    // clamped value.
    state().SerialD64Seconds = TrackBar1->value();
    StaticText7->setText(secondsText(TrackBar1->value()));
}

void TFormEinstellungen::BtnFontColorClick()
{
    // A stored colour that cannot be read opens the dialog with an invalid QColor.
    const QColor current = colourFromText(state().FontColour).value_or(QColor());
    // Cancel changes nothing. A chosen colour goes to the panes at once and into the state as
    // text.
    if (const std::optional<QColor> colour = prompter().colour(current, QString())) {
        mainWindow().setPaneTextColour(*colour);
        state().FontColour = colourText(*colour);
    }
}

void TFormEinstellungen::BtnBackColorClick()
{
    const QColor current = colourFromText(state().BackColour).value_or(QColor());
    if (const std::optional<QColor> colour = prompter().colour(current, QString())) {
        mainWindow().setPaneBackColour(*colour);
        state().BackColour = colourText(*colour);
    }
}

void TFormEinstellungen::SpeedButton3Click()
{
    // Resets both stored colours, then the main window applies them from the state.
    state().FontColour = kDefaultFontColour;
    state().BackColour = kDefaultBackColour;
    mainWindow().applyColours();
}

void TFormEinstellungen::ButtonCBMInstClick()
{
    const QString port = LPT2->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    const bool shown = CheckBox1->isChecked();
    // "pause" would leave a hidden console waiting for a key nobody can press.
    runFlagScript(state(), {opencbm::install(port)}, shown ? Window::Shown : Window::Hidden, shown);

    // The message blocks until it is closed. Only then are the flag file and the script removed,
    // with retries.
    showMessage(QStringLiteral("Note!"), inLanguage(state().Language, kInstalledNote));
    deleteRetrying(kFlagFile, kRetryMs);
    deleteRetrying(kScriptName, kRetryMs);
    // Marks that the program has to be restarted.
    state().RestartRequired = 1;
    // Restores the folder that runFlagScript saved.
    setCurrentFolder(state().SavedFolder);
}

void TFormEinstellungen::ButtonCBMDeInstClick()
{
    const bool shown = CheckBox1->isChecked();
    // As with install, the keep-open box shows the console and adds the pause.
    runFlagScript(state(), {opencbm::uninstall()}, shown ? Window::Shown : Window::Hidden, shown);

    showMessage(QStringLiteral("Note!"), inLanguage(state().Language, kRemovedNote));
    // Without the driver nothing may run any more; Exit still closes.
    mainWindow().driverRemoved();
    state().RestartRequired = 1;
    // Waits, then deletes the flag file and the script without retries.
    runnerSleep(500);
    deleteFile(kFlagFile);
    deleteFile(kScriptName);
    setCurrentFolder(state().SavedFolder);
}

void TFormEinstellungen::Button2Click()
{
    // With installed tools, the Linux report takes the place of the Windows driver check.
    if (drivetools::installedToolsChosen()) {
        showLinuxSetup();
        return;
    }
    // Each tool writes its output into its own file in the tools folder, which runFlagScript has
    // made current.
    runFlagScript(state(), {df::redirected(opencbm::version(QStringLiteral("cbmcopy")), QStringLiteral("aus1.txt")),
                   df::redirected(opencbm::version(QStringLiteral("cbmformat")), QStringLiteral("aus2.txt")),
                   df::redirected(opencbm::version(QStringLiteral("d64copy")), QStringLiteral("aus3.txt")),
                   df::redirected(opencbm::checkInstallation(), QStringLiteral("aus5.txt"))},
                  Window::Hidden, false);

    // The redirections create the files even when a tool fails; a missing
    // one shows as an empty box.
    const auto lines = [](const char* name) { return readAnsiLines(QLatin1String(name)).value_or(QStringList()); };
    // The first three lines of the installation check are dropped before it is shown.
    Formcbm4winInfo->showInfo(lines("aus5.txt").mid(3), lines("aus1.txt"), lines("aus2.txt"), lines("aus3.txt"));

    // Pending events are handled before the output files are removed.
    runnerProcessMessages();
    deleteRetrying(kScriptName, kRetryMs);
    deleteRetrying(kFlagFile, kRetryMs);
    // The list includes aus4.txt, which is written only by the error redirection in
    // showLinuxSetup.
    for (const char* name : {"aus1.txt", "aus2.txt", "aus3.txt", "aus4.txt", "aus5.txt"})
        deleteRetrying(QLatin1String(name), kRetryMs);
    setCurrentFolder(state().SavedFolder);
}

void TFormEinstellungen::showLinuxSetup()
{
    // The tools' versions as on Windows; in place of the driver check the
    // plugin the OpenCBM configuration names and what opening the cable finds.
    runFlagScript(state(), {df::redirected(opencbm::version(QStringLiteral("cbmcopy")), QStringLiteral("aus1.txt")),
                   df::redirected(opencbm::version(QStringLiteral("cbmformat")), QStringLiteral("aus2.txt")),
                   df::redirected(opencbm::version(QStringLiteral("d64copy")), QStringLiteral("aus3.txt")),
                   df::redirected(opencbm::busCheck(), QStringLiteral("aus5.txt")) + QStringLiteral(" 2> aus4.txt")},
                  Window::Hidden, false);

    const auto lines = [](const char* name) { return readAnsiLines(QLatin1String(name)).value_or(QStringList()); };
    // Names the OpenCBM configuration file that the report describes.
    const QString file = opencbm::configurationFile();
    std::optional<QString> configuration;
    // A configuration file that cannot be opened leaves configuration empty, and the report gets
    // nullopt instead of text.
    if (QFile conf(file); conf.open(QIODevice::ReadOnly))
        configuration = QString::fromLocal8Bit(conf.readAll());
    Formcbm4winInfo->showInfo(
        opencbm::linuxSetupReport(file, configuration, lines("aus5.txt"), lines("aus4.txt"), state().Language),
        lines("aus1.txt"), lines("aus2.txt"), lines("aus3.txt"));

    runnerProcessMessages();
    deleteRetrying(kScriptName, kRetryMs);
    deleteRetrying(kFlagFile, kRetryMs);
    for (const char* name : {"aus1.txt", "aus2.txt", "aus3.txt", "aus4.txt", "aus5.txt"})
        deleteRetrying(QLatin1String(name), kRetryMs);
    setCurrentFolder(state().SavedFolder);
}

StoredSettings TFormEinstellungen::settingsToWrite() const
{
    // Starting from the state keeps the value of every setting that has no control, or whose
    // window is not there. Each control that is found overrides its field.
    StoredSettings values = storedSettingsOf(state());
    for (const ControlSource& source : kControlSources) {
        if (const std::optional<QString> value = valueOf(source, *this))
            values.*source.value = *value;
    }
    return values;
}

void TFormEinstellungen::Button1Click()
{
    // Same folder steps as runFlagScript: the settings file is written relative to the tools
    // folder.
    state().SavedFolder = currentFolder();
    setCurrentFolder(state().ToolsFolder);
    deleteFile(kFlagFile);
    QString error;
    // A failed write is only reported; the tool choice is still applied and the dialog still
    // closes.
    if (!writeSettingsFile(kSettingsFileName, settingsToWrite(), &error))
        showMessage(QStringLiteral("Error!"), error, PromptIcon::Error);
    applyDriveToolsChoice();
    setCurrentFolder(state().SavedFolder);
    close();
}

void TFormEinstellungen::applyDriveToolsChoice()
{
    drivetools::ToolChoice tools;
    tools.installed = RadioButtonInstalledTools->isChecked();
    // Trimmed, so an edit holding only blanks counts as empty, which means the PATH.
    tools.folder = EditDriveToolsFolder->text().trimmed();
    const std::optional<drivetools::ToolChoice> stored = drivetools::readToolChoice(state().ToolsFolder);
    // Nothing is written while the choice stays the first start's default.
    if (stored || tools.installed || !tools.folder.isEmpty())
        drivetools::writeToolChoice(state().ToolsFolder, tools);
    // The main window gets the choice every time, whether or not it was written.
    mainWindow().useDriveTools(tools);
    // The install buttons follow the radio that was just applied, the same way showEvent sets
    // them.
    showInstallationButtons(tools.installed);
}
