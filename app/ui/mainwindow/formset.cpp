#include "ui/mainwindow/formset.h"

#include "ui/mainwindow/tform1.h"
#include "ui/support/centring.h"

#include <QtGlobal>

TForm1* Form1 = nullptr;

namespace df {

void createForms()
{
    if (Form1)
        qFatal("createForms: the windows exist already; destroy them before creating a new set");
    // The main window's creation handler runs before any other window exists,
    // its show handler only after all of them exist.
    Form1 = new TForm1;
    Form1->FormCreate();
    placeWindowsOnShow(*Form1);
    createWindows({*Form1, *Form1});
}

void destroyForms()
{
    destroyWindows();
    delete Form1;
    Form1 = nullptr;
}

} // namespace df
