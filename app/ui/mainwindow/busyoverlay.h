#pragma once
// The busy overlay of the main window: the panel over both panes with the
// time line, what is being done, the tool options and the progress bar, and
// the abort button beside it. An operation runs its wait through it:
//
//   df::BusyOverlay overlay(*Form1);
//   overlay.begin(title, options);
//   auto result = overlay.wait(df::OverlayEnd::Marker, expectedSeconds);
//   overlay.end();
//   if (df::abortRequested()) { overlay.beginAbortCleanup(); ...; overlay.endAbortCleanup(); }

#include "runner/scriptrunner.h"

class TForm1;

namespace df {

class BusyOverlay final : public ProgressView {
public:
    explicit BusyOverlay(TForm1& form) : form_(form) {}

    // Step 1: bar at 0, the texts, the overlay shown (the option line only
    // when there is one), the abort button enabled.
    void begin(const QString& title, const QString& options = QString());
    // Shows "Please wait..." over the bar for operations without progress.
    void showNoProgress();
    // Steps 2-4: ticks of 100 ms until the end condition (bounded).
    WaitResult wait(OverlayEnd end, int expectedSeconds);
    // Step 5: abort button off, bar full (drawn), overlay hidden (kept up
    // between the files of a drag-and-drop copy), bar back at 0.
    void end();

    // The common shape of an abort clean-up: the kill text on the shrunk
    // panel while the operation kills its tools, then all hidden again.
    void beginAbortCleanup();
    void endAbortCleanup();

    void setBarMaximum(int maximum) override;
    void setBarPosition(int position) override;
    void setTimeLine(const QString& line) override;
    // On the bar (or the text that stands in for it) until the overlay ends.
    void showHint(const QString& text) override;

private:
    void clearHint();

    TForm1& form_;
    int expectedSeconds_ = 0;
};

} // namespace df
