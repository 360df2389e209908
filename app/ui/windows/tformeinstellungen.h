#pragma once
// The settings window (" Settings"): paths of the outside programs, the image
// folder, transfer mode and warp, drive detection, the serial duration, the
// pane colours, and installing, removing and inspecting OpenCBM. OK writes the
// settings file; the main window runs OK at every close too.
//
// Its texts are English in both languages; only the folder dialog's title and
// the messages follow `Language`. Other windows use the public controls by
// their design names (the image loader: RadioButtonLastFolder; the hand-overs:
// ButtonViceClick ...); drive detection goes through the typed calls below.

#include "ui/windows/windowcontext.h"
#include "tools/opencbm/drivedetection.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace df {
struct StoredSettings;
}

class TFormEinstellungen : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormEinstellungen(const df::WindowContext& context, QWidget* parent = nullptr);

    // " Paths of  external tools/aplicationen "
    QGroupBox* GroupBox5 = nullptr;
    QLineEdit* EditVice = nullptr;
    QPushButton* ButtonVice = nullptr;
    QLineEdit* EditAlternativ = nullptr;
    QPushButton* ButtonVice128 = nullptr;
    QLineEdit* EditDirMasterPfad = nullptr;
    QPushButton* ButtonDirMaster = nullptr;
    QLineEdit* EditHexEditor = nullptr;
    QPushButton* ButtonHexEditor = nullptr;
    QLineEdit* EditTextEditor = nullptr;
    QPushButton* ButtonTextEditor = nullptr;
    QLabel* StaticTextBlocking = nullptr;   // which program forms wait until closed
    // Empty the path of DirMaster, the hex editor, the text editor; an emptied
    // editor path stays empty at the next start.
    QToolButton* ClearDirMaster = nullptr;
    QToolButton* ClearHexEditor = nullptr;
    QToolButton* ClearTextEditor = nullptr;

    // " General settings "
    QGroupBox* GroupBox6 = nullptr;
    QLineEdit* EditInitialFolder = nullptr;
    QToolButton* Button3 = nullptr;
    QRadioButton* RadioButtonInitialFolder = nullptr;
    QRadioButton* RadioButtonLastFolder = nullptr;
    QCheckBox* CheckBoxOnlyCBM4Win = nullptr;
    QLabel* StaticText8 = nullptr;

    // " Transfer option (disk images)  -OpenCBM "
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButtonNormal = nullptr;
    QRadioButton* RadioButtonWarp = nullptr;

    // " Transfer speed - OpenCBM "
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton* RadioButtonOriginal = nullptr;
    QRadioButton* RadioButtonSerial1 = nullptr;
    QRadioButton* RadioButtonSerial2 = nullptr;
    QRadioButton* RadioButtonParallel = nullptr;

    // " Drive settings "
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* CheckBoxLaufwerkserkennung = nullptr;
    QComboBox* ComboBoxLaufwerkTyp = nullptr;
    QComboBox* ComboBoxLaufwerkNr = nullptr;
    // Which drive tools run: the virtual drive, or the ones installed on this
    // system (on the PATH, or in the folder named); kept in "drivetools.ini".
    QRadioButton* RadioButtonVirtualDrive = nullptr;
    QRadioButton* RadioButtonInstalledTools = nullptr;
    QLineEdit* EditDriveToolsFolder = nullptr;

    // " OpenCBM Installation  "
    QGroupBox* GroupBox2 = nullptr;
    QToolButton* ButtonCBMInst = nullptr;
    QToolButton* ButtonCBMDeInst = nullptr;
    QToolButton* Button2 = nullptr;
    QRadioButton* LPT1 = nullptr;
    QRadioButton* LPT2 = nullptr;
    QCheckBox* VersionsPruefung = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    // " Appearance "
    QGroupBox* GroupBox8 = nullptr;
    QToolButton* BtnFontColor = nullptr;
    QToolButton* BtnBackColor = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText6 = nullptr;

    QPushButton* Button1 = nullptr;   // OK

    // Handlers
    void CheckBoxLaufwerkserkennungClick();   // also runs whenever the window becomes active
    void FormShow();
    // OK: the drive tools chosen are kept beside the settings file and put in force.
    void applyDriveToolsChoice();
    // Install and remove of the driver: disabled, with the reason, for the installed tools (Info
    // then shows the Linux set-up).
    void showInstallationButtons(bool installedTools);
    // Info for the installed tools: the Linux set-up in place of the driver check.
    void showLinuxSetup();
    void RadioButtonNormalClick();
    void RadioButtonWarpClick();
    void RadioButtonOriginalClick();
    void RadioButtonSerial1Click();
    void RadioButtonSerial2Click();
    void RadioButtonParallelClick();
    void ButtonViceClick();
    void ButtonVice128Click();
    void ButtonDirMasterClick();
    void ButtonHexEditorClick();
    void ButtonTextEditorClick();
    void Button3Click();
    void RadioButtonInitialFolderClick();
    void VersionsPruefungClick();
    void TrackBar1Change();
    void BtnFontColorClick();
    void BtnBackColorClick();
    void SpeedButton3Click();
    void ButtonCBMInstClick();
    void ButtonCBMDeInstClick();
    void Button2Click();
    // OK: writes the settings file and closes.
    void Button1Click();

    // The 31 values as OK writes them: fields of the main window and the
    // states of the controls that stand for them.
    df::StoredSettings settingsToWrite() const;

    // Drive detection: the model and number chosen by hand, each nothing
    // while left open; a detected drive shown in the two combo boxes; the
    // parallel transfer option, chosen and usable with the cable found.
    df::ManualDrive manualDrive() const;
    void showDetectedDrive(const QString& type, const QString& number);
    bool parallelChosen() const;
    void setParallelUsable(bool usable);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildPaths();
    void buildGeneral();
    void buildTransfer();
    void buildDrive();
    void buildOpenCbm();
    void buildAppearance();
    void choosePath(int button);
    void clearPath(int button);
    void runOpenCbmMaintenance(bool install);
};
