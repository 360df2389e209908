#pragma once
// The free-floating file browser: a folder box, "one folder up", the choice
// of pane, and the list of folders and images. A click on an image, or a key
// that moves the selection onto one, loads it into the chosen pane.
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QListView;
class QRadioButton;
class QToolButton;
namespace df {
class ShellBrowser;
}

// Caption "Diskferry - Speed Selector".
class TFormSpeedSelector : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormSpeedSelector(const df::WindowContext& context, QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ShellComboBox1 = nullptr;
    QToolButton* SpeedButtonUpFolder = nullptr;
    QRadioButton* RadioButtonFensterLinks = nullptr;
    QRadioButton* RadioButtonFensterRechts = nullptr;
    QListView* ShellListView1 = nullptr;

    df::ShellBrowser* browser() const { return browser_; }

public slots:
    void ShellListView1Click();
    void ShellListView1KeyUp();
    void ShellListView1MouseUp();
    void SpeedButtonUpFolderClick();
    void FormShow();
    void FormResize();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    df::ShellBrowser* browser_ = nullptr;
};
