#pragma once
// The read dialog of the PC floppy drive: the drive to read (A: or B:); OK
// reads the disk into a new unsaved D81 image in the left pane.
#include "ui/windows/windowcontext.h"
#include "ui/windows/pcfloppydialogs.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// Caption " Read D81 image from PC-FDD".
class TFormD81Lesen : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormD81Lesen(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;           // the picture
    QLabel* StaticText3 = nullptr;      // "Please insert disk"
    QLabel* StaticText4 = nullptr;      // "and click [OK]"
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;   // drive A:
    QRadioButton* RadioButton2 = nullptr;   // drive B:
    QToolButton* Button1 = nullptr;     // OK: read
    QToolButton* Button2 = nullptr;     // Cancel

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    df::pcfloppydialog::Controls controls_;
};
