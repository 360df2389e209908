#pragma once
// Enter and Escape in a dialog, as users expect them: Enter presses the
// dialog's default button (or the button that has the focus), Escape its
// cancel button. The dialogs' buttons are speed buttons, which a dialog
// never presses by itself.
class QAbstractButton;
class QWidget;

namespace df {

// `accept` answers Enter, `cancel` Escape; a window with one button passes it twice.
void setDialogKeys(QWidget& dialog, QAbstractButton* accept, QAbstractButton* cancel);

// What setDialogKeys gave the dialog (nothing when it was never called).
QAbstractButton* dialogDefaultButton(const QWidget& dialog);
QAbstractButton* dialogCancelButton(const QWidget& dialog);

} // namespace df
