/*
 * Shows a modal info window with four read-only, unwrapped text boxes: a check listing on the left
 * and three tool texts beside it. showInfo fills them and runs the dialog with exec until OK
 * closes it. The Components heading starts in English, and FormShow replaces it with pick's text
 * for the current language whenever pick yields one. showEvent centres the window on the main
 * widget before the base class shows it.
 */
#include "ui/windows/tformcbm4wininfo.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "ui/support/centring.h"
#include "ui/windows/forms.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace df;

namespace {

const Bilingual kComponents{QStringLiteral("Components"), QStringLiteral("Komponenten")};

// NoWrap keeps each line of tool output on one line, so the box scrolls sideways instead of
// breaking lines.
QPlainTextEdit* memo(const QString& name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

} // namespace

TFormcbm4winInfo::TFormcbm4winInfo(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("Formcbm4winInfo"));
    setWindowTitle(QStringLiteral(" CBM4Win Info"));
    setModal(true);

    StaticText1 = new QLabel(kComponents.us, this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    Memo1 = memo(QStringLiteral("Memo1"), this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2 = memo(QStringLiteral("Memo2"), this);
    Memo3 = memo(QStringLiteral("Memo3"), this);
    Memo4 = memo(QStringLiteral("Memo4"), this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFormcbm4winInfo::Button1Click);
    setDialogKeys(*this, Button1, Button1);

    // The check on the left, the three version boxes beside it.
    auto* grid = new QGridLayout(this);
    // Memo1 spans rows 0 to 2 of column 0, leaving row 3 of that column for OK; the heading and
    // the other three boxes stack in column 1.
    grid->addWidget(Memo1, 0, 0, 3, 1);
    grid->addWidget(StaticText1, 0, 1);
    grid->addWidget(Memo2, 1, 1);
    grid->addWidget(Memo3, 2, 1);
    grid->addWidget(Memo4, 3, 1);
    grid->addWidget(Button1, 3, 0, Qt::AlignLeft | Qt::AlignBottom);
    resize(525, 193);
}

void TFormcbm4winInfo::showInfo(const QStringList& check, const QStringList& cbmcopy, const QStringList& cbmformat,
                                const QStringList& d64copy)
{
    Memo1->setPlainText(check.join('\n'));
    Memo2->setPlainText(cbmcopy.join('\n'));
    Memo3->setPlainText(cbmformat.join('\n'));
    Memo4->setPlainText(d64copy.join('\n'));
    // exec blocks until the dialog closes, so the caller resumes only after OK.
    exec();
}

void TFormcbm4winInfo::showEvent(QShowEvent* event)
{
    centreOn(*this, mainWindow().mainWidget());
    QDialog::showEvent(event);
    FormShow();
}

void TFormcbm4winInfo::FormShow()
{
    if (const auto text = pick(state().Language, kComponents))
        StaticText1->setText(*text);
}

void TFormcbm4winInfo::Button1Click()
{
    close();
}
