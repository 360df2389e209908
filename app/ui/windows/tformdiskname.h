#pragma once
// Changing the left image's disk name and ID. The dialog opens with the
// values of the left disk-name line; OK passes any name that is not empty
// (the ID may be empty). The caller reads the fields after an accepted close.

#include "ui/windows/windowcontext.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// Caption " Change disk name and ID"; its texts are German in both languages.
class TFormDiskName : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormDiskName(const df::WindowContext& context, QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText1 = nullptr;    // "Diskname"
    QLineEdit* Edit1 = nullptr;       // the name
    QLabel* StaticText2 = nullptr;    // "ID"
    QLineEdit* Edit2 = nullptr;       // ID, blank, DOS type: letters, digits and blanks only
    QToolButton* Button1 = nullptr;   // "Abbrechen"
    QToolButton* Button2 = nullptr;   // "   OK"

    void FormShow();
    void Button1Click();
    void Button2Click();

    // The name and ID field of a disk-name line: the text from column 5 up
    // to the next double quote without its trailing blanks, and the five
    // characters from column 23.
    static QString nameOfLine(const QString& diskNameLine);
    static QString idFieldOfLine(const QString& diskNameLine);

protected:
    void showEvent(QShowEvent* event) override;
};
