#pragma once
// The unpacking dialog for a Lynx archive: the image type (D64, 40-track D64
// with its DOS layout, D71, D81) of the new image the archive is unpacked
// into. The image loader shows it for a ".lnx" file; OK unpacks into the
// working copy of the pane LoadIntoRight names and lists it there.

#include "ui/windows/windowcontext.h"
#include "tools/starlynx/starlynx.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// Caption " Extract Lynx archiv".
class TFormLynxToD64 : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormLynxToD64(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;          // image type
    QRadioButton* RadioButton1 = nullptr;    // D64
    QRadioButton* RadioButton2 = nullptr;    // D71
    QRadioButton* RadioButton3 = nullptr;    // D81
    QGroupBox* GroupBox2 = nullptr;          // tracks of a D64
    QRadioButton* RadioButton4 = nullptr;    // standard
    QRadioButton* RadioButton5 = nullptr;    // 40 tracks
    QGroupBox* GroupBox3 = nullptr;          // DOS of a 40-track D64
    QRadioButton* RadioButton6 = nullptr;    // Speed DOS
    QRadioButton* RadioButton7 = nullptr;    // Dolphin DOS
    QRadioButton* RadioButton8 = nullptr;    // Prologic DOS
    QToolButton* Button1 = nullptr;          // OK
    QToolButton* Button2 = nullptr;          // Cancel

    void FormShow();
    void RadioButton1Click();
    void Button1Click();
    void Button2Click();

    // The choice the radio buttons make, as far as they are enabled.
    df::starlynx::UnpackChoice checkedChoice() const;

protected:
    void showEvent(QShowEvent* event) override;
};
