/*
 * Asks how many leading bytes to cut from a file being imported, and hands back the count.
 * askCount records the language and file size, and refuses at once when maxCutHeaderCount leaves
 * no room for a cut. Otherwise it recaptions the window, presets 2 and runs the dialog modally.
 * Button1Click then checks the typed text against the same file size, and either closes with the
 * count or keeps the dialog open with a warning. The line edit and the narrow spin box mirror each
 * other, so either the arrows or typing sets the number.
 */
#include "ui/windows/tformsubbyte.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "model/texts.h"
#include "tools/converters/converters.h"
#include "ui/windows/namedialogs.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <limits>

using namespace df;

namespace {
// %1 is filled with maxCutHeaderCount of the file, the largest count the warning admits.
const Bilingual kWholeNumber{QStringLiteral("Please enter a whole number from 1 to %1!"),
                             QStringLiteral("Bitte eine ganze Zahl von 1 bis %1 eingeben!")};
const Bilingual kTooShort{
    QStringLiteral("The file has only %1 bytes: a cut must leave at least the two bytes of the load address!"),
    QStringLiteral("Die Datei hat nur %1 Bytes: nach dem Kappen müssen mindestens die zwei Bytes der Ladeadresse "
                   "bleiben!")};
constexpr int kDefaultCount = 2;
} // namespace

TFormSubByte::TFormSubByte(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormSubByte"));
    setWindowTitle(QStringLiteral(" Import and cut header"));
    names::makeToolWindow(this);
    setFixedSize(300, 110);

    StaticText1 = new QLabel(textOrEmpty(QStringLiteral("us"), "TFormSubByte.StaticText1"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(12, 10, 276, 20);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont courier(QStringLiteral("Courier New"));
    courier.setBold(true);
    Edit1->setFont(courier);
    Edit1->setGeometry(90, 38, 100, 24);

    // Only the spin control's arrows show beside the edit.
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(1, std::numeric_limits<int>::max());
    UpDown1->setGeometry(192, 38, 18, 24);
    // The text is written only when it differs, which stops the two connections from feeding each
    // other without end.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int position) {
        const QString text = QString::number(std::max(position, 1));
        if (Edit1->text() != text)
            Edit1->setText(text);
    });
    // Text that is not a whole number of at least 1 leaves the spin box alone. The blocker keeps
    // valueChanged from rewriting the edit, so typed text such as "007" stays as typed rather than
    // turning into "7".
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        if (ok && number >= 1 && number != UpDown1->value()) {
            const QSignalBlocker quiet(UpDown1);
            UpDown1->setValue(number);
        }
    });

    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("   OK"), QRect(60, 74, 80, 26));
    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("Cancel"), QRect(160, 74, 80, 26));
    connect(Button1, &QToolButton::clicked, this, &TFormSubByte::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &QDialog::reject);
    setDialogKeys(*this, Button1, Button2);
}

void TFormSubByte::Button1Click()
{
    // The typed text, not the spin box, decides the count. Text such as "abc" gives no count,
    // shows the warning and returns focus to the edit.
    const std::optional<int> count = converters::cutHeaderCount(Edit1->text(), fileBytes_);
    if (!count) {
        showMessage(QStringLiteral("Diskferry"),
                    inLanguage(language_, kWholeNumber).arg(converters::maxCutHeaderCount(fileBytes_)),
                    PromptIcon::Warning);
        Edit1->setFocus();
        return;
    }
    count_ = *count;
    accept();
}

std::optional<int> TFormSubByte::askCount(const QString& language, qint64 fileBytes)
{
    // These are stored first because Button1Click reads both while exec() is waiting.
    language_ = language;
    fileBytes_ = fileBytes;
    const qint64 maxCut = converters::maxCutHeaderCount(fileBytes);
    if (maxCut < 1) {
        showMessage(QStringLiteral("Diskferry"), inLanguage(language, kTooShort).arg(fileBytes), PromptIcon::Warning);
        return std::nullopt;
    }
    // The window's texts in the language asked for (its show sets those of the moment).
    for (QWidget* control : std::initializer_list<QWidget*>{StaticText1, Button2}) {
        const std::string id = "TFormSubByte." + control->objectName().toStdString();
        const QString caption = text(language, id).value_or(QString());
        if (caption.isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* button = qobject_cast<QToolButton*>(control))
            button->setText(caption);
    }
    // maxCut is qint64, and clamping keeps it in int range, so a count too large for int becomes
    // int's largest value as the maximum.
    UpDown1->setMaximum(int(std::clamp<qint64>(maxCut, 1, std::numeric_limits<int>::max())));
    UpDown1->setValue(kDefaultCount);
    // The text is set as well because setValue emits nothing when the box already holds 2, and the
    // edit could still show an older number; selectAll lets the first keystroke replace it.
    Edit1->setText(QString::number(kDefaultCount));
    Edit1->selectAll();
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return count_;
}
