#pragma once
// A secondary window without the main window: a state record and a stand-in
// for the main window's link, which shows the pane lines a test gives and
// records what the window asks of it. Operations run at once, as the main
// window's frame would run them, and the record says which frame was asked.
//
//   StandaloneWindow<TFormSaveAs> w;
//   w.state.SelectedName = "hello";
//   w.main.left = {"1  \"hello\"  prg"};
//   w->Button2Click();
//
// StandaloneWindows makes all 25 secondary windows that way (the global
// window pointers set), for dialogs that reach one another.

#include "runner/scriptrunner.h"
#include "ui/windows/forms.h"
#include "ui/windows/mainwindowlink.h"
#include "ui/windows/windowcontext.h"

#include <QStringList>
#include <QVariant>

namespace df::test {

class MainWindowStandIn final : public MainWindowLink {
public:
    QStringList left, right;         // the panes' lines
    QString diskName;
    bool refreshOff = false;
    bool holdConsole = false;
    QStringList calls;               // what the window asked, in order
    MainState* state = nullptr;      // Busy as the frames set it, when given

    QWidget* mainWidget() override { return nullptr; }
    QStringList paneLines(PaneSide pane) const override { return pane == PaneSide::Left ? left : right; }
    QString diskNameLine() const override { return diskName; }
    bool autoRefreshOff() const override { return refreshOff; }
    bool holdConsoleOpen() const override { return holdConsole; }
    QObject* control(MainControl) override { return nullptr; }

    void addLeftLine(const QString& line, int blocks) override
    {
        left << line;
        calls << QStringLiteral("addLeftLine %1").arg(blocks);
    }
    void listNewImage(bool showPath) override
    {
        calls << (showPath ? QStringLiteral("listNewImage path") : QStringLiteral("listNewImage"));
    }
    void refreshDriveStatus() override { calls << QStringLiteral("refreshDriveStatus"); }
    void showDriveTitle() override { calls << QStringLiteral("showDriveTitle"); }
    void applyColours() override { calls << QStringLiteral("applyColours"); }
    void setPaneTextColour(const QColor&) override { calls << QStringLiteral("setPaneTextColour"); }
    void setPaneBackColour(const QColor&) override { calls << QStringLiteral("setPaneBackColour"); }
    void useDriveTools(const drivetools::ToolChoice&) override { calls << QStringLiteral("useDriveTools"); }
    void driverRemoved() override { calls << QStringLiteral("driverRemoved"); }
    void loadFromBrowser(const ShellBrowser&, bool right) override
    {
        calls << (right ? QStringLiteral("loadFromBrowser right") : QStringLiteral("loadFromBrowser left"));
    }
    void followBrowserFolder(const ShellBrowser&) override { calls << QStringLiteral("followBrowserFolder"); }

    void runInFrame(const std::function<void()>& work) override { framed(QStringLiteral("runInFrame"), work); }
    void runWithOverlay(const QString& title, const QString&, const std::function<void(ProgressView&)>& work) override
    {
        framed(QStringLiteral("runWithOverlay ") + title, [&] { work(view_); });
    }
    void runAwaitingMarker(const QString& title, int,
                           const std::function<void(const std::function<WaitResult()>&)>& work) override
    {
        framed(QStringLiteral("runAwaitingMarker ") + title, [&] { work([] { return waitForMarker(25); }); });
    }
    void runWithHourglass(const std::function<void()>& work) override { framed(QStringLiteral("runWithHourglass"), work); }

private:
    struct NoView final : ProgressView {
        void setBarMaximum(int) override {}
        void setBarPosition(int) override {}
        void setTimeLine(const QString&) override {}
        void showHint(const QString&) override {}
    };
    void framed(const QString& what, const std::function<void()>& work)
    {
        calls << what;
        if (state)
            state->Busy = 1;
        work();
        if (state)
            state->Busy = 0;
    }
    NoView view_;
};

// A window of type W made with its own state record and the stand-in.
template <class W>
struct StandaloneWindow {
    MainState state;
    MainWindowStandIn main;
    W window{WindowContext{state, main}};

    StandaloneWindow() { main.state = &state; }
    W* operator->() { return &window; }
    W& operator*() { return window; }
};

// The 25 secondary windows on one state record and one stand-in, no main window.
struct StandaloneWindows {
    MainState state;
    MainWindowStandIn main;

    StandaloneWindows()
    {
        main.state = &state;
        createWindows({state, main});
    }
    ~StandaloneWindows() { destroyWindows(); }
    StandaloneWindows(const StandaloneWindows&) = delete;
    StandaloneWindows& operator=(const StandaloneWindows&) = delete;
};

} // namespace df::test
