#pragma once
// The save-as name dialog: asks for the CBM name under which the BASIC editor
// writes a program into the image. OK only passes a name that is not empty
// and not yet listed in the left pane; the caller reads the name from Edit1
// and learns of a cancel from DialogCancelled.

#include "ui/windows/windowcontext.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// Caption " Save as".
class TFormSaveAs : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormSaveAs(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* Button1 = nullptr;   // Cancel
    QToolButton* Button2 = nullptr;   // OK

    void FormShow();
    void Button1Click();
    void Button2Click();

    // Closing the window by its frame or Escape counts as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
