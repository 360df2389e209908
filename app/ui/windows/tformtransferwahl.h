#pragma once
// The choice before a floppy disk is read into an image: the tool (d64copy
// or nibtools), the target format, the track range and the log.
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;

// Caption " Diskferry".
class TFormTransferWahl : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormTransferWahl(const df::WindowContext& context, QWidget* parent = nullptr);

    QGroupBox* GroupBoxTool = nullptr;
    QRadioButton* RadioButtonCBM4Win = nullptr;    // "OpenCBM"
    QRadioButton* RadioButtonnibtools = nullptr;   // "nibtools"
    QGroupBox* GroupBox1 = nullptr;                // " Zielformat " of OpenCBM
    QRadioButton* RadioButtonCBM4WinD64 = nullptr;
    QRadioButton* RadioButtonCBM4WinD71 = nullptr;
    QGroupBox* GroupBoxTracks = nullptr;
    QRadioButton* RadioButtonTrack135 = nullptr;   // "Track 1 - 35"
    QRadioButton* RadioButtonTrack140 = nullptr;   // "1 - 40"
    QGroupBox* GroupBox2 = nullptr;                // " Zielformat " of nibtools
    QRadioButton* RadioButtonG64 = nullptr;
    QRadioButton* RadioButtonD64 = nullptr;
    QCheckBox* CheckBoxLogFile = nullptr;   // show the log file afterwards
    QToolButton* SpeedButton1 = nullptr;    // cancel
    QToolButton* SpeedButton2 = nullptr;    // go on

public slots:
    void FormShow();
    // Shared by both tool radios.
    void RadioButtonCBM4WinClick();
    // Shared by both OpenCBM target radios.
    void RadioButtonCBM4WinD71Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

public:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setTrackRadiosEnabled(bool enabled);
    bool originalMode() const;
    bool doubleSidedDrive() const;
};
