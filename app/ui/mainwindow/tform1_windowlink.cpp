// What the other windows may ask of the main window (df::MainWindowLink).
// Busy, the cursor and the overlay stay here: a dialog's operation runs in
// this window's frame.
#include "ui/mainwindow/tform1.h"

#include "runner/operationframe.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/mainwindow/listcolours.h"
#include "ui/mainwindow/worklist.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace df;

QStringList TForm1::paneLines(PaneSide which) const
{
    return listLines(which == PaneSide::Right ? *ListBox2 : *ListBox1);
}

QString TForm1::diskNameLine() const
{
    return DiskName->text();
}

bool TForm1::autoRefreshOff() const
{
    const QAction* refreshOff = findItem(QStringLiteral("AutomUpdateaus1"));
    return refreshOff && refreshOff->isChecked();
}

QObject* TForm1::control(MainControl which)
{
    switch (which) {
    case MainControl::SpeedSelectorBox:
        return CheckBoxSpeedSelector;
    case MainControl::HandCursorItem:
        return findItem(QStringLiteral("MauscursoralsHand1"));
    }
    return nullptr;
}

void TForm1::addLeftLine(const QString& line, int blocks)
{
    ListBox1->addItem(line);
    LeftPane.addFreeBlocks(-blocks);
}

void TForm1::listNewImage(bool showPath)
{
    if (showPath)
        Pfadangabe->setText(ImagePath);
    D64DIRClick();
}

void TForm1::refreshDriveStatus()
{
    item(QStringLiteral("CBMStatusButton"))->trigger();
}

void TForm1::showDriveTitle()
{
    GroupBox2->setTitle(' ' + DriveType + QStringLiteral(" Device ") + DriveNumber + ' ');
}

void TForm1::setPaneTextColour(const QColor& colour)
{
    df::setPaneTextColour(*this, colour);
}

void TForm1::setPaneBackColour(const QColor& colour)
{
    df::setPaneBackColour(*this, colour);
}

void TForm1::driverRemoved()
{
    // Without the driver nothing may run any more; Exit still closes.
    Busy = 1;
}

void TForm1::followBrowserFolder(const ShellBrowser& browser)
{
    followBrowserFolder(browser, FileBrowser);
}

void TForm1::runInFrame(const std::function<void()>& work)
{
    OperationFrame frame(*this);
    work();
}

void TForm1::runWithOverlay(const QString& title, const QString& options,
                            const std::function<void(ProgressView& view)>& work)
{
    OperationFrame frame(*this);
    BusyOverlay overlay(*this);
    overlay.begin(title, options);
    work(overlay);
    overlay.end();
}

void TForm1::runAwaitingMarker(const QString& title, int expectedSeconds,
                               const std::function<void(const std::function<WaitResult()>& wait)>& work)
{
    Busy = 1;
    runnerProcessMessages();
    BusyOverlay overlay(*this);
    overlay.begin(title);
    overlay.showNoProgress();
    work([&overlay, expectedSeconds] { return overlay.wait(OverlayEnd::Marker, expectedSeconds); });
    overlay.end();
    StaticTextNoProcessBar->hide();
    Busy = 0;
}

void TForm1::runWithHourglass(const std::function<void()>& work)
{
    Busy = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    Busy = 0;
    QApplication::restoreOverrideCursor();
}
