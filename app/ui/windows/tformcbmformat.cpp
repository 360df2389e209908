#include "ui/windows/tformcbmformat.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "operations/drive/formatjob.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

using namespace df;

namespace {

constexpr int kWidth = 470;
constexpr int kShortHeight = 230;
constexpr int kTallHeight = 440;

const Bilingual kMoreOptions{QStringLiteral("More options"), QStringLiteral("Weitere Einstellungen")};
const Bilingual kLessOptions{QStringLiteral("Less options"), QStringLiteral("Weniger Einstellungen")};
const Bilingual kNoBumpWarning{QStringLiteral("Do not use this on eventually misaligned drives!"),
                               QStringLiteral("Bitte diese Option nicht bei verstelltem Lese/Schreibkopf verwenden!")};

void setText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

template <class Control> Control* named(Control* control, const char* name, const QRect& place)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

QLabel* boldLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = named(new QLabel(text, parent), name, place);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}   // namespace

TFormCBMFormat::TFormCBMFormat(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormCBMFormat"));
    setWindowTitle(QStringLiteral(" Formatting"));
    names::makeToolWindow(this);
    setFixedSize(kWidth, kShortHeight);

    Image1 = named(new QLabel(this), "Image1", {14, 12, 48, 48});
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    StaticText3 =
        boldLabel(this, "StaticText3", QString::fromUtf8("Alle Daten auf dem Datenträger"), {76, 14, 380, 20});
    StaticText4 = boldLabel(this, "StaticText4", QStringLiteral("gehen verloren!"), {76, 36, 380, 20});

    StaticText1 = named(new QLabel(QStringLiteral("Diskname"), this), "StaticText1", {14, 72, 250, 16});
    Edit1 = names::nameField(this, QStringLiteral("diskferry cbm"), {14, 90, 312, 30});
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { color: #a0a8ff; background: #2a2a8a; }"));
    StaticText2 = named(new QLabel(QStringLiteral("ID"), this), "StaticText2", {340, 72, 60, 16});
    Edit2 = named(new QLineEdit(QStringLiteral("00"), this), "Edit2", {340, 90, 60, 30});
    Edit2->setFont(Edit1->font());
    Edit2->setStyleSheet(Edit1->styleSheet());
    Edit2->setMaxLength(2);
    connect(Edit1, &QLineEdit::textChanged, this, &TFormCBMFormat::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormCBMFormat::Edit1Change);

    RadioButton35 =
        named(new QRadioButton(QStringLiteral("35 Tracks (Standard)"), this), "RadioButton35", {14, 130, 220, 20});
    RadioButton35->setChecked(true);
    RadioButton40 = named(new QRadioButton(QStringLiteral("40 Tracks (SpeedDOS kompatibel)"), this), "RadioButton40",
                          {14, 152, 260, 20});

    ButtonMehrOptionen = names::speedButton(this, QStringLiteral("ButtonMehrOptionen"),
                                            QStringLiteral("Weitere Einstellungen"), {14, 186, 170, 30});
    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {254, 186, 96, 30});
    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("  OK"), {360, 186, 96, 30});
    connect(ButtonMehrOptionen, &QToolButton::clicked, this, &TFormCBMFormat::ButtonMehrOptionenClick);
    connect(Button1, &QToolButton::clicked, this, &TFormCBMFormat::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormCBMFormat::Button2Click);
    setDialogKeys(*this, Button2, Button1);

    CheckBoxLogFile =
        named(new QCheckBox(QStringLiteral("Zeige Logdatei"), this), "CheckBoxLogFile", {14, 232, 440, 20});
    CheckBox2 =
        named(new QCheckBox(QString::fromUtf8("Original Pattern  (0x4b, 0x01, 0x01... - empfholen bei 1571)"), this),
              "CheckBox2", {14, 256, 440, 20});
    CheckBox3 =
        named(new QCheckBox(QStringLiteral("Entmagnetisieren  (wenn Disk kein oder anderes Format hatte)"), this),
              "CheckBox3", {14, 280, 440, 20});
    CheckBox4 = named(new QCheckBox(QString::fromUtf8("Unterdrücke Lese/Schreibkopfrattern bei Beginn"), this),
                      "CheckBox4", {14, 304, 340, 20});
    StaticText6 = named(new QLabel(QStringLiteral("ACHTUNG !!!"), this), "StaticText6", {360, 304, 96, 20});
    StaticText6->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; }"));
    StaticText6->setCursor(Qt::PointingHandCursor);
    StaticText6->installEventFilter(this);
    CheckBox1 =
        named(new QCheckBox(QString::fromUtf8("Verify  (Prüfe Tracks nach Schreiben - empfohlen bei 1571)"), this),
              "CheckBox1", {14, 328, 440, 20});

    AnzahlWiederhol = named(new QLineEdit(QStringLiteral("0"), this), "AnzahlWiederhol", {14, 360, 36, 24});
    // Digits only (and the keys that edit); more than 9 becomes 9.
    AnzahlWiederhol->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), AnzahlWiederhol));
    AnzahlWiederhol->setMaxLength(2);
    UpDown1 = named(new QSpinBox(this), "UpDown1", {50, 360, 18, 24});
    UpDown1->setRange(0, 9);
    connect(AnzahlWiederhol, &QLineEdit::textChanged, this, &TFormCBMFormat::AnzahlWiederholChange);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        if (AnzahlWiederhol->text() != QString::number(value))
            AnzahlWiederhol->setText(QString::number(value));
    });
    StaticText5 = named(new QLabel(QStringLiteral("     Anzahl der Wiederholversuche bei Schreibfehlern"), this),
                        "StaticText5", {70, 362, 390, 20});
    showExtraOptions(false);
}

void TFormCBMFormat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFormCBMFormat::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFormCBMFormat::showExtraOptions(bool shown)
{
    setFixedSize(kWidth, shown ? kTallHeight : kShortHeight);
    // Growing or shrinking keeps the window centred on the main window, not
    // its top edge where it was.
    if (isVisible())
        names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString& language = state().Language;
    ButtonMehrOptionen->setText(
        pick(language, shown ? kLessOptions : kMoreOptions).value_or(shown ? kLessOptions.de : kMoreOptions.de));
}

void TFormCBMFormat::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const bool extras = CheckBoxLogFile->isChecked() || CheckBox1->isChecked() || CheckBox2->isChecked()
                        || CheckBox3->isChecked() || CheckBox4->isChecked();
    showExtraOptions(extras);
    const std::pair<QWidget*, Bilingual> texts[] = {
        {StaticText1, {QStringLiteral("Disk name"), QStringLiteral("Diskname")}},
        {StaticText3, {QStringLiteral("Formatting will erase all"), QStringLiteral("Alle Daten auf dem Datenträger")}},
        {StaticText4, {QStringLiteral("data on disk!"), QStringLiteral("gehen verloren!")}},
        {RadioButton40,
         {QStringLiteral("40 Tracks (SpeedDOS compatible)"), QStringLiteral("40 Tracks (SpeedDOS kompatibel)")}},
        {CheckBox2,
         {QStringLiteral("Original pattern  (0x4b, 0x01, 0x01... - recommended with 1571)"),
          QStringLiteral("Original Pattern  (0x4b, 0x01, 0x01... - empfohlen bei 1571)")}},
        {CheckBox3,
         {QStringLiteral("Clear (demagnetize if disk new/previously formatted different)"),
          QStringLiteral("Entmagnetisieren  (wenn Disk kein oder anderes Format hatte)")}},
        {CheckBox4,
         {QStringLiteral("Do not bump drive head at the beginning."),
          QStringLiteral("Unterdrücke Lese/Schreibkopfrattern bei Beginn")}},
        {StaticText6, {QStringLiteral("Warning !!!"), QStringLiteral("ACHTUNG !!!")}},
        {CheckBox1,
         {QStringLiteral("verify each track after it is written. (recommended with 1571)"),
          QStringLiteral("Verify  (Prüfe Tracks nach Schreiben - empfohlen bei 1571)")}},
        {StaticText5,
         {QStringLiteral("     Set the maximum number of retries on errors."),
          QStringLiteral("     Anzahl der Wiederholversuche bei Schreibfehlern")}},
        {Button1, {QStringLiteral("Cancel"), QStringLiteral("Abbrechen")}},
        {CheckBoxLogFile, {QStringLiteral("Show log file"), QStringLiteral("Zeige Logdatei")}},
    };
    for (const auto& [control, text] : texts)
        if (const auto chosen = pick(state().Language, text))
            setText(control, *chosen);
}

bool TFormCBMFormat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StaticText6 && event->type() == QEvent::MouseButtonRelease) {
        StaticText6Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCBMFormat::FormActivate()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormCBMFormat::Edit1Change()
{
    // The name field filters itself; the ID keeps what is typed, except the
    // characters that would change the tool's "NAME",ID argument.
    const QString id = opencbm::filterDiskId(Edit2->text());
    if (id != Edit2->text())
        Edit2->setText(id);
}

void TFormCBMFormat::AnzahlWiederholChange()
{
    const QString text = AnzahlWiederhol->text();
    if (!text.isEmpty() && text.toInt() > 9) {
        AnzahlWiederhol->setText(QStringLiteral("9"));
        return;
    }
    const QSignalBlocker quiet(UpDown1);
    UpDown1->setValue(opencbm::retryCount(text));
}

void TFormCBMFormat::ButtonMehrOptionenClick()
{
    const QString caption = ButtonMehrOptionen->text();
    if (caption == kMoreOptions.us || caption == kMoreOptions.de)
        showExtraOptions(true);
    else if (caption == kLessOptions.us || caption == kLessOptions.de)
        showExtraOptions(false);
}

void TFormCBMFormat::StaticText6Click()
{
    showMessage(QStringLiteral("Diskferry"), inLanguage(state().Language, kNoBumpWarning), PromptIcon::None,
                PromptButtons::Ok);
}

opencbm::FormatChoices TFormCBMFormat::choices() const
{
    opencbm::FormatChoices c;
    c.extended = RadioButton40->isChecked();
    c.original = CheckBox2->isChecked();
    c.clear = CheckBox3->isChecked();
    c.verify = CheckBox1->isChecked();
    c.noBump = CheckBox4->isChecked();
    c.retries = opencbm::retryCount(AnzahlWiederhol->text());
    c.name = Edit1->text();
    c.id = opencbm::filterDiskId(Edit2->text());
    return c;
}

int TFormCBMFormat::tracks() const
{
    return RadioButton40->isChecked() ? 40 : 35;
}

void TFormCBMFormat::Button1Click()
{
    QDialog::reject();
}

void TFormCBMFormat::reject()
{
    Button1Click();
}

void TFormCBMFormat::Button2Click()
{
    // An emptied retry box formats without retries and shows what it means.
    if (AnzahlWiederhol->text().isEmpty())
        AnzahlWiederhol->setText(QStringLiteral("0"));
    // The caller starts the format with choices().
    accept();
}
