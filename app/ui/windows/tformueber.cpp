/*
 * Builds the about box as a vertical layout of centred labels, with the OK button at the bottom.
 * The labels give the name, version and date, one label for each entry of toolNames(), and a
 * freeware note. Each time the box is shown, it is first centred on the main window.
 */
#include "ui/windows/tformueber.h"
#include "ui/support/dialogkeys.h"

#include "ui/support/centring.h"
#include "ui/windows/forms.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is made without a parent and is adopted by the dialog when the layout, already set on
// it, takes it. Its size is the default point size plus the delta, so a 9-point default with a
// delta of 8 gives 17.
QLabel* addLabel(QVBoxLayout* layout, const QString& text, int pointSizeDelta = 0, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + pointSizeDelta);
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

} // namespace

TFormueber::TFormueber(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("Formueber"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 434);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    addLabel(layout, QStringLiteral("Diskferry"), 8, true)->setObjectName(QStringLiteral("ProductName"));
    addLabel(layout, QStringLiteral("Version 0.4e beta"))->setObjectName(QStringLiteral("Version"));
    addLabel(layout, QStringLiteral("Sep. 2009"))->setObjectName(QStringLiteral("Datum"));
    layout->addSpacing(10);
    addLabel(layout, QStringLiteral("Diskferry is a frontend tool for:"), 0, true)->setObjectName(QStringLiteral("Frontend"));
    for (const QString& tool : toolNames())
        addLabel(layout, tool)->setObjectName(QStringLiteral("Tool") + tool);
    layout->addSpacing(10);
    addLabel(layout, QStringLiteral("Freeware"), 2, true)->setObjectName(QStringLiteral("Freeware"));
    auto* more = addLabel(layout, QStringLiteral("For more information about this tools see help [F1]"));
    more->setObjectName(QStringLiteral("MoreInformation"));
    more->setWordWrap(true);
    // The stretch takes up the height left over in the fixed 434-pixel window, which pushes OK to
    // the bottom.
    layout->addStretch();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &TFormueber::OKButtonClick);
    df::setDialogKeys(*this, OKButton, OKButton);
}

const QStringList& TFormueber::toolNames()
{
    // The list is built once, on the first call, and shared by every later call.
    static const QStringList names{
        QStringLiteral("OpenCBM"),   QStringLiteral("G2D"),      QStringLiteral("PRG2BIN"),
        QStringLiteral("PRGTOT64"),  QStringLiteral("c1541"),    QStringLiteral("STARLYNX"),
        QStringLiteral("FLOPTRACK"), QStringLiteral("TRACKIO.SYS"), QStringLiteral("PRG2WAV"),
        QStringLiteral("NIBTOOLS"),  QStringLiteral("PetCat")};
    return names;
}

void TFormueber::OKButtonClick()
{
    accept();
}

void TFormueber::showEvent(QShowEvent* event)
{
    // The box is moved onto the main window's centre each time it is shown, before the base class
    // handles the event.
    df::centreOn(*this, mainWindow().mainWidget());
    QDialog::showEvent(event);
}
