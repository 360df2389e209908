#pragma once
// The nibtools options window: the options of nibread (reading a disk) or
// nibwrite (writing one), turned into the option string on OK.
//
//   state.NibtoolsMode = "read";            // or "write"
//   FormNibtoolsOptionen->exec();
//   if (state.DialogCancelled == 1) ...     // cancelled; NibOptions as before
//   "nibread" + FormNibtoolsOptionen->NibOptions + " temp.nib"
//
// The choices live as long as the program runs.
#include "ui/windows/windowcontext.h"
#include "tools/nibtools/niboptions.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// Caption " nibtools settings".
class TFormNibtoolsOptionen : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormNibtoolsOptionen(const df::WindowContext& context, QWidget* parent = nullptr);

    // The option string of the last OK: " -D<n>" and the chosen flags, each
    // with a leading blank; empty before the first OK.
    QString NibOptions;
    // 1 after "?" until the next click on an option.
    int HelpMode = 0;

    QLineEdit* EditStartTrack = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* StaticText1 = nullptr;   // "Starting Track"
    QLineEdit* EditEndTrack = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLabel* StaticText2 = nullptr;   // "Ending Track"
    QLineEdit* EditSkew = nullptr;
    QSpinBox* UpDown3 = nullptr;
    QLabel* StaticText3 = nullptr;   // "Track skew (ms)"
    QLineEdit* EditRetries = nullptr;
    QSpinBox* UpDown4 = nullptr;
    QLabel* StaticText5 = nullptr;   // "Read retries"
    QLineEdit* EditPattern = nullptr;
    QSpinBox* UpDown5 = nullptr;
    QLabel* StaticText7 = nullptr;   // "Match track gap by:"
    QLabel* StaticText8 = nullptr;   // "bytes"

    QCheckBox* CheckBoxTrackAlignment = nullptr;
    QCheckBox* CheckBoxDisableBadGCR = nullptr;
    QCheckBox* CheckBoxNoCapacityAdjustments = nullptr;
    QCheckBox* CheckBoxReduceSyncs = nullptr;
    QCheckBox* CheckBoxReduceGaps = nullptr;
    QCheckBox* CheckBoxReduceBadGCR = nullptr;
    QCheckBox* CheckBoxUnformatDisk = nullptr;
    QCheckBox* CheckBoxInteractiveMode = nullptr;
    QCheckBox* CheckBoxDefaultDensities = nullptr;
    QCheckBox* CheckBoxHalfTracks = nullptr;
    QCheckBox* CheckBoxLimitToTrack40 = nullptr;
    QCheckBox* CheckBoxReadingKiller = nullptr;
    QCheckBox* CheckBoxEnableTrackMatching = nullptr;
    QCheckBox* CheckBoxAdvanced = nullptr;

    QLabel* StaticText4 = nullptr;   // "Align all tracks to: "
    QComboBox* ComboBox1 = nullptr;
    QLabel* StaticText6 = nullptr;   // "Custom protection handlers"
    QComboBox* ComboBox2 = nullptr;

    QToolButton* SpeedButton1 = nullptr;   // OK
    QToolButton* SpeedButton2 = nullptr;   // cancel
    QToolButton* SpeedButton3 = nullptr;   // defaults
    QToolButton* SpeedButton4 = nullptr;   // "?"
    QPushButton* HelpAus = nullptr;        // hidden: ends the help mode

    // The choices as they stand, every number clamped to its range.
    df::nibtools::Options options() const;
    // Whether "Unformat disk" is asked for (the write runs "nibwrite -u" first).
    bool unformatDisk() const;

    // Shows a help topic ("halftracks.txt"); false when it could not. The
    // online help window by default; tests put their own in.
    std::function<bool(const QString& topicFile)> showHelpTopic;

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void HelpAusClick();
    void CheckBoxAdvancedClick();
    // Leaving an edit: its text becomes the clamped whole number.
    void clampEdit(QLineEdit* edit);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEdits();
    void buildBoxes();
    void buildLists();
    void buildButtons();
    void enableForMode();
    void setHelpControlsEnabled(bool enabled);
    void helpClick(QWidget* control);
    df::nibtools::Mode mode() const;
};
