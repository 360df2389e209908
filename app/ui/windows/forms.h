#pragma once
// The program's 25 secondary windows, created once at start in a fixed order
// and shown on demand. The main window and the windows reach one another
// through these global pointers, e.g.
//     FormEinstellungen->exec(), FormWarnung->CheckBoxFormatieren
// Include "ui/windows/forms.h" for the pointers and the owning window's header
// for its members. The pointers are null before createWindows() and after
// destroyWindows(). The main window is not among them: a window reaches the
// program's state and the main window through the context it was made with.

#include "ui/windows/windowcontext.h"

class TFormueber;
class TFormWarnung;
class TFormEinstellungen;
class TFormD64PRGRename;
class TFormHilfe;
class TFormCBMFormat;
class TFormD64Info;
class TFormCBMPRGRename;
class TFormcbm4winInfo;
class TFormSubByte;
class TFormSchreibeD81Image;
class TFormD81Lesen;
class TFormNeuDiskImage;
class TFormLynxToD64;
class TFormSpeedSelector;
class TFormTextEditor;
class TFormBatchDirectory;
class TFormTransferWahl;
class TFormNibtoolsOptionen;
class TFormOnlineHilfe;
class TFormBASICEditor;
class TFormSaveAs;
class TFormBASICWahl;
class TFormCMDAusgabe;
class TFormDiskName;

extern TFormueber* Formueber;
extern TFormWarnung* FormWarnung;
extern TFormEinstellungen* FormEinstellungen;
extern TFormD64PRGRename* FormD64PRGRename;
extern TFormHilfe* FormHilfe;
extern TFormCBMFormat* FormCBMFormat;
extern TFormD64Info* FormD64Info;
extern TFormCBMPRGRename* FormCBMPRGRename;
extern TFormcbm4winInfo* Formcbm4winInfo;
extern TFormSubByte* FormSubByte;
extern TFormSchreibeD81Image* FormSchreibeD81Image;
extern TFormD81Lesen* FormD81Lesen;
extern TFormNeuDiskImage* FormNeuDiskImage;
extern TFormLynxToD64* FormLynxToD64;
extern TFormSpeedSelector* FormSpeedSelector;
extern TFormTextEditor* FormTextEditor;
extern TFormBatchDirectory* FormBatchDirectory;
extern TFormTransferWahl* FormTransferWahl;
extern TFormNibtoolsOptionen* FormNibtoolsOptionen;
extern TFormOnlineHilfe* FormOnlineHilfe;
extern TFormBASICEditor* FormBASICEditor;
extern TFormSaveAs* FormSaveAs;
extern TFormBASICWahl* FormBASICWahl;
extern TFormCMDAusgabe* FormCMDAusgabe;
extern TFormDiskName* FormDiskName;

namespace df {

// Creates the 25 secondary windows in the program's order, each with the
// context it needs. Stops the program when a set of windows exists already.
void createWindows(const WindowContext& context);

// Deletes every window in reverse order and clears the pointers.
void destroyWindows();

} // namespace df
