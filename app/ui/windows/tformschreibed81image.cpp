/*
 * Writes the D81 image to a PC floppy drive. The picture, the two instruction lines and the A:/B:
 * drive group come from pcfloppydialog::buildCommon, and this file adds a format box (checked at
 * start) and a verify box. Each show centres the window and swaps the captions into the current
 * language. OK does nothing while another job is busy or the driver is not ready. Otherwise it
 * hides the dialog and runs writeDisk under the main window's overlay with the chosen drive, both
 * options and the console settings. It then reports the outcome and closes, returning Accepted
 * only on success.
 */
#include "ui/windows/tformschreibed81image.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "operations/pcfloppy/pcfloppyjob.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/pcfloppydialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

// Each pair holds the English text first and the German second; the constructor uses the English
// one and FormShow picks per language.
const Bilingual kInsertDisk{QStringLiteral("Please insert empty DD disk"),
                            QStringLiteral("Bitte leere 3,5\" DD Diskette")};
const Bilingual kClickOk{QStringLiteral("and click [OK]."), QStringLiteral("einlegen und  [OK]  drücken")};
const Bilingual kFormat{QStringLiteral("Format disk"), QStringLiteral("Formatiere Diskette")};
const Bilingual kVerify{QStringLiteral("Verify written tracks"), QStringLiteral("Verify geschriebene Tracks")};
const Bilingual kWriting{QStringLiteral("Writing disk image"), QStringLiteral("Schreibe Diskimage")};

const QString kToolOptions = QStringLiteral("floptrack ");

} // namespace

TFormSchreibeD81Image::TFormSchreibeD81Image(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormSchreibeD81Image"));
    setWindowTitle(QStringLiteral(" write  D81 Image on PC-FDD"));
    names::makeToolWindow(this);
    setFixedSize(380, 200);

    // The common controls are kept so FormShow can relabel the drives and Button1Click can read
    // the chosen drive.
    controls_ = pcfloppydialog::buildCommon(this);
    const pcfloppydialog::Controls& common = controls_;
    Image1 = common.picture;
    StaticText3 = common.firstLine;
    StaticText4 = common.secondLine;
    GroupBox1 = common.drives;
    RadioButton1 = common.driveA;
    RadioButton2 = common.driveB;

    // Format starts checked and verify unchecked; these states become the two WriteOptions fields
    // on OK.
    CheckBox2 = new QCheckBox(kFormat.us, this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(180, 90, 195, 22);
    CheckBox2->setChecked(true);
    CheckBox1 = new QCheckBox(kVerify.us, this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(180, 116, 195, 22);

    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("Abbrechen"), {170, 156, 96, 32});
    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("  OK"), {274, 156, 96, 32});
    connect(Button1, &QToolButton::clicked, this, &TFormSchreibeD81Image::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormSchreibeD81Image::Button2Click);
    // Enter triggers OK (Button1) and Escape triggers Cancel (Button2).
    setDialogKeys(*this, Button1, Button2);
}

void TFormSchreibeD81Image::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormSchreibeD81Image::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString& language = state().Language;
    // pick yields an optional; value_or keeps the caption as it stands when the language has no
    // entry.
    StaticText3->setText(pick(language, kInsertDisk).value_or(StaticText3->text()));
    StaticText4->setText(pick(language, kClickOk).value_or(StaticText4->text()));
    pcfloppydialog::setDriveTexts(controls_, language);
    CheckBox2->setText(pick(language, kFormat).value_or(CheckBox2->text()));
    CheckBox1->setText(pick(language, kVerify).value_or(CheckBox1->text()));
    Button2->setText(names::cancelCaption(language, Button2->text()));
}

void TFormSchreibeD81Image::Button2Click()
{
    done(Rejected);
}

void TFormSchreibeD81Image::Button1Click()
{
    MainState& form = state();
    // With Busy at 1 the click is ignored and the dialog stays open.
    if (form.Busy == 1)
        return;
    if (!pcfloppydialog::driverReady(form))
        return;   // the dialog stays open for another try

    // The dialog is hidden before the job, so only the main window and its overlay remain on
    // screen while writing.
    hide();
    // The request combines tools folder, drive, format/verify flags and console mode with the
    // hold-open setting, in that order.
    const pcfloppy::WriteRequest request{
        form.ToolsFolder,
        pcfloppydialog::chosenDrive(controls_),
        floptrack::WriteOptions{CheckBox2->isChecked(), CheckBox1->isChecked()},
        ConsoleOptions{form.ConsoleShowMode, mainWindow().holdConsoleOpen()}};
    pcfloppy::Outcome outcome;
    // The callback fills outcome through its reference capture, and outcome is read straight after
    // this call.
    mainWindow().runWithOverlay(inLanguage(form.Language, kWriting), kToolOptions, [&](ProgressView& view) {
        outcome = pcfloppy::writeDisk(request, form.Language, view);
    });
    pcfloppy::reportWrite(form.Language, outcome);
    // Any result other than Succeeded closes with Rejected, after reportWrite has already told the
    // user.
    done(outcome.result == pcfloppy::Result::Succeeded ? Accepted : Rejected);
}
