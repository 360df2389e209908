#pragma once
// The new-image dialog: format, disk name and ID of an empty image that the
// image tool creates as the left working copy; it is then listed in the left
// pane as "New Image <format>".

#include "ui/windows/windowcontext.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// Caption " new disk image".
class TFormNeuDiskImage : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormNeuDiskImage(const df::WindowContext& context, QWidget* parent = nullptr);

    QGroupBox* egal = nullptr;          // " Format "
    QRadioButton* RadioButton1 = nullptr;   // D64
    QRadioButton* RadioButton2 = nullptr;   // G64
    QRadioButton* RadioButton3 = nullptr;   // X64
    QRadioButton* RadioButton4 = nullptr;   // D82
    QRadioButton* RadioButton5 = nullptr;   // D71
    QRadioButton* RadioButton6 = nullptr;   // D81
    QRadioButton* RadioButton7 = nullptr;   // D80
    QGroupBox* GroupBox2 = nullptr;
    QLabel* StaticText1 = nullptr;      // "Diskname" / "Disk name"
    QLineEdit* Edit1 = nullptr;         // disk name
    QLabel* StaticText2 = nullptr;      // "ID"
    QLineEdit* Edit2 = nullptr;         // ID: letters and digits, two at most
    QToolButton* Button1 = nullptr;     // Cancel
    QToolButton* Button2 = nullptr;     // OK

    void FormShow();
    void FormActivate();
    void Button1Click();
    void Button2Click();

    // The format argument of the checked radio button ("d64", ...).
    QString checkedFormat() const;

protected:
    void showEvent(QShowEvent* event) override;
};
