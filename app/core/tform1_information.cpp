// The Help menu: the about box and the help window.
#include "core/tform1.h"

#include "core/forms.h"
#include "core/tformhilfe.h"
#include "core/tformueber.h"

void TForm1::ber1Click()
{
    Formueber->exec();
}

void TForm1::Hilfedatei1Click()
{
    // The help stays open beside the main window, which keeps working.
    FormHilfe->show();
    FormHilfe->raise();
    FormHilfe->activateWindow();
}
