/*
 * Warns that writing an image to a floppy erases the disk, and asks how to write it. The choices
 * are OpenCBM or nibtools, the track range, whether to show the log, and whether to format first.
 * FormShow, run on every show, sets the radio texts by image type and enables or locks controls
 * from the shared transfer mode, image type and OpenCBM config error. It also puts every caption
 * into the chosen language. startTracksAt stores the image's track count and preselects the
 * matching range, and the OpenCBM branch of the tool handler reapplies that choice.
 */
#include "ui/windows/tformwarnung.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "tools/diskwrite/imagewrite.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

using namespace df;

namespace {

// In this transfer mode the track range cannot be chosen.
const QString kOriginal = QStringLiteral("--transfer=original");
// Image track counts above this select the 1 - 40 range; 35 or fewer select 1 - 35.
constexpr int kStandardTracks = 35;
const QString kGrave = QStringLiteral("`");

const Bilingual kG64OpenCbm{QStringLiteral("G64 -> D64 using CBM4Win"), QStringLiteral("G64 -> D64 mit CBM4Win")};
const Bilingual kG64Nibtools{QStringLiteral("G64 direct transfer using nibtool"),
                             QStringLiteral("G64 Direktübertragung mit nibtool")};
const Bilingual kOpenCbm{QStringLiteral("Using CBM4Win"), QStringLiteral("Übertragung mit CBM4Win")};
const Bilingual kNibtools{QStringLiteral("Using nibtool"), QStringLiteral("Übertragung mit nibtool")};
// The caption of Button2 when the dialog is shown, and when a tool radio is clicked.
const Bilingual kContinueOnShow{QStringLiteral("   Continue"), QStringLiteral("  Weiter")};
const Bilingual kContinueOnClick{QStringLiteral(" Continue"), QStringLiteral(" Weiter")};
const QString kOk = QStringLiteral("  OK");

// Sets the name and geometry, then returns the same pointer with its own type, so a freshly built
// control can be stored straight into a typed member.
template <class Control> Control* named(Control* control, const char* name, const QRect& place)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place, bool bold)
{
    auto* l = named(new QLabel(text, parent), name, place);
    QFont font = l->font();
    font.setBold(bold);
    // Plain text shrinks to 85% of the default size, so a 10-point font becomes 8.5 points.
    if (!bold)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    l->setFont(font);
    return l;
}

}   // namespace

TFormWarnung::TFormWarnung(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormWarnung"));
    setWindowTitle(QStringLiteral(" Warning !"));
    names::makeToolWindow(this);
    setFixedSize(430, 370);

    Image1 = named(new QLabel(this), "Image1", {14, 12, 48, 48});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    StaticText1 = label(this, "StaticText1", QStringLiteral("Alle Daten auf dem Datenträger"), {76, 14, 340, 20}, true);
    StaticText2 = label(this, "StaticText2", QStringLiteral("gehen verlohren !"), {76, 36, 340, 20}, true);

    StaticText3 = label(this, "StaticText3", QStringLiteral("Info:"), {14, 70, 40, 16}, false);
    const char* hintNames[] = {"StaticText4", "StaticText5", "StaticText6",
                               "StaticText7", "StaticText8", "StaticText9"};
    // Pointers to the members let the loop below assign StaticText4 through StaticText9 in order.
    QLabel** hints[] = {&StaticText4, &StaticText5, &StaticText6, &StaticText7, &StaticText8, &StaticText9};
    const QString hintTexts[] = {QStringLiteral("Wenn nur  ein  File kopiert werden soll,"),
                                 QStringLiteral("dann  das  entsprechende  File mit der"),
                                 QStringLiteral("rechten  Maustaste  anklicken  und im"),
                                 QStringLiteral("PopUp ") + kGrave + QStringLiteral("Senden an Floppy") + kGrave
                                     + QStringLiteral(" auswählen!"),
                                 QStringLiteral("Oder das  PRG mittels Drag and Drop"),
                                 QStringLiteral("ins   entsprechende Fenster ziehen.")};
    // Six rows sit 16 pixels apart starting at y 70, so the last one is at y 150.
    for (int i = 0; i < 6; ++i)
        *hints[i] = label(this, hintNames[i], hintTexts[i], {60, 70 + 16 * i, 360, 16}, false);

    GroupBox1 = named(new QGroupBox(this), "GroupBox1", {14, 172, 402, 62});
    RadioButtonCBM4Win = named(new QRadioButton(QStringLiteral("G64 -> D64 mit OpenCBM"), GroupBox1),
                               "RadioButtonCBM4Win", {10, 10, 380, 20});
    RadioButtonNibTools = named(new QRadioButton(QStringLiteral("G64 Direktübertragung mit nibtools"), GroupBox1),
                                "RadioButtonNibTools", {10, 34, 380, 20});
    RadioButtonCBM4Win->setChecked(true);
    // Both tool radios share one handler, which looks at which of them is checked.
    connect(RadioButtonCBM4Win, &QRadioButton::clicked, this, &TFormWarnung::RadioButtonNibToolsClick);
    connect(RadioButtonNibTools, &QRadioButton::clicked, this, &TFormWarnung::RadioButtonNibToolsClick);

    RadioButtonTrack135 =
        named(new QRadioButton(QStringLiteral("Track 1 - 35"), this), "RadioButtonTrack135", {24, 240, 150, 20});
    RadioButtonTrack140 =
        named(new QRadioButton(QStringLiteral("Track 1 - 40"), this), "RadioButtonTrack140", {190, 240, 150, 20});
    // The group keeps the two track radios exclusive as one set of their own.
    auto* tracks = new QButtonGroup(this);
    tracks->addButton(RadioButtonTrack135);
    tracks->addButton(RadioButtonTrack140);
    RadioButtonTrack135->setChecked(true);

    CheckBoxLogFile =
        named(new QCheckBox(QStringLiteral("Zeige Logdatei"), this), "CheckBoxLogFile", {24, 268, 390, 20});
    CheckBoxFormatieren = named(new QCheckBox(QStringLiteral("Vor dem Imageschreiben Formatieren"), this),
                                "CheckBoxFormatieren", {24, 292, 390, 20});

    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {214, 326, 96, 32});
    Button2 = names::speedButton(this, QStringLiteral("Button2"), kOk, {320, 326, 96, 32});
    connect(Button1, &QToolButton::clicked, this, &TFormWarnung::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormWarnung::Button2Click);
    setDialogKeys(*this, Button2, Button1);
}

void TFormWarnung::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormWarnung::setTrackRadiosEnabled(bool enabled)
{
    RadioButtonTrack135->setEnabled(enabled);
    RadioButtonTrack140->setEnabled(enabled);
}

void TFormWarnung::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const MainState& form = state();
    const QString& language = form.Language;
    // The track range is open except in original mode, and D71 images close it again.
    setTrackRadiosEnabled(form.TransferMode != kOriginal);
    if (diskwrite::isD71(state().ImageType))
        setTrackRadiosEnabled(false);

    // G64 images get the "G64 -> D64" and "direct transfer" captions; other images get the plain
    // transfer captions.
    const bool g64 = diskwrite::isG64(form.ImageType);
    if (const auto text = pick(language, g64 ? kG64OpenCbm : kOpenCbm))
        RadioButtonCBM4Win->setText(*text);
    if (const auto text = pick(language, g64 ? kG64Nibtools : kNibtools))
        RadioButtonNibTools->setText(*text);
    // A config error of 1 forces nibtools and disables the OpenCBM radio.
    if (form.OpenCbmConfigError == 1) {
        RadioButtonNibTools->setChecked(true);
        RadioButtonCBM4Win->setEnabled(false);
    }

    // Each control is paired with its English and German caption. Button2 is left out because its
    // caption depends on the chosen tool and is set below.
    const std::pair<QWidget*, Bilingual> texts[] = {
        {StaticText1,
         {QStringLiteral("All data on destination disk"), QStringLiteral("Alle Daten auf dem Datenträger")}},
        {StaticText2, {QStringLiteral("will be erased!"), QStringLiteral("gehen verlohren !")}},
        {Button1, {QStringLiteral("  Cancel"), QStringLiteral("Abbrechen")}},
        {StaticText4,
         {QStringLiteral("if you want to copy just one file,"),
          QStringLiteral("Wenn nur  ein  File kopiert werden soll,")}},
        {StaticText5,
         {QStringLiteral("make a right click on the file and"),
          QStringLiteral("dann  das  entsprechende  File mit der")}},
        {StaticText6,
         {QStringLiteral("click on  ") + kGrave + QStringLiteral("transfer PRG to floppy"),
          QStringLiteral("rechten  Maustaste  anklicken  und im")}},
        {StaticText7,
         {QStringLiteral("disk") + kGrave + QStringLiteral("."), QStringLiteral("PopUp ") + kGrave
                                                                     + QStringLiteral("Senden an Floppy") + kGrave
                                                                     + QStringLiteral(" auswählen!")}},
        {StaticText8,
         {QStringLiteral("Or simply drag and drop the file."), QStringLiteral("Oder das  PRG mittels Drag and Drop")}},
        {StaticText9, {QString(), QStringLiteral("ins   entsprechende Fenster ziehen.")}},
        {CheckBoxLogFile, {QStringLiteral("Show log file"), QStringLiteral("Zeige Logdatei")}},
        {CheckBoxFormatieren,
         {QStringLiteral("Format disk before writing image"), QStringLiteral("Vor dem Imageschreiben Formatieren")}},
    };
    for (const auto& [control, text] : texts) {
        const auto chosen = pick(language, text);
        // When pick gives nothing, the control keeps the caption it already has.
        if (!chosen)
            continue;
        // Labels and buttons have separate text setters, so each control is cast to its kind;
        // QAbstractButton covers the tool button and both check boxes.
        if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(*chosen);
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            b->setText(*chosen);
    }
    // With nibtools the go-on button reads Continue, otherwise OK. Either way, the caption changes
    // only when pick finds the language.
    if (RadioButtonNibTools->isChecked()) {
        if (const auto text = pick(language, kContinueOnShow))
            Button2->setText(*text);
    } else if (pick(language, kContinueOnShow)) {
        Button2->setText(kOk);
    }
}

void TFormWarnung::RadioButtonNibToolsClick()
{
    const QString& language = state().Language;
    if (RadioButtonNibTools->isChecked()) {
        setTrackRadiosEnabled(false);
        // This caption comes from kContinueOnClick, which is spaced differently from the one set
        // on show.
        if (const auto text = pick(language, kContinueOnClick))
            Button2->setText(*text);
    } else {
        setTrackRadiosEnabled(state().TransferMode != kOriginal);
        // Going back to OpenCBM reselects the range that fits the image's track count.
        checkImageTracks();
        Button2->setText(kOk);
    }
    // A D71 image disables the track range whichever tool is chosen.
    if (diskwrite::isD71(state().ImageType))
        setTrackRadiosEnabled(false);
}

void TFormWarnung::startTracksAt(int imageTracks)
{
    // The count is stored so a later switch back to OpenCBM can pick the range again: 40 tracks
    // select 1 - 40, and 35 select 1 - 35.
    imageTracks_ = imageTracks;
    checkImageTracks();
}

void TFormWarnung::checkImageTracks()
{
    (imageTracks_ > kStandardTracks ? RadioButtonTrack140 : RadioButtonTrack135)->setChecked(true);
}

void TFormWarnung::Button1Click()
{
    // This calls the base reject, so the override below is not entered again.
    QDialog::reject();
}

void TFormWarnung::reject()
{
    // Escape and the close button end up here too, so every cancel goes through Button1Click.
    Button1Click();
}

void TFormWarnung::Button2Click()
{
    accept();
}
