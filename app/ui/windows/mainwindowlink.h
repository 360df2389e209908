#pragma once
// What a secondary window may ask of the main window, and nothing more. The
// main window hands itself over as this interface when it makes the windows;
// a dialog test hands over a stand-in. The program's state is not here: it is
// the state record every window gets beside this (windowcontext.h).
//
// Busy, the cursor and the overlay belong to the main window's operation
// frame: an operation a dialog starts runs through one of the run... calls,
// and the dialog only decides what is done and reports what came back.

#include "runner/scriptrunner.h"

#include <QString>
#include <QStringList>
#include <functional>

class QColor;
class QObject;
class QWidget;

namespace df {

class ShellBrowser;
namespace drivetools { struct ToolChoice; }

enum class PaneSide { Left, Right };

// Main-window controls whose state the settings window stores.
enum class MainControl { SpeedSelectorBox, HandCursorItem };

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // The window the dialogs centre on; nullptr when there is none.
    virtual QWidget* mainWidget() = 0;

    // ---- what the main window shows
    // The lines of a pane's list, as shown.
    virtual QStringList paneLines(PaneSide pane) const = 0;
    // The left pane's disk-name line.
    virtual QString diskNameLine() const = 0;
    // "Auto refresh off" is ticked: the panes are not listed again after a change.
    virtual bool autoRefreshOff() const = 0;
    // The command window stays open after a script ("Keep CMD open").
    virtual bool holdConsoleOpen() const = 0;
    virtual QObject* control(MainControl which) = 0;

    // ---- changes to what it shows
    // A new line in the left list, with its blocks taken from the free count.
    virtual void addLeftLine(const QString& line, int blocks) = 0;
    // Lists the image the state names (ImagePath, LoadIntoRight, ...) from
    // its working copy, as loading does; `showPath` puts ImagePath in the
    // left path line first.
    virtual void listNewImage(bool showPath) = 0;
    // The drive's status read again and the drive's box titled with it.
    virtual void refreshDriveStatus() = 0;
    virtual void showDriveTitle() = 0;
    // The panes in the stored colours, or in one colour just chosen.
    virtual void applyColours() = 0;
    virtual void setPaneTextColour(const QColor& colour) = 0;
    virtual void setPaneBackColour(const QColor& colour) = 0;
    // A choice of drive tools in force, named in the title.
    virtual void useDriveTools(const drivetools::ToolChoice& tools) = 0;
    // The driver was removed: nothing may run any more until a restart.
    virtual void driverRemoved() = 0;
    // The speed selector's browser: load its item, follow its folder.
    virtual void loadFromBrowser(const ShellBrowser& browser, bool right) = 0;
    virtual void followBrowserFolder(const ShellBrowser& browser) = 0;

    // ---- operations a dialog starts
    // `work` inside the operation frame (Busy, the tools folder current,
    // the kept folder back afterwards).
    virtual void runInFrame(const std::function<void()>& work) = 0;
    // The same with the overlay up: `title`, the tool options line and the
    // bar, which `work` moves.
    virtual void runWithOverlay(const QString& title, const QString& options,
                                const std::function<void(ProgressView& view)>& work) = 0;
    // Busy and the overlay without a bar ("Please wait...") while `work`
    // runs a script; `wait` waits for the script's marker with the overlay's
    // time line (`expectedSeconds`) and ends on Abort.
    virtual void runAwaitingMarker(const QString& title, int expectedSeconds,
                                   const std::function<void(const std::function<WaitResult()>& wait)>& work) = 0;
    // Busy and the hourglass while `work` runs.
    virtual void runWithHourglass(const std::function<void()>& work) = 0;
};

} // namespace df
