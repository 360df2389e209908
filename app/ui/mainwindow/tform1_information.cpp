// The Help menu: the about box and the help window.
#include "ui/mainwindow/tform1.h"

#include "ui/mainwindow/formset.h"
#include "ui/windows/tformhilfe.h"
#include "ui/windows/tformueber.h"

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
