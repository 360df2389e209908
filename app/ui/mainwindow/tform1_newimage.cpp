// New disk image: the command that opens the new-image dialog, after the
// question about unsaved changes of the left image.
#include "ui/mainwindow/tform1.h"
#include "ui/support/captions.h"

#include "model/bilingual.h"
#include "model/flagstrings.h"
#include "ui/mainwindow/formset.h"
#include "model/prompts.h"
#include "ui/windows/tformneudiskimage.h"

#include <QGroupBox>

using namespace df;

namespace {

const Bilingual kSaveChanges{QStringLiteral("Save changes to%1?"),
                             QStringLiteral("Änderungen am Image%1übernehmen?")};

} // namespace

void TForm1::NewD64Click()
{
    if (Busy == 1)
        return;
    if (isNotJa(ImageModified)) {
        FormNeuDiskImage->exec();
        return;
    }
    const QString question = pick(Language, kSaveChanges).value_or(kSaveChanges.us).arg(fromCaption(GroupBox1->title()));
    switch (showMessage(QStringLiteral("Diskferry"), question, PromptIcon::Warning, PromptButtons::YesNoCancel,
                        PromptAnswer::Yes)) {
    case PromptAnswer::Yes:
        // Saved; the user gives the command again for the new image.
        Imagespeichern1Click();
        return;
    case PromptAnswer::No:
        FormNeuDiskImage->exec();
        return;
    default:
        return;
    }
}
