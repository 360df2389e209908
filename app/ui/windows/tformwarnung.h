#pragma once
// The warning before an image is written onto the floppy: the tool chain,
// the track range, the log and whether to format first. Button1 (and
// Escape) rejects, Button2 accepts; the caller reads the choices.
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// Caption " Warning !".
class TFormWarnung : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormWarnung(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* StaticText1 = nullptr;   // the warning, bold
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;   // "Info:"
    QLabel* StaticText4 = nullptr;   // the hint about single files, five lines
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButtonCBM4Win = nullptr;
    QRadioButton* RadioButtonNibTools = nullptr;
    QRadioButton* RadioButtonTrack135 = nullptr;
    QRadioButton* RadioButtonTrack140 = nullptr;
    QCheckBox* CheckBoxLogFile = nullptr;       // show the log file afterwards
    QCheckBox* CheckBoxFormatieren = nullptr;   // format before writing
    QToolButton* Button1 = nullptr;             // cancel
    QToolButton* Button2 = nullptr;             // go on

public slots:
    void FormShow();
    void RadioButtonNibToolsClick();
    void Button1Click();
    void Button2Click();

public:
    void reject() override;   // Escape cancels as Button1 does
    // The track choice starts from the image that is written: "Track 1 - 40"
    // for a 40-track image, else "Track 1 - 35".
    void startTracksAt(int imageTracks);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setTrackRadiosEnabled(bool enabled);
    void checkImageTracks();
    QString goOnCaption() const;
    int imageTracks_ = 35;
};
