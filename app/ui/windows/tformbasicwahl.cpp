/*
 * Lets the user pick a BASIC version from one radio button per entry of the petcat version list,
 * and keeps the BASIC editor's machine combo in step with that choice. The buttons are built in
 * list order and named after their version, so checkedVersion maps the checked button back through
 * versionOf, while checkMachine goes the other way from a combo index. OK closes with Accepted;
 * Cancel and every reject pass through SpeedButton2Click, which sets DialogCancelled before
 * closing with Rejected.
 */
#include "ui/windows/tformbasicwahl.h"
#include "ui/support/dialogkeys.h"

#include "tools/petcat/petcat.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/tformbasiceditor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormBASICWahl::TFormBASICWahl(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormBASICWahl"));
    setWindowTitle(QStringLiteral(" Choose BASIC language"));
    setWindowFlag(Qt::Tool);

    GroupBox1 = new QGroupBox(this);
    auto* buttons = new QVBoxLayout(GroupBox1);
    // places has one slot per button member, filled in the order versions() yields the versions;
    // each button carries its version's radioButton name, which checkedVersion later hands back to
    // versionOf.
    QRadioButton** places[] = {&C64, &C16, &C128A, &C128B};
    int row = 0;
    for (const df::petcat::BasicVersion& version : df::petcat::versions()) {
        auto* radio = new QRadioButton(QString::fromLatin1(version.caption), GroupBox1);
        radio->setObjectName(QString::fromLatin1(version.radioButton));
        connect(radio, &QRadioButton::clicked, this, &TFormBASICWahl::C64Click);
        buttons->addWidget(radio);
        *places[row++] = radio;
    }
    C64->setChecked(true);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("  OK"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral(" Cancel"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormBASICWahl::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormBASICWahl::SpeedButton2Click);
    df::setDialogKeys(*this, SpeedButton1, SpeedButton2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(bottom);
}

const df::petcat::BasicVersion* TFormBASICWahl::checkedVersion() const
{
    for (QRadioButton* radio : {C64, C16, C128A, C128B})
        if (radio->isChecked())
            return &df::petcat::versionOf(radio->objectName());
    return nullptr;
}

void TFormBASICWahl::checkMachine(int comboIndex)
{
    // Combo indices 0, 1 and 2 (C64, Plus4, C128) map to C64, C16 and C128A, so index 2 checks the
    // first C128 button; any other index leaves the check as it is.
    QRadioButton* byMachine[] = {C64, C16, C128A};
    if (comboIndex >= 0 && comboIndex < 3)
        byMachine[comboIndex]->setChecked(true);
}

void TFormBASICWahl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormBASICWahl::FormShow()
{
    df::names::centreOnMainWindow(this, mainWindow().mainWidget());
    // Only us and de change the Cancel caption; any other language keeps the text the button
    // already has.
    if (state().Language == QLatin1String("us"))
        SpeedButton2->setText(QStringLiteral(" Cancel"));
    else if (state().Language == QLatin1String("de"))
        SpeedButton2->setText(QStringLiteral("Abbruch"));
}

void TFormBASICWahl::C64Click()
{
    // The editor's machine follows the version.
    if (const df::petcat::BasicVersion* version = checkedVersion(); version && FormBASICEditor)
        FormBASICEditor->ComboBox1->setCurrentIndex(int(version->machine));
}

void TFormBASICWahl::SpeedButton1Click() { done(Accepted); }

void TFormBASICWahl::SpeedButton2Click()
{
    // DialogCancelled is set before done, so the caller sees it once the dialog returns; reject
    // comes here as well, so every rejection sets it.
    state().DialogCancelled = 1;
    done(Rejected);
}

void TFormBASICWahl::reject() { SpeedButton2Click(); }
