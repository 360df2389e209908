/*
 * Lets the user choose how a floppy is read into an image. The choices are OpenCBM with a D64 or
 * D71 target and a 35- or 40-track range, or nibtools with a G64 or D64 target, plus whether to
 * show the log. FormShow, run on each show, fits the radios to the shared state: transfer mode,
 * drive type, language and the OpenCBM config error. Clicks on the tool radios and the OpenCBM
 * target radios then re-enable controls. Cancelling by button, Escape or close sets
 * DialogCancelled in the shared state.
 */
#include "ui/windows/tformtransferwahl.h"
#include "ui/support/dialogkeys.h"
#include "ui/support/designlayout.h"

#include "model/bilingual.h"
#include "operations/drive/floppyread.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

const Bilingual kCancel{QStringLiteral(" Cancel"), QStringLiteral("Abbrechen")};
const Bilingual kContinue{QStringLiteral("Continue"), QStringLiteral(" Weiter")};
const Bilingual kShowLog{QStringLiteral("Show log file"), QStringLiteral("Zeige Logdatei")};
// This is the caption of SpeedButton2 whenever OpenCBM is chosen; nibtools gets Continue instead.
const QString kOk = QStringLiteral("  OK");

}   // namespace

TFormTransferWahl::TFormTransferWahl(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormTransferWahl"));
    setWindowTitle(QStringLiteral(" Diskferry"));
    names::makeToolWindow(this);
    setFixedSize(330, 212);

    GroupBoxTool = designControl<QGroupBox>(this, "GroupBoxTool", QString(), {8, 6, 314, 40});
    RadioButtonCBM4Win =
        designControl<QRadioButton>(GroupBoxTool, "RadioButtonCBM4Win", QStringLiteral("OpenCBM"), {10, 10, 140, 22});
    RadioButtonnibtools = designControl<QRadioButton>(GroupBoxTool, "RadioButtonnibtools", QStringLiteral("nibtools"),
                                                      {164, 10, 140, 22});
    RadioButtonCBM4Win->setChecked(true);

    GroupBox1 = designControl<QGroupBox>(this, "GroupBox1", QStringLiteral(" Zielformat "), {8, 52, 150, 50});
    RadioButtonCBM4WinD64 =
        designControl<QRadioButton>(GroupBox1, "RadioButtonCBM4WinD64", QStringLiteral("D64"), {10, 22, 60, 22});
    RadioButtonCBM4WinD71 =
        designControl<QRadioButton>(GroupBox1, "RadioButtonCBM4WinD71", QStringLiteral("D71"), {76, 22, 60, 22});
    RadioButtonCBM4WinD64->setChecked(true);

    GroupBox2 = designControl<QGroupBox>(this, "GroupBox2", QStringLiteral(" Zielformat "), {172, 52, 150, 50});
    RadioButtonG64 = designControl<QRadioButton>(GroupBox2, "RadioButtonG64", QStringLiteral("G64"), {10, 22, 60, 22});
    RadioButtonD64 = designControl<QRadioButton>(GroupBox2, "RadioButtonD64", QStringLiteral("D64"), {76, 22, 60, 22});
    RadioButtonG64->setChecked(true);
    // The nibtools targets start disabled and are enabled only when RadioButtonCBM4WinClick finds
    // nibtools chosen.
    RadioButtonG64->setEnabled(false);
    RadioButtonD64->setEnabled(false);

    GroupBoxTracks = designControl<QGroupBox>(this, "GroupBoxTracks", QString(), {8, 108, 150, 56});
    RadioButtonTrack135 = designControl<QRadioButton>(GroupBoxTracks, "RadioButtonTrack135",
                                                      QStringLiteral("Track 1 - 35"), {10, 6, 130, 22});
    RadioButtonTrack140 =
        designControl<QRadioButton>(GroupBoxTracks, "RadioButtonTrack140", QStringLiteral("1 - 40"), {10, 28, 130, 22});
    RadioButtonTrack135->setChecked(true);

    CheckBoxLogFile = new QCheckBox(QStringLiteral("Zeige Logdatei"), this);
    CheckBoxLogFile->setObjectName(QStringLiteral("CheckBoxLogFile"));
    CheckBoxLogFile->setGeometry(180, 124, 140, 22);

    SpeedButton1 =
        names::speedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Abbrechen"), {8, 174, 150, 30});
    SpeedButton2 =
        names::speedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral(" Weiter"), {172, 174, 150, 30});

    // Both radios of a pair go to one handler, which reads which radio is checked rather than
    // which was clicked.
    for (QRadioButton* r : {RadioButtonCBM4Win, RadioButtonnibtools})
        connect(r, &QRadioButton::clicked, this, &TFormTransferWahl::RadioButtonCBM4WinClick);
    for (QRadioButton* r : {RadioButtonCBM4WinD64, RadioButtonCBM4WinD71})
        connect(r, &QRadioButton::clicked, this, &TFormTransferWahl::RadioButtonCBM4WinD71Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormTransferWahl::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormTransferWahl::SpeedButton2Click);
    // SpeedButton2 goes in the first place and SpeedButton1 in the second, the same order as the
    // go-on and cancel buttons of the other dialogs here.
    setDialogKeys(*this, SpeedButton2, SpeedButton1);
}

bool TFormTransferWahl::originalMode() const
{
    // The mode is matched as an exact string, so any other value, including an empty one, counts
    // as not original.
    return state().TransferMode == QLatin1String("--transfer=original");
}

bool TFormTransferWahl::doubleSidedDrive() const
{
    return floppyread::isDoubleSided(state().DriveType);
}

void TFormTransferWahl::setTrackRadiosEnabled(bool enabled)
{
    RadioButtonTrack135->setEnabled(enabled);
    RadioButtonTrack140->setEnabled(enabled);
}

void TFormTransferWahl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormTransferWahl::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const bool nibtools = RadioButtonnibtools->isChecked();
    // Track ranges are offered only for OpenCBM writing a D64, and only outside original mode.
    setTrackRadiosEnabled(!originalMode() && !nibtools && !RadioButtonCBM4WinD71->isChecked());
    if (!doubleSidedDrive()) {
        RadioButtonCBM4WinD71->setEnabled(false);
        // A single-sided drive reads no D71: a choice left from a 157x goes back to D64.
        if (RadioButtonCBM4WinD71->isChecked()) {
            RadioButtonCBM4WinD64->setChecked(true);
            // Checking D64 from code emits no clicked signal, so the track radios are recomputed
            // here, now without the D71 condition.
            setTrackRadiosEnabled(!originalMode() && !nibtools);
        }
    } else if (!nibtools) {
        RadioButtonCBM4WinD71->setEnabled(true);
    }
    const QString& language = state().Language;
    SpeedButton1->setText(pick(language, kCancel).value_or(SpeedButton1->text()));
    // When pick gives nothing, the button keeps its caption. Otherwise nibtools gets Continue and
    // OpenCBM gets OK.
    if (const auto next = pick(language, kContinue))
        SpeedButton2->setText(nibtools ? *next : kOk);
    CheckBoxLogFile->setText(pick(language, kShowLog).value_or(CheckBoxLogFile->text()));
    // A config error of 1 forces nibtools and locks out OpenCBM. setChecked emits no clicked
    // signal, so the tool handler is run directly when OpenCBM had been chosen.
    if (state().OpenCbmConfigError == 1) {
        RadioButtonnibtools->setChecked(true);
        RadioButtonCBM4Win->setEnabled(false);
        if (!nibtools)
            RadioButtonCBM4WinClick();
    } else {
        RadioButtonCBM4Win->setEnabled(true);
    }
}

void TFormTransferWahl::RadioButtonCBM4WinClick()
{
    const QString language = state().Language;
    if (RadioButtonCBM4Win->isChecked()) {
        // The track radios follow the target: enabled for D64, disabled for D71.
        setTrackRadiosEnabled(RadioButtonCBM4WinD64->isChecked());
        RadioButtonCBM4WinD64->setEnabled(true);
        RadioButtonCBM4WinD71->setEnabled(doubleSidedDrive());
        RadioButtonD64->setEnabled(false);
        RadioButtonG64->setEnabled(false);
        SpeedButton2->setText(kOk);
    } else {
        setTrackRadiosEnabled(false);
        RadioButtonCBM4WinD64->setEnabled(false);
        RadioButtonCBM4WinD71->setEnabled(false);
        // Choosing nibtools always resets its target to G64.
        RadioButtonG64->setEnabled(true);
        RadioButtonG64->setChecked(true);
        RadioButtonD64->setEnabled(true);
        SpeedButton2->setText(pick(language, kContinue).value_or(kContinue.us));
    }
    // Original mode overrides both branches and leaves the track radios disabled.
    if (originalMode())
        setTrackRadiosEnabled(false);
}

void TFormTransferWahl::RadioButtonCBM4WinD71Click()
{
    setTrackRadiosEnabled(!RadioButtonCBM4WinD71->isChecked());
}

void TFormTransferWahl::SpeedButton1Click()
{
    state().DialogCancelled = 1;
    // The base reject is called directly, because calling the override would call this method
    // again without end.
    QDialog::reject();
}

void TFormTransferWahl::SpeedButton2Click()
{
    accept();
}

void TFormTransferWahl::reject()
{
    // Escape, the close button and any other reject come through here, so each way out sets
    // DialogCancelled.
    SpeedButton1Click();
}
