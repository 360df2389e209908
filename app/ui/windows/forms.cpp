#include "ui/windows/forms.h"
#include "ui/windows/windowheaders.h"

#include <QtGlobal>

TFormueber* Formueber = nullptr;
TFormWarnung* FormWarnung = nullptr;
TFormEinstellungen* FormEinstellungen = nullptr;
TFormD64PRGRename* FormD64PRGRename = nullptr;
TFormHilfe* FormHilfe = nullptr;
TFormCBMFormat* FormCBMFormat = nullptr;
TFormD64Info* FormD64Info = nullptr;
TFormCBMPRGRename* FormCBMPRGRename = nullptr;
TFormcbm4winInfo* Formcbm4winInfo = nullptr;
TFormSubByte* FormSubByte = nullptr;
TFormSchreibeD81Image* FormSchreibeD81Image = nullptr;
TFormD81Lesen* FormD81Lesen = nullptr;
TFormNeuDiskImage* FormNeuDiskImage = nullptr;
TFormLynxToD64* FormLynxToD64 = nullptr;
TFormSpeedSelector* FormSpeedSelector = nullptr;
TFormTextEditor* FormTextEditor = nullptr;
TFormBatchDirectory* FormBatchDirectory = nullptr;
TFormTransferWahl* FormTransferWahl = nullptr;
TFormNibtoolsOptionen* FormNibtoolsOptionen = nullptr;
TFormOnlineHilfe* FormOnlineHilfe = nullptr;
TFormBASICEditor* FormBASICEditor = nullptr;
TFormSaveAs* FormSaveAs = nullptr;
TFormBASICWahl* FormBASICWahl = nullptr;
TFormCMDAusgabe* FormCMDAusgabe = nullptr;
TFormDiskName* FormDiskName = nullptr;

namespace df {

void createWindows(const WindowContext& context)
{
    // A second set would take over the window pointers and leave the first
    // set behind, never deleted and still wired to the program's state.
    if (Formueber || FormDiskName)
        qFatal("createWindows: the windows exist already; destroy them before creating a new set");
    Formueber = new TFormueber(context);
    FormWarnung = new TFormWarnung(context);
    FormEinstellungen = new TFormEinstellungen(context);
    FormD64PRGRename = new TFormD64PRGRename(context);
    FormHilfe = new TFormHilfe(context);
    FormCBMFormat = new TFormCBMFormat(context);
    FormD64Info = new TFormD64Info;
    FormCBMPRGRename = new TFormCBMPRGRename(context);
    Formcbm4winInfo = new TFormcbm4winInfo(context);
    FormSubByte = new TFormSubByte(context);
    FormSchreibeD81Image = new TFormSchreibeD81Image(context);
    FormD81Lesen = new TFormD81Lesen(context);
    FormNeuDiskImage = new TFormNeuDiskImage(context);
    FormLynxToD64 = new TFormLynxToD64(context);
    FormSpeedSelector = new TFormSpeedSelector(context);
    FormTextEditor = new TFormTextEditor(context);
    FormBatchDirectory = new TFormBatchDirectory(context);
    FormTransferWahl = new TFormTransferWahl(context);
    FormNibtoolsOptionen = new TFormNibtoolsOptionen(context);
    FormOnlineHilfe = new TFormOnlineHilfe(context);
    FormBASICEditor = new TFormBASICEditor(context);
    FormSaveAs = new TFormSaveAs(context);
    FormBASICWahl = new TFormBASICWahl(context);
    FormCMDAusgabe = new TFormCMDAusgabe;
    FormDiskName = new TFormDiskName(context);
}

void destroyWindows()
{
    delete FormDiskName;
    FormDiskName = nullptr;
    delete FormCMDAusgabe;
    FormCMDAusgabe = nullptr;
    delete FormBASICWahl;
    FormBASICWahl = nullptr;
    delete FormSaveAs;
    FormSaveAs = nullptr;
    delete FormBASICEditor;
    FormBASICEditor = nullptr;
    delete FormOnlineHilfe;
    FormOnlineHilfe = nullptr;
    delete FormNibtoolsOptionen;
    FormNibtoolsOptionen = nullptr;
    delete FormTransferWahl;
    FormTransferWahl = nullptr;
    delete FormBatchDirectory;
    FormBatchDirectory = nullptr;
    delete FormTextEditor;
    FormTextEditor = nullptr;
    delete FormSpeedSelector;
    FormSpeedSelector = nullptr;
    delete FormLynxToD64;
    FormLynxToD64 = nullptr;
    delete FormNeuDiskImage;
    FormNeuDiskImage = nullptr;
    delete FormD81Lesen;
    FormD81Lesen = nullptr;
    delete FormSchreibeD81Image;
    FormSchreibeD81Image = nullptr;
    delete FormSubByte;
    FormSubByte = nullptr;
    delete Formcbm4winInfo;
    Formcbm4winInfo = nullptr;
    delete FormCBMPRGRename;
    FormCBMPRGRename = nullptr;
    delete FormD64Info;
    FormD64Info = nullptr;
    delete FormCBMFormat;
    FormCBMFormat = nullptr;
    delete FormHilfe;
    FormHilfe = nullptr;
    delete FormD64PRGRename;
    FormD64PRGRename = nullptr;
    delete FormEinstellungen;
    FormEinstellungen = nullptr;
    delete FormWarnung;
    FormWarnung = nullptr;
    delete Formueber;
    Formueber = nullptr;
}

} // namespace df
