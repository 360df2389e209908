#pragma once
// What the two rename dialogs share: the name field filled with the picked
// file's name, Cancel, and OK that passes only a name which is not empty and
// not yet in the pane's list. The caller shows the dialog modally and, when
// it was accepted, reads the new name from newName().

#include "ui/windows/mainwindowlink.h"
#include "ui/windows/windowcontext.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QToolButton;

class RenameDialog : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    RenameDialog(const QString& objectName, const df::WindowContext& context, QWidget* parent);

    QLabel* StaticText1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* Button1 = nullptr;   // Cancel
    QToolButton* Button2 = nullptr;   // OK

    void FormShow();
    void Button1Click();
    void Button2Click();

    const QString& newName() const { return newName_; }

protected:
    void showEvent(QShowEvent* event) override;
    // The pane whose names the new one must not repeat.
    virtual df::PaneSide pane() const = 0;
    // A further refusal of the new name (empty: none); its message is shown.
    virtual QString refusal(const QString& name) const;

private:
    QString newName_;
};
