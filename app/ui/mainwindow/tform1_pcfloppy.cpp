// The "1581 Tool" menu: D81 images through the PC floppy drive. The dialogs
// (ui/windows/tformd81lesen, tformschreibed81image) choose the drive and run
// the job in this window's frame and overlay (tform1_windowlink.cpp).
#include "ui/mainwindow/tform1.h"

#include "model/flagstrings.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformd81lesen.h"
#include "ui/windows/tformschreibed81image.h"

using namespace df;

void TForm1::ErzeugeD81vonDiskette1Click()
{
    if (Busy == 1)
        return;
    if (!isNotJa(ImageModified)) {
        const PromptAnswer answer = askSaveChanges(PromptAnswer::Yes);
        if (answer == PromptAnswer::Cancel)
            return;
        // Yes whose saving did not happen (Save As cancelled, or it failed)
        // leaves the changes unsaved: the read would throw them away.
        if (answer == PromptAnswer::Yes && isJa(ImageModified))
            return;
    }
    FormD81Lesen->exec();
}

void TForm1::SchreibeD81aufDiskette1Click()
{
    if (Busy == 1)
        return;
    FormSchreibeD81Image->exec();
}
