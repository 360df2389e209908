#pragma once
// The write dialog of the PC floppy drive: the drive (A: or B:), whether to
// format and to verify; OK writes the D81 image of the left pane to the disk.
#include "ui/windows/windowcontext.h"
#include "ui/windows/pcfloppydialogs.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// Caption " write  D81 Image on PC-FDD".
class TFormSchreibeD81Image : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormSchreibeD81Image(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* StaticText3 = nullptr;      // "Please insert empty DD disk"
    QLabel* StaticText4 = nullptr;      // "and click [OK]."
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;   // drive A:
    QRadioButton* RadioButton2 = nullptr;   // drive B:
    QCheckBox* CheckBox2 = nullptr;     // format the disk (checked at start)
    QCheckBox* CheckBox1 = nullptr;     // verify written tracks
    QToolButton* Button1 = nullptr;     // OK: write
    QToolButton* Button2 = nullptr;     // Cancel

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    df::pcfloppydialog::Controls controls_;
};
