#pragma once
// The format dialog: disk name and ID, 35 or 40 tracks, the formatter's
// extra options and retry count. OK accepts; the main window then starts the
// format with choices() and waits for it.
#include "ui/windows/windowcontext.h"
#include "tools/opencbm/formatting.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// Caption " Formatting".
class TFormCBMFormat : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormCBMFormat(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* StaticText3 = nullptr;   // warning, first line
    QLabel* StaticText4 = nullptr;   // warning, second line
    QLabel* StaticText1 = nullptr;   // "Diskname"
    QLineEdit* Edit1 = nullptr;      // disk name
    QLabel* StaticText2 = nullptr;   // "ID"
    QLineEdit* Edit2 = nullptr;      // disk ID
    QRadioButton* RadioButton35 = nullptr;
    QRadioButton* RadioButton40 = nullptr;
    QToolButton* ButtonMehrOptionen = nullptr;
    QCheckBox* CheckBoxLogFile = nullptr;   // show the log file afterwards
    QCheckBox* CheckBox2 = nullptr;         // --original
    QCheckBox* CheckBox3 = nullptr;         // --clear
    QCheckBox* CheckBox4 = nullptr;         // --no-bump
    QLabel* StaticText6 = nullptr;          // "ACHTUNG !!!" about --no-bump
    QCheckBox* CheckBox1 = nullptr;         // --verify
    QLineEdit* AnzahlWiederhol = nullptr;   // retry count
    QSpinBox* UpDown1 = nullptr;            // its up-down control
    QLabel* StaticText5 = nullptr;
    QToolButton* Button1 = nullptr;   // cancel
    QToolButton* Button2 = nullptr;   // OK: format

    // The choices as the command line takes them.
    df::opencbm::FormatChoices choices() const;
    // The track count the log check counts: 35 or 40.
    int tracks() const;

    void FormShow();
    void FormActivate();
    void Edit1Change();
    void AnzahlWiederholChange();
    void ButtonMehrOptionenClick();
    void StaticText6Click();
    void Button1Click();
    void Button2Click();

    void reject() override;   // Escape cancels as Button1 does

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showExtraOptions(bool shown);
};
