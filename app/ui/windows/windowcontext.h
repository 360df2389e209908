#pragma once
// The two ways a secondary window reaches the rest of the program: the state
// record the windows share, and the narrow link to the main window. Both are
// handed to a window when it is made and outlive it.

#include "model/mainstate.h"
#include "ui/windows/mainwindowlink.h"

namespace df {

struct WindowContext {
    MainState& state;
    MainWindowLink& main;
};

// A base for the windows that need the context: state() and mainWindow().
class LinkedWindow {
public:
    explicit LinkedWindow(const WindowContext& context) : state_(context.state), main_(context.main) {}

    MainState& state() const { return state_; }
    MainWindowLink& mainWindow() const { return main_; }

private:
    MainState& state_;
    MainWindowLink& main_;
};

} // namespace df
