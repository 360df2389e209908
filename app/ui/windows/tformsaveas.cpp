/*
 * Asks for the CBM name of a program to save. Each show fills the edit from SelectedName and sets
 * the cancel caption for the current language. OK first has confirmName check the text against the
 * left pane's lines, then stores it in SelectedName. Cancel, Escape and closing the frame all set
 * DialogCancelled to 1.
 */
#include "ui/windows/tformsaveas.h"
#include "ui/support/dialogkeys.h"

#include "ui/windows/forms.h"
#include "model/cbmnames.h"
#include "ui/windows/namedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

TFormSaveAs::TFormSaveAs(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormSaveAs"));
    setWindowTitle(QStringLiteral(" Save as"));
    df::names::makeToolWindow(this);
    setFixedSize(370, 96);

    StaticText1 = new QLabel(QStringLiteral("Name:"), this);
    StaticText1->setGeometry(8, 12, 40, 17);
    Edit1 = df::names::nameField(this, QStringLiteral("1234567890123456"), {52, 8, 310, 27});
    Button1 = df::names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {172, 52, 90, 30});
    Button2 = df::names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("  OK"), {272, 52, 90, 30});

    connect(Button1, &QToolButton::clicked, this, &TFormSaveAs::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormSaveAs::Button2Click);
    // Enter goes to OK (Button2) and Escape goes to Cancel (Button1).
    df::setDialogKeys(*this, Button2, Button1);
}

void TFormSaveAs::showEvent(QShowEvent* event)
{
    // FormShow runs on every show, so the edit always starts from the current SelectedName rather
    // than the last text typed.
    QDialog::showEvent(event);
    FormShow();
}

void TFormSaveAs::FormShow()
{
    df::names::centreOnMainWindow(this, mainWindow().mainWidget());
    Edit1->setText(state().SelectedName);
    Button1->setText(df::names::cancelCaption(state().Language, Button1->text()));
}

void TFormSaveAs::Button1Click()
{
    // The caller checks this flag after exec. Setting it here covers every path to Rejected, since
    // reject also ends up here.
    state().DialogCancelled = 1;
    done(Rejected);
}

void TFormSaveAs::reject()
{
    Button1Click();
}

void TFormSaveAs::Button2Click()
{
    const QStringList listed = mainWindow().paneLines(df::PaneSide::Left);
    // When confirmName refuses the name, the dialog stays open and SelectedName is left unchanged.
    if (!df::names::confirmName(Edit1->text(), &listed, state().Language))
        return;
    // The name is stored before done so it is already in place when exec returns to the caller.
    state().SelectedName = Edit1->text();
    done(Accepted);
}
