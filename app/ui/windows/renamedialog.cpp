#include "ui/windows/renamedialog.h"
#include "ui/support/dialogkeys.h"

#include "model/cbmnames.h"
#include "model/prompts.h"
#include "ui/windows/namedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

RenameDialog::RenameDialog(const QString& objectName, const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral(" Rename"));
    df::names::makeToolWindow(this);
    setFixedSize(370, 96);

    StaticText1 = new QLabel(QStringLiteral("Name:"), this);
    StaticText1->setGeometry(8, 12, 40, 17);
    Edit1 = df::names::nameField(this, QStringLiteral("1234567890123456"), {52, 8, 310, 27});
    Button1 = df::names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {172, 52, 90, 30});
    Button2 = df::names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("  OK"), {272, 52, 90, 30});

    connect(Button1, &QToolButton::clicked, this, &RenameDialog::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &RenameDialog::Button2Click);
    df::setDialogKeys(*this, Button2, Button1);
}

void RenameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void RenameDialog::FormShow()
{
    df::names::centreOnMainWindow(this, mainWindow().mainWidget());
    newName_.clear();
    Edit1->setText(state().SelectedName);
    Edit1->setFocus();
    Edit1->selectAll();
    Button1->setText(df::names::cancelCaption(state().Language, Button1->text()));
}

void RenameDialog::Button1Click()
{
    done(Rejected);
}

void RenameDialog::Button2Click()
{
    const QStringList listed = mainWindow().paneLines(pane());
    const QString name = Edit1->text();
    if (!df::names::confirmName(name, &listed, state().Language))
        return;
    if (const QString why = refusal(name); !why.isEmpty()) {
        df::showMessage(QStringLiteral("Diskferry"), why, df::PromptIcon::Warning);
        return;
    }
    newName_ = name;
    done(Accepted);
}

QString RenameDialog::refusal(const QString&) const
{
    return {};
}
