/*
 * Creates an empty disk image from a format, a disk name and an ID. The format buttons are
 * generated from the newimage::Formats table, and each carries its format argument as a property
 * that checkedFormat reads back. Every show runs FormShow for centring and language, then
 * FormActivate for the default name, focus and selection. OK builds a job request from the main
 * state and the fields and runs createImage under the hourglass. On success it points the main
 * state's left-pane fields at a pseudo path for the new format and has the main window list it;
 * failures are reported and the dialog is rejected.
 */
#include "ui/windows/tformneudiskimage.h"
#include "ui/support/dialogkeys.h"

#include "model/bilingual.h"
#include "model/flagstrings.h"
#include "ui/windows/forms.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/namedialogs.h"
#include "operations/files/newimage.h"
#include "operations/files/newimagejob.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace df;

namespace {

// These set the grid cell of a format button: a button at column 1, row 2 is placed at x 10 + 200
// = 210 and y 20 + 44 = 64, and is 190 wide.
constexpr int ColumnWidth = 200;
constexpr int RowHeight = 22;

const Bilingual kDiskNameLabel{QStringLiteral("Disk name"), QStringLiteral("Diskname")};

} // namespace

TFormNeuDiskImage::TFormNeuDiskImage(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormNeuDiskImage"));
    setWindowTitle(QStringLiteral(" new disk image"));
    names::makeToolWindow(this);
    setFixedSize(464, 250);

    egal = new QGroupBox(QStringLiteral(" Format "), this);
    egal->setObjectName(QStringLiteral("egal"));
    egal->setGeometry(8, 4, 448, 112);
    // Maps table index to member, since entry i of newimage::Formats becomes *buttons[i]: the
    // fourth entry is RadioButton5 and the seventh is RadioButton4. Formats must have no more than
    // seven entries.
    QRadioButton** buttons[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton5,
                                &RadioButton6, &RadioButton7, &RadioButton4};
    for (std::size_t i = 0; i < std::size(newimage::Formats); ++i) {
        const newimage::Format& format = newimage::Formats[i];
        auto* button = new QRadioButton(QString::fromLatin1(format.caption), egal);
        button->setObjectName(QString::fromLatin1(format.button));
        // The format argument travels with the button and is what checkedFormat returns for it.
        button->setProperty("format", QString::fromLatin1(format.argument));
        button->setGeometry(10 + format.column * ColumnWidth, 20 + format.row * RowHeight, ColumnWidth - 10, RowHeight);
        *buttons[i] = button;
    }
    RadioButton1->setChecked(true);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 120, 448, 80);
    StaticText1 = new QLabel(QStringLiteral("Diskname"), GroupBox2);
    StaticText1->setGeometry(10, 14, 200, 17);
    Edit1 = names::nameField(GroupBox2, QStringLiteral("diskferry cbm"), {10, 36, 312, 29});
    StaticText2 = new QLabel(QStringLiteral("ID"), GroupBox2);
    StaticText2->setGeometry(334, 14, 40, 17);
    Edit2 = new QLineEdit(QStringLiteral("00"), GroupBox2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(334, 36, 60, 29);
    // The ID field uses the font that nameField gave the disk name field.
    Edit2->setFont(Edit1->font());
    Edit2->setMaxLength(newimage::MaxIdLength);
    // The ID's key filter: letters and digits only, also for pasted text.
    Edit2->setValidator(new newimage::IdValidator(Edit2));

    Button1 = names::speedButton(this, QStringLiteral("Button1"), QStringLiteral("Abbrechen"), {254, 208, 96, 32});
    Button2 = names::speedButton(this, QStringLiteral("Button2"), QStringLiteral("   OK"), {360, 208, 96, 32});

    connect(Button1, &QToolButton::clicked, this, &TFormNeuDiskImage::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TFormNeuDiskImage::Button2Click);
    setDialogKeys(*this, Button2, Button1);
}

void TFormNeuDiskImage::showEvent(QShowEvent* event)
{
    // FormActivate runs on every show, so the disk name returns to its default each time, while
    // the ID keeps what was last typed.
    QDialog::showEvent(event);
    FormShow();
    FormActivate();
}

void TFormNeuDiskImage::FormShow()
{
    names::centreOnMainWindow(this, mainWindow().mainWidget());
    const QString& language = state().Language;
    // A language without this label keeps the current text.
    StaticText1->setText(pick(language, kDiskNameLabel).value_or(StaticText1->text()));
    Button1->setText(names::cancelCaption(language, Button1->text()));
}

void TFormNeuDiskImage::FormActivate()
{
    Edit1->setText(QStringLiteral("diskferry cbm"));
    Edit1->setFocus();
    Edit1->selectAll();
}

QString TFormNeuDiskImage::checkedFormat() const
{
    // The buttons are exclusive within the group, so the first checked one is the only one; with
    // none checked, the first format in the table is used.
    for (QRadioButton* button : egal->findChildren<QRadioButton*>())
        if (button->isChecked())
            return button->property("format").toString();
    return QString::fromLatin1(newimage::Formats[0].argument);
}

void TFormNeuDiskImage::Button1Click()
{
    done(Rejected);
}

void TFormNeuDiskImage::Button2Click()
{
    MainState& form = state();
    // While the main state is busy, the click is ignored and the dialog stays open.
    if (form.Busy == 1)
        return;

    const QString format = checkedFormat();
    const newimage::JobRequest request{form.ToolsFolder, Edit1->text(), Edit2->text(), format,
                                       ConsoleOptions{form.ConsoleShowMode, mainWindow().holdConsoleOpen()}};
    newimage::JobOutcome outcome;
    // outcome is written by reference inside the hourglass call.
    mainWindow().runWithHourglass([&] { outcome = newimage::createImage(request, form.Language); });
    if (!outcome.created) {
        // On failure the reason is reported and the main state stays untouched.
        newimage::reportFailure(form.Language, outcome.reason);
        done(Rejected);
        return;
    }

    // On success the new image becomes the left pane's content under a pseudo path and an unnamed
    // file name, and the main window is asked to list it.
    form.ImageModified = kJa;
    hide();
    form.ImagePath = newimage::pseudoPath(format);
    form.ImageFileName = newimage::unnamedFileName(form.Language);
    form.LoadGivenImage = kJa;
    form.ImageType = format;
    // The image loader lists "temp.d64" as it is: LoadGivenImage is "ja".
    mainWindow().listNewImage(true);
    done(Accepted);
}
