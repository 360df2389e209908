#pragma once
// Acting on windows the way a user would, from inside a modal loop: a step
// waits until its window shows, then fills it in or presses a button.
#include "ui/mainwindow/tform1.h"
#include "ui/mainwindow/formset.h"

#include <QFrame>
#include <QTimer>

#include <functional>

namespace df::test {

// Runs `act` on `dialog` once it shows.
template <class Dialog>
void whenShown(Dialog* dialog, std::function<void(Dialog*)> act)
{
    QTimer::singleShot(10, [dialog, act] {
        if (!dialog->isVisible())
            return whenShown(dialog, act);
        act(dialog);
    });
}

// Aborts the running operation once the busy overlay shows.
inline void abortWhenOverlayShown()
{
    QTimer::singleShot(50, [] {
        if (!Form1->ProgressBarHintergrund->isVisibleTo(Form1))
            return abortWhenOverlayShown();
        Form1->requestAbort();
    });
}

} // namespace df::test
