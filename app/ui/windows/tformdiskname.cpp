/*
 * Builds the fixed-size dialog for the disk name and ID, fills its two fields from the main
 * window's disk-name line each time it is shown, and closes with Accepted only after
 * df::names::confirmName agrees to the name. Cancel closes with Rejected. The fields are not
 * written anywhere by the dialog; the caller reads Edit1 and Edit2 after an accepted close.
 */
#include "ui/windows/tformdiskname.h"
#include "ui/support/dialogkeys.h"

#include "model/cbmnames.h"
#include "ui/windows/forms.h"
#include "ui/windows/namedialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Indices into the disk-name line, used with QString::mid. A line shorter than the index gives an
// empty text, not an error.
constexpr int kNameColumn = 4;      // 0-based column 5
constexpr int kIdColumn = 22;       // 0-based column 23
// Also the maximum length of Edit2, so the field read by idFieldOfLine always fits the edit.
constexpr int kIdFieldLength = 5;   // ID, blank, DOS type

} // namespace

TFormDiskName::TFormDiskName(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormDiskName"));
    setWindowTitle(QStringLiteral(" Change disk name and ID"));
    df::names::makeToolWindow(this);
    setFixedSize(464, 140);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 448, 80);
    StaticText1 = new QLabel(QStringLiteral("Diskname"), GroupBox1);
    StaticText1->setGeometry(10, 14, 200, 17);
    Edit1 = df::names::nameField(GroupBox1, QStringLiteral("diskferry cbm"), {10, 36, 312, 29});
    StaticText2 = new QLabel(QStringLiteral("ID"), GroupBox1);
    StaticText2->setGeometry(334, 14, 40, 17);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(334, 36, 104, 29);
    Edit2->setFont(Edit1->font());
    Edit2->setMaxLength(kIdFieldLength);
    // Only blanks, digits and the letters A-Z, a-z get in, also when pasted.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 ]*")), Edit2));

    Button1 = df::names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {254, 98, 96, 32});
    Button2 = df::names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("   OK"), {360, 98, 96, 32});

    connect(Button1, &QToolButton::clicked, this, &TFormDiskName::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormDiskName::Button2Click);
    // Button2 is passed as the OK button and Button1 as the Cancel one.
    df::setDialogKeys(*this, Button2, Button1);
}

void TFormDiskName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show, so every opening recentres the dialog and reloads both fields from
    // the current line, dropping any text left from a cancelled edit.
    FormShow();
}

QString TFormDiskName::nameOfLine(const QString& diskNameLine)
{
    const QString rest = diskNameLine.mid(kNameColumn);
    // Without a closing quote the whole rest of the line is taken as the name.
    const qsizetype quote = rest.indexOf(QLatin1Char('"'));
    QString name = quote < 0 ? rest : rest.left(quote);
    // Example: "GAMES   " becomes "GAMES". A name made only of blanks becomes empty.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

QString TFormDiskName::idFieldOfLine(const QString& diskNameLine)
{
    // Five characters from index 22. A line that ends earlier gives fewer characters, or none.
    return diskNameLine.mid(kIdColumn, kIdFieldLength);
}

void TFormDiskName::FormShow()
{
    df::names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString line = mainWindow().diskNameLine();
    Edit1->setText(nameOfLine(line));
    Edit2->setText(idFieldOfLine(line));
}

void TFormDiskName::Button1Click()
{
    done(Rejected);
}

void TFormDiskName::Button2Click()
{
    // confirmName gets no parent widget. When it refuses, the dialog stays open and keeps the
    // user's text.
    if (!df::names::confirmName(Edit1->text(), nullptr, state().Language))
        return;
    done(Accepted);
}
