#pragma once
// What the two PC floppy dialogs share: their picture and texts, the drive
// choice, and the check for the track driver before OK starts anything.

#include "model/mainstate.h"
#include "tools/floptrack/floptrack.h"

#include <QString>

class QDialog;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace df::pcfloppydialog {

struct Controls {
    QLabel* picture = nullptr;
    QLabel* firstLine = nullptr;
    QLabel* secondLine = nullptr;
    QGroupBox* drives = nullptr;
    QRadioButton* driveA = nullptr;
    QRadioButton* driveB = nullptr;
};

// The picture, the two bold lines and the drive group (A: checked).
Controls buildCommon(QDialog* dialog);
// The drive radio buttons' texts in `language`.
void setDriveTexts(const Controls& controls, const QString& language);
floptrack::Drive chosenDrive(const Controls& controls);

// True when the track driver answers; otherwise offers its installer and
// the caller stops (the dialog stays open for another try).
bool driverReady(const MainState& state);

} // namespace df::pcfloppydialog
