#include "ui/windows/tformd81lesen.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/flagstrings.h"
#include "operations/files/newimage.h"
#include "operations/pcfloppy/pcfloppyjob.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"
#include "ui/windows/pcfloppydialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

const Bilingual kInsertDisk{QStringLiteral("Please insert disk"), QStringLiteral("Bitte Diskette einlegen")};
const Bilingual kClickOk{QStringLiteral("and click [OK]"), QStringLiteral("und  [OK]  drücken")};
const Bilingual kCreating{QStringLiteral("Create disk image"), QStringLiteral("Erstelle Diskimage")};

const QString kToolOptions = QStringLiteral("floptrack ");

} // namespace

TFormD81Lesen::TFormD81Lesen(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormD81Lesen"));
    setWindowTitle(QStringLiteral(" Read D81 image from PC-FDD"));
    names::makeToolWindow(this);
    setFixedSize(340, 200);

    controls_ = pcfloppydialog::buildCommon(this);
    const pcfloppydialog::Controls& common = controls_;
    Image1 = common.picture;
    StaticText3 = common.firstLine;
    StaticText4 = common.secondLine;
    GroupBox1 = common.drives;
    RadioButton1 = common.driveA;
    RadioButton2 = common.driveB;

    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("Abbrechen"), {130, 156, 96, 32});
    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("   OK"), {234, 156, 96, 32});
    connect(Button1, &QToolButton::clicked, this, &TFormD81Lesen::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormD81Lesen::Button2Click);
    setDialogKeys(*this, Button1, Button2);
}

void TFormD81Lesen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormD81Lesen::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString& language = state().Language;
    StaticText3->setText(pick(language, kInsertDisk).value_or(StaticText3->text()));
    StaticText4->setText(pick(language, kClickOk).value_or(StaticText4->text()));
    pcfloppydialog::setDriveTexts(controls_, language);
    Button2->setText(names::cancelCaption(language, Button2->text()));
}

void TFormD81Lesen::Button2Click()
{
    done(Rejected);
}

void TFormD81Lesen::Button1Click()
{
    MainState& form = state();
    if (form.Busy == 1)
        return;
    if (!pcfloppydialog::driverReady(form))
        return;   // the dialog stays open for another try

    hide();
    const pcfloppy::ReadRequest request{
        form.ToolsFolder,
        pcfloppydialog::chosenDrive(controls_),
        ConsoleOptions{form.ConsoleShowMode, mainWindow().holdConsoleOpen()}};
    pcfloppy::Outcome outcome;
    mainWindow().runWithOverlay(inLanguage(form.Language, kCreating), kToolOptions, [&](ProgressView& view) {
        outcome = pcfloppy::readDisk(request, form.Language, view);
    });
    pcfloppy::reportRead(outcome);

    // A failed read leaves the loaded image as it was.
    if (outcome.result == pcfloppy::Result::Succeeded) {
        form.ImageModified = kJa;
        form.ImagePath = newimage::pseudoPath(QStringLiteral("d81"));
        form.ImageFileName = newimage::unnamedFileName(form.Language);
        form.LoadGivenImage = kJa;
        form.ImageType = QStringLiteral("d81");
        mainWindow().listNewImage(true);
    }
    form.DialogCancelled = 0;
    done(outcome.result == pcfloppy::Result::Succeeded ? Accepted : Rejected);
}
