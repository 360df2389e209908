#pragma once
// What the name dialogs share: the small tool window centred on the main
// window, the name field in the Commodore font with its filter, the lines of
// a pane's list for the duplicate check, the language caption of Cancel.

#include <QString>
#include <QStringList>

class QDialog;
class QLineEdit;
class QListWidget;
class QRect;
class QToolButton;
class QWidget;

namespace df::names {

// A small tool window, shown modally.
void makeToolWindow(QDialog* dialog);
// Puts `dialog` in the middle of the main window (where there is one).
void centreOnMainWindow(QDialog* dialog, const QWidget* mainWindow);
// The name field: 16 characters typed, Commodore font 19 pixels high, the filter.
void makeNameField(QLineEdit* edit);
// A name field "Edit1" with its design text, made by makeNameField.
QLineEdit* nameField(QWidget* parent, const QString& designText, const QRect& place);
// A dialog's speed button (Button1, Button2, ...).
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
// The texts of a pane's list, one per line.
QStringList listLines(const QListWidget* list);
// "Cancel" ("us") or "Abbrechen" ("de"); `current` for any other language.
QString cancelCaption(const QString& language, const QString& current);

} // namespace df::names
