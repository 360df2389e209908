#include "ui/windows/pcfloppydialogs.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "operations/pcfloppy/driveroffer.h"

#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

namespace df::pcfloppydialog {
namespace {

const Bilingual kDriveA{QStringLiteral("Drive A:\\"), QStringLiteral("Laufwerk A:\\")};
const Bilingual kDriveB{QStringLiteral("Drive B:\\"), QStringLiteral("Laufwerk B:\\")};

QLabel* boldLine(QDialog* dialog, const char* name, int top)
{
    auto* label = new QLabel(dialog);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(80, top, 250, 20);
    return label;
}

} // namespace

Controls buildCommon(QDialog* dialog)
{
    Controls c;
    c.picture = new QLabel(dialog);
    c.picture->setObjectName(QStringLiteral("Image1"));
    c.picture->setPixmap(dialog->style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(48, 48));
    c.picture->setGeometry(16, 14, 52, 52);
    c.firstLine = boldLine(dialog, "StaticText3", 20);
    c.secondLine = boldLine(dialog, "StaticText4", 42);
    c.drives = new QGroupBox(dialog);
    c.drives->setObjectName(QStringLiteral("GroupBox1"));
    c.drives->setGeometry(8, 76, 160, 70);
    c.driveA = new QRadioButton(kDriveA.us, c.drives);
    c.driveA->setObjectName(QStringLiteral("RadioButton1"));
    c.driveA->setGeometry(10, 14, 140, 22);
    c.driveA->setChecked(true);
    c.driveB = new QRadioButton(kDriveB.us, c.drives);
    c.driveB->setObjectName(QStringLiteral("RadioButton2"));
    c.driveB->setGeometry(10, 40, 140, 22);
    return c;
}

void setDriveTexts(const Controls& controls, const QString& language)
{
    controls.driveA->setText(pick(language, kDriveA).value_or(controls.driveA->text()));
    controls.driveB->setText(pick(language, kDriveB).value_or(controls.driveB->text()));
}

floptrack::Drive chosenDrive(const Controls& controls)
{
    return controls.driveB->isChecked() ? floptrack::Drive::B : floptrack::Drive::A;
}

bool driverReady(const MainState& state)
{
    if (pcfloppy::driverAnswers(state.ToolsFolder))
        return true;
    // The installer is started from the tools folder, where it lies.
    const QString saved = currentFolder();
    setCurrentFolder(state.ToolsFolder);
    pcfloppy::offerDriverInstall(state.Language);
    setCurrentFolder(saved);
    return false;
}

} // namespace df::pcfloppydialog
