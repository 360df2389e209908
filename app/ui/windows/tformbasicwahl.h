#pragma once
// The choice of the BASIC version: one radio button per version (the
// converter's switches follow it), OK and Cancel. Cancel sets DialogCancelled.

#include "ui/windows/windowcontext.h"
#include <QDialog>

class QGroupBox;
class QRadioButton;
class QToolButton;
namespace df::petcat { struct BasicVersion; }

// Caption " Choose BASIC language".
class TFormBASICWahl : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormBASICWahl(const df::WindowContext& context, QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* C64 = nullptr;      // checked at start
    QRadioButton* C16 = nullptr;
    QRadioButton* C128A = nullptr;
    QRadioButton* C128B = nullptr;
    QToolButton* SpeedButton1 = nullptr;   // OK
    QToolButton* SpeedButton2 = nullptr;   // Cancel

    // The version of the checked button; nullptr when none is checked.
    const df::petcat::BasicVersion* checkedVersion() const;
    // Checks the first button of the editor's machine (combo index).
    void checkMachine(int comboIndex);

    void FormShow();
    void C64Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
