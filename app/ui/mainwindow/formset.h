#pragma once
// The main window and the secondary windows as one set. The main window is
// made first (its creation handler runs before any other window exists), then
// the secondary windows with the state record and the main window's link.
// `Form1` is the main window for the main window's own code and for tests;
// the secondary windows never see it.

#include "ui/windows/forms.h"

class TForm1;

extern TForm1* Form1;

namespace df {

// Creates the main window (running its FormCreate), then the 25 secondary
// windows. The main window is not shown here. Stops the program when a set of
// windows exists already.
void createForms();

// Deletes every window in reverse order and clears the pointers.
void destroyForms();

// Creation and teardown in one scope, for main() and for tests.
class FormSet {
public:
    FormSet() { createForms(); }
    ~FormSet() { destroyForms(); }
    FormSet(const FormSet&) = delete;
    FormSet& operator=(const FormSet&) = delete;
};

} // namespace df
