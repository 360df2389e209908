/*
 * Lets the user choose the image an archive is unpacked into: D64, D71 or D81; for D64, standard
 * or 40 tracks; and for 40 tracks, one of three DOS layouts. The constructor builds three
 * independent radio groups with German captions. showEvent runs FormShow, which centres the
 * dialog, swaps captions to the current language and applies the enable rules in
 * RadioButton1Click, the slot every radio button calls. checkedChoice reads only enabled, checked
 * buttons. Button1Click hides the dialog, runs the unpacking under the main window's waiting
 * overlay and, on success, updates the shared main state and has the main window list the new
 * image; cancelling and unsuccessful runs set DialogCancelled and reject.
 */
#include "ui/windows/tformlynxtod64.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/flagstrings.h"
#include "operations/editors/lynxarchive.h"
#include "operations/files/newimage.h"
#include "runner/workfiles.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace df;
using starlynx::ExtendedDos;
using starlynx::ImageKind;

namespace {

// Passed to the waiting overlay as the expected duration of the unpacking.
constexpr int kExpectedSeconds = 5;   // the overlay's time line; the archiver is quick

// Each pair holds the English and the German caption; the constructor sets the German one and
// FormShow swaps in the current language.
const Bilingual kHeadline{QStringLiteral("Extract Lynx archiv into disk image."),
                          QStringLiteral("Lynx-Archiv in ein Disk-Image entpacken.")};
const Bilingual kHint{QStringLiteral("Please set options and click [OK]."),
                      QStringLiteral("Hierzu können Optionen gesetzt werden.")};
const Bilingual kD64{QStringLiteral("[D64]  Extract into 1541 disk image"),
                     QStringLiteral("[D64]   Extrahiere Lynx-Archiv in 1541 Disk-Image")};
const Bilingual kD71{QStringLiteral("[D71]  Extract into 1571 disk image"),
                     QStringLiteral("[D71]   Extrahiere Lynx-Archiv in 1571 Disk-Image")};
const Bilingual kD81{QStringLiteral("[D81]  Extract into 1581 disk image"),
                     QStringLiteral("[D81]   Extrahiere Lynx-Archiv in 1581 Disk-Image")};
const Bilingual kExtracting{QStringLiteral("Extract Lynx archiv"), QStringLiteral("Entpacke Lynx-Archiv")};

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

QLabel* boldText(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

} // namespace

TFormLynxToD64::TFormLynxToD64(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormLynxToD64"));
    setWindowTitle(QStringLiteral(" Extract Lynx archiv"));
    names::makeToolWindow(this);
    setFixedSize(420, 330);

    StaticText3 = boldText(this, "StaticText3", kHeadline.de, {12, 8, 396, 18});
    StaticText4 = boldText(this, "StaticText4", kHint.de, {12, 28, 396, 18});

    // Each group is its own set of radio buttons, as in the design.
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 52, 404, 90);
    // The group box is the buttons' parent, and Qt makes auto-exclusive radio buttons exclusive
    // only among siblings, so each of the three groups keeps its own check.
    RadioButton1 = radio(GroupBox1, "RadioButton1", kD64.de, {10, 8, 384, 24});
    RadioButton2 = radio(GroupBox1, "RadioButton2", kD71.de, {10, 34, 384, 24});
    RadioButton3 = radio(GroupBox1, "RadioButton3", kD81.de, {10, 60, 384, 24});
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setGeometry(8, 146, 200, 90);
    RadioButton4 = radio(GroupBox2, "RadioButton4", QStringLiteral("Standard 1541-Image"), {10, 8, 184, 24});
    RadioButton5 = radio(GroupBox2, "RadioButton5", QStringLiteral("40-Track 1541-Image"), {10, 34, 184, 24});
    GroupBox3 = new QGroupBox(this);
    GroupBox3->setGeometry(212, 146, 200, 90);
    RadioButton6 = radio(GroupBox3, "RadioButton6", QStringLiteral("Speed DOS"), {10, 8, 184, 24});
    RadioButton7 = radio(GroupBox3, "RadioButton7", QStringLiteral("Dolphin  DOS"), {10, 34, 184, 24});
    RadioButton8 = radio(GroupBox3, "RadioButton8", QStringLiteral("Prologic  DOS"), {10, 60, 184, 24});
    // The defaults are D64, standard tracks and Speed DOS; the DOS group starts disabled because
    // the standard track count is checked.
    RadioButton1->setChecked(true);
    RadioButton4->setChecked(true);
    RadioButton6->setChecked(true);
    for (QRadioButton* dos : {RadioButton6, RadioButton7, RadioButton8})
        dos->setEnabled(false);

    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("  OK"), {316, 286, 96, 32});
    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("Abbrechen"), {212, 286, 96, 32});

    // Every radio button of all three groups re-runs the enable rules in RadioButton1Click, not
    // only the first button.
    for (QRadioButton* option : findChildren<QRadioButton*>())
        connect(option, &QRadioButton::clicked, this, &TFormLynxToD64::RadioButton1Click);
    connect(Button1, &QToolButton::clicked, this, &TFormLynxToD64::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormLynxToD64::Button2Click);
    // OK is passed first and Cancel second.
    setDialogKeys(*this, Button1, Button2);
}

void TFormLynxToD64::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormLynxToD64::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString& language = state().Language;
    const std::pair<QWidget*, const Bilingual*> captions[] = {
        {StaticText3, &kHeadline}, {StaticText4, &kHint}, {RadioButton1, &kD64}, {RadioButton2, &kD71},
        {RadioButton3, &kD81}};
    for (const auto& [widget, texts] : captions) {
        // A language with no caption in the pair leaves the widget's current text.
        const std::optional<QString> caption = pick(language, *texts);
        if (!caption)
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(*caption);
        else if (auto* button = qobject_cast<QRadioButton*>(widget))
            button->setText(*caption);
    }
    Button2->setText(names::cancelCaption(language, Button2->text()));
    // Checks carried over from a previous showing get their enable state applied again.
    RadioButton1Click();
}

void TFormLynxToD64::RadioButton1Click()
{
    // The track choice is only open for D64, and the DOS choice only while 40 tracks is both
    // enabled and checked. Example: with D71 checked, both track buttons are disabled, so
    // fortyTracks is false and the DOS group is disabled even if 40 tracks stays checked.
    const bool d64 = RadioButton1->isChecked();
    for (QRadioButton* tracks : {RadioButton4, RadioButton5})
        tracks->setEnabled(d64);
    const bool fortyTracks = RadioButton5->isEnabled() && RadioButton5->isChecked();
    for (QRadioButton* dos : {RadioButton6, RadioButton7, RadioButton8})
        dos->setEnabled(fortyTracks);
}

starlynx::UnpackChoice TFormLynxToD64::checkedChoice() const
{
    starlynx::UnpackChoice choice;
    // When neither D71 nor D81 is checked, the kind is D64.
    choice.kind = RadioButton2->isChecked() ? ImageKind::D71
                  : RadioButton3->isChecked() ? ImageKind::D81
                                              : ImageKind::D64;
    // Disabled buttons are ignored, so a 40-track or DOS check left from an earlier D64 choice
    // does not reach a D71 or D81 choice; with no enabled, checked DOS button, dos keeps the
    // default of UnpackChoice.
    choice.fortyTracks = RadioButton5->isEnabled() && RadioButton5->isChecked();
    const std::pair<QRadioButton*, ExtendedDos> layouts[] = {
        {RadioButton6, ExtendedDos::SpeedDos}, {RadioButton7, ExtendedDos::DolphinDos},
        {RadioButton8, ExtendedDos::PrologicDos}};
    for (const auto& [button, dos] : layouts)
        if (button->isEnabled() && button->isChecked())
            choice.dos = dos;
    return choice;
}

void TFormLynxToD64::Button1Click()
{
    MainState& form = state();
    const starlynx::UnpackChoice choice = checkedChoice();
    const bool right = isJa(form.LoadIntoRight);
    // The dialog is hidden before the work starts and is finished with done() once the work is
    // over.
    hide();

    lynx::UnpackRequest request;
    request.toolsFolder = form.ToolsFolder;
    request.archive = form.ImagePath;
    request.choice = choice;
    // The archive is unpacked into the working copy of the pane that the LoadIntoRight flag names.
    request.workingCopy = right ? workfiles::kRightImage : workfiles::kLeftImage;
    request.console = ConsoleOptions{form.ConsoleShowMode, mainWindow().holdConsoleOpen()};
    // The overlay's abort button stops the archiver; the window stays usable.
    lynx::Outcome outcome;
    // The callback gets the overlay's wait function and stores it in the request for
    // unpackArchive; the result is written into outcome by reference, and both outlive the call.
    mainWindow().runAwaitingMarker(inLanguage(form.Language, kExtracting), kExpectedSeconds,
                                   [&](const std::function<WaitResult()>& wait) {
                                       request.wait = wait;
                                       outcome = lynx::unpackArchive(request, form.Language);
                                   });

    // Only Failed is reported; any other result that is not Done closes without a message.
    if (outcome.result != lynx::Result::Done) {
        // The working copy and the pane stay as they were.
        if (outcome.result == lynx::Result::Failed)
            lynx::reportUnpackFailure(form.Language, outcome.reason);
        form.DialogCancelled = 1;
        done(Rejected);
        return;
    }

    const QString format = starlynx::extension(choice.kind);
    // The image path is cleared for both panes; only the left pane gets the pseudo path, unnamed
    // file name, type and modified flag of the chosen format.
    form.ImagePath.clear();
    if (!right) {
        form.ImageModified = kJa;
        form.ImagePath = newimage::pseudoPath(format);
        form.ImageFileName = newimage::unnamedFileName(form.Language);
        form.ImageType = format;
    }
    form.LoadGivenImage = kJa;
    mainWindow().listNewImage(false);
    done(Accepted);
}

void TFormLynxToD64::Button2Click()
{
    // DialogCancelled tells the caller that the unpacking did not happen.
    state().DialogCancelled = 1;
    done(Rejected);
}
