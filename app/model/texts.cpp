#include "model/texts.h"

#include <QDebug>

#include <string>
#include <unordered_map>

namespace df {
namespace {

// One row per text: { id, English, German }. Keep each window's rows together.
constexpr TextRow kTexts[] = {
    // ---- TForm1: captions and hints set by the language switch ----
    {"TForm1.NeuesBASICProgramm1", "New BASIC program...", "Neues BASIC-Programm..."},
    {"TForm1.Datei1", "File", "Datei"},
    {"TForm1.ffneDiskImage1", "Open...", "Öffnen..."},
    {"TForm1.Imagespeichern1", "Save", "Speichern"},
    {"TForm1.Imagespeichernunter1", "Save as...", "Speichern unter..."},
    {"TForm1.SpeichernalsLNX1", "Save as LNX...", "Speichern als LNX..."},
    {"TForm1.Beenden2", "Exit", "Beenden"},
    {"TForm1.Ansicht2", "View", "Ansicht"},
    {"TForm1.SpeedSelector1", "Speed Selector window...", "Speed Selector Fenster..."},
    {"TForm1.MauscursoralsHand1", "Mouse cursor as hand", "Maus-Cursor als Hand"},
    {"TForm1.nurD641", "Only left window", "Nur linkes Fenster"},
    {"TForm1.Aktualisieren1", "Refresh", "Aktuallisieren"},
    {"TForm1.D64Image1", "Disk-image", "Disk-image"},
    {"TForm1.ffneImage1", "Open image...", "Öffne Image..."},
    {"TForm1.ErzeugeneuesD64Image1", "New disk image...", "Neues Disk-Image..."},
    {"TForm1.DisknameundIDndern2", "Change disk name and ID...", "Diskname und ID ändern..."},
    {"TForm1.Speichern2", "Save", "Speichern"},
    {"TForm1.Speichernunter1", "Save as...", "Speichern als..."},
    {"TForm1.SpeichernalsLNX2", "Save as LNX...", "Speichern als LNX..."},
    {"TForm1.SendeanFloppy1", "Write image to floppy disk", "Schreibe Image auf Diskette"},
    {"TForm1.AnDirMastersenden1", "Hand over image to DirMaster", "An DirMaster senden"},
    {"TForm1.ImportierePRG1", "Import PRG...", "Importiere PRG..."},
    {"TForm1.ImportiereT641", "Import T64...", "Importiere T64..."},
    {"TForm1.ImportiereROM2", "Import ROM...", "Importiere ROM..."},
    {"TForm1.ImportiereBIN1", "Import BIN...", "Importiere BIN..."},
    {"TForm1.ErzeugeDirectoryTextdokument1", "Copy directory in text document", "Kopiere Directory in Textdokument"},
    {"TForm1.NurdiesesImage2", "Only this iamge...", "Nur dieses Image..."},
    {"TForm1.KompletterOrdnerBatchMode2", "Complete folder (batch mode)...", "Kompletter Ordner (Batch Mode)..."},
    {"TForm1.AutomUpdateaus1", "Auto refresh off", "Autom. Update Aus"},
    {"TForm1.Floppy1", "Disk drive", "Floppy"},
    {"TForm1.LadeDirector1", "Directory", "Inhaltsverzeichnis"},
    {"TForm1.Formatieren1", "Format...", "Formatieren..."},
    {"TForm1.SendeImageanPC1", "Create D64 image from floppy disk", "Erzeuge D64 Image von Diskette"},
    {"TForm1.ImportierePRG2", "Import PRG...", "Importiere PRG..."},
    {"TForm1.ImportiereT642", "Import T64...", "Importiere T64..."},
    {"TForm1.ImportiereROM1", "Import ROM...", "Importiere ROM..."},
    {"TForm1.ImportiereBIN2", "Import BIN...", "Importiere BIN..."},
    {"TForm1.DirectoryinTexteditorffnen3", "Copy directory in text document...", "Directory in Texteditor öffnen..."},
    {"TForm1.AutomUpdateaus2", "Auto refresh off", "Autom. Update Aus"},
    {"TForm1.ErzeugeD81vonDiskette1", "Create D81 image from PC-FDD...", "Erstelle D81 von Diskette..."},
    {"TForm1.SchreibeD81aufDiskette1", "Write D81 to PC-FDD...", "Schreibe D81 auf Diskette..."},
    {"TForm1.Ansicht1", "Tools", "Extras"},
    {"TForm1.zeigeCMD1", "Show CMD", "Zeige CMD"},
    {"TForm1.HalteCMDoffen1", "Keep CMD open", "Halte CMD offen"},
    {"TForm1.Einstellungen1", "Settings...", "Einstellungen..."},
    {"TForm1.Floppyreset1", "Reset floppy disk drive", "Laufwerk Reset"},
    {"TForm1.Language1", "Language", "Sprache"},
    {"TForm1.Deutsch1", "German", "Deutsch"},
    {"TForm1.English1", "English", "Englisch"},
    {"TForm1.Info1", "Help", "Hilfe"},
    {"TForm1.Hilfedatei1", "Help...", "Hilfe..."},
    {"TForm1.ber1", "About...", "Über..."},
    {"TForm1.SendePRGanCBMLaufwerk1", "Transfer PRG to floppy disk", "Sende PRG an Floppy"},
    {"TForm1.Speichern1", "Extract as PRG...", "Extrahiere als PRG ..."},
    {"TForm1.ExtrahierealsBIN1", "Extract as BIN...", "Extrahiere als BIN..."},
    {"TForm1.ExtrahierealPRGunter1", "Extract as T64...", "Extrahiere als T64..."},
    {"TForm1.ExtrahierealsWAVTape1", "Extract as WAV [Turbo Tape64]...", "Extrahiere als WAV (Turbo Tape64)..."},
    {"TForm1.Umbenennen1", "Rename", "Umbenennen"},
    {"TForm1.Lschen1", "Delete", "Löschen"},
    {"TForm1.SendenanViceEmulatorC641", "Hand over PRG to Vice emulator...", "Sende PRG an Vice-Emulator..."},
    {"TForm1.SendePRGanBASICEditor1", "Hand over PRG to BASIC editor", "Übergebe PRG an BASIC-Editor"},
    {"TForm1.SendePRGanHEXEditor1", "Hand over PRG to HexEditor", "Übergebe PRG an HexEditor"},
    {"TForm1.bergebeSEQanTextEditor1", "Hand over SEQ to TextEditor", "Übergebe SEQ an TextEditor"},
    {"TForm1.SendeImageanDirMaster1", "Hand image over to DirMaster", "Übergebe Image an DirMaster"},
    {"TForm1.ZeigeD64Info1", "Show image info", "Zeige Image-Info"},
    {"TForm1.DirectoryinTexteditorffnen1", "Copy directory in text document", "Kopiere Directory in Textdokument"},
    {"TForm1.NurdiesesImage1", "Only this iamge...", "Nur dieses Iamge..."},
    {"TForm1.KompletterOrdnerBatchMode1", "Complete folder (batch mode)...", "Kompletter Ordner (Batch-Mode)..."},
    {"TForm1.DisknameundIDndern1", "Change disk name and ID...", "Diskname und ID ändern..."},
    {"TForm1.SendePRGD64Image", "Transfer PRG to PC (Image)", "Sende File an PC (Image)"},
    {"TForm1.SpeichernalsPRGunter1", "Extract as PRG...", "Extrahiere als PRG..."},
    {"TForm1.ExtrahierealsBINunter1", "Extract as BIN...", "Extrahiere als BIN..."},
    {"TForm1.ExtrahiereinT64unter1", "Extract as T64...", "Extrahiere als T64..."},
    {"TForm1.Umbenennen2", "Rename", "Umbenennen"},
    {"TForm1.Lschen2", "Delete", "Löschen"},
    {"TForm1.SendePRGanHexEditor2", "Hand over PRG to HexEditor", "Übergebe PRG an HexEditor"},
    {"TForm1.DirectoryinTexteditorffnen2", "Copy directory in text document...", "Directory in Texteditor öffnen..."},
    {"TForm1.ButtonEinstellungen", "  Settings", " Einstellungen"},
    {"TForm1.SpeedButtonAbbruch", " Cancel", "Abbrechen"},
    {"TForm1.CheckBoxNurD64", "Only left window", "Nur linkes Fenster"},
    {"TForm1.CheckBoxCMD", "Show CMD", "Zeige CMD"},
    {"TForm1.CheckBoxHalteCMD", "Keep CMD open", "Halte CMD offen"},
    {"TForm1.ZeigeStatus", "Drive status", "Laufwerk Status"},
    {"TForm1.SpeedButtonReset", "Reset drive", "Laufwerk Reset"},
    {"TForm1.StaticTextKill", "Please wait while kill process...", "Prozesse werden gestoppt. Bitte warten..."},
    {"TForm1.StaticTextNoProcessBar", "Please wait...", "Bitte warten..."},
    {"TForm1.D64DIR.Hint", "Load disk image", "Lade Disk-Image"},
    {"TForm1.D64Save.Hint", "Save disk image", "Speichere Disk-Image"},
    {"TForm1.win2cbm.Hint", "Write Image to floppy disk", "Schreibe Disk-Image auf Diskette"},
    {"TForm1.NewD64.Hint", "Create new disk image", "Erzeuge leeres Disk-Image"},
    {"TForm1.ImportPRGD64.Hint", "Import PRG into loaded disk image", "Importiere PRG-File in Disk-Image"},
    {"TForm1.ImportT64D64.Hint", "Import T64 into loaded disk image", "Importiere T64-Image in Disk-Image"},
    {"TForm1.ImportROMD64.Hint", "Import ROM into loaded disk image", "Importiere ROM-Image in Disk-Image"},
    {"TForm1.ImportBIND64.Hint", "Import BIN into loaded disk image", "Importiere BIN-Image in Disk-Image"},
    {"TForm1.SendenAnDirMaster.Hint", "Hand over image to DirMaster", "Aktuelles Image an DirMaster senden"},
    {"TForm1.cbmDIR.Hint", "Load directory of floppy disk", "Lade Inhaltsverzeichnis vom CBM-Laufwerk"},
    {"TForm1.SpeedButton2.Hint", "Load disk image into right window", "Lade Disk-Image im rechten Fenster"},
    {"TForm1.cbm2win.Hint", "Create D64 image from Disk", "Erzeuge Disk-Image von Diskette"},
    {"TForm1.ImportPRGCBM.Hint", "Import PRG to floppy disk", "Importiere PRG-File auf CBM-Diskette"},
    {"TForm1.ImportT64CBM.Hint", "Import T64 image to floppy disk", "Importiere T64-Image auf CBM-Diskette"},
    {"TForm1.ImportROMCBM.Hint", "Import ROM image to floppy disk", "Importiere ROM-Image auf CBM-Diskette"},
    {"TForm1.ImportBINCBM.Hint", "Import BIN file to floppy disk", "Importiere BIN-Datei auf CBM-Diskette"},
    {"TForm1.CBMFormat.Hint", "Format disk in floppy disk drive", "Diskette im CBM-Laufwerk Formatieren"},
    {"TForm1.ListBox1.Hint", "Choosing commands with right klick, or drag & drop!", "Auswahl mit der rechten Maustaste, oder Drag & Drop!"},
    {"TForm1.ListBox2.Hint", "Choosing commands with right klick, or drag & drop!!", "Auswahl mit der rechten Maustaste, oder Drag & Drop!"},
    {"TForm1.RadioButtonFensterLinks", "Left window", "In linkes Fenster"},
    {"TForm1.RadioButtonFensterRechts", "Rigth window", "In rechtes Fenster"},
    {"TForm1.SpeedButtonUpFolder.Hint", "one folder up", "Eine Ebene zurückspringen"},

    // ---- TForm1: other texts ----
    {"TForm1.msg.NoImageLoaded", " no image loaded ", " kein Image geladen "},
    {"TForm1.msg.NoDriveDetected", " no floppy disk drive detected ", " kein Laufwerk erkannt "},
    {"TForm1.msg.NotAvailableYet", "This command is not available yet.", "Dieser Befehl ist noch nicht verfügbar."},

    // ---- Image saving, image information and the information windows ----
    {"TForm1.msg.WorkingCopyMissing", "The working copy of the image (temp.d64) is missing.\n\rThe image was not saved; the image file is unchanged.",
     "Die Arbeitskopie des Images (temp.d64) fehlt.\n\rDas Image wurde nicht gespeichert, die Image-Datei ist unverändert."},
    {"TForm1.msg.ImageNotSaved", "Could not save the image to\n\r%1\n\rThe file there is unchanged.",
     "Das Image konnte nicht gespeichert werden unter\n\r%1\n\rDie Datei dort ist unverändert."},
    {"TForm1.msg.InfoNotRead", "Could not read the image information.", "Die Image-Information konnte nicht gelesen werden."},
    {"TFormD64Info.Button1", "Close", "Schließen"},
    {"TFormD64Info.ButtonDiskmap", "Disk map", "Blockkarte"},

    // ---- Secondary windows: titles and design captions that follow the language ----
    // Set each time a window is shown, before its own show handler (which sets
    // the texts that change with its state).
    {"TFormWarnung.Caption", " Warning !", " Warnung !"},
    {"TFormWarnung.RadioButtonTrack135", "Track 1 - 35", "Spur 1 - 35"},
    {"TFormWarnung.RadioButtonTrack140", "Track 1 - 40", "Spur 1 - 40"},
    {"TFormD64PRGRename.Caption", " Rename", " Umbenennen"},
    {"TFormCBMPRGRename.Caption", " Rename", " Umbenennen"},
    {"TFormHilfe.Caption", "Help", "Hilfe"},
    {"TFormCBMFormat.Caption", " Formatting", " Formatieren"},
    {"TFormD64Info.Caption", " D64 image Info", " D64 Image-Info"},
    {"TFormSubByte.Caption", " Import and cut header", " Importieren und Header kappen"},
    {"TFormSubByte.StaticText1", "How many bytes should be cut?", "Wieviel  Byte`s  sollen gekappt werden?"},
    {"TFormSubByte.Button2", "Cancel", "Abbruch"},
    {"TFormSchreibeD81Image.Caption", " write  D81 Image on PC-FDD", " D81-Image auf PC-Diskette schreiben"},
    {"TFormD81Lesen.Caption", " Read D81 image from PC-FDD", " D81-Image von PC-Diskette lesen"},
    {"TFormNeuDiskImage.Caption", " new disk image", " Neues Disk-Image"},
    {"TFormLynxToD64.Caption", " Extract Lynx archiv", " Lynx-Archiv entpacken"},
    {"TFormBatchDirectory.Caption", "Directorygrabber", "Directory-Sammler"},
    {"TFormTransferWahl.GroupBox1", " Target format ", " Zielformat "},
    {"TFormTransferWahl.GroupBox2", " Target format ", " Zielformat "},
    {"TFormTransferWahl.RadioButtonTrack135", "Track 1 - 35", "Spur 1 - 35"},
    {"TFormOnlineHilfe.Caption", " Online help", " Online-Hilfe"},
    {"TFormSaveAs.Caption", " Save as", " Speichern unter"},
    {"TFormCMDAusgabe.Caption", " CMD Output", " CMD-Ausgabe"},
    {"TFormueber.Caption", "About...", "Über..."},
    {"TFormueber.Frontend", "Diskferry is a frontend tool for:", "Diskferry ist eine Oberfläche für:"},
    {"TFormueber.MoreInformation", "For more information about this tools see help [F1]",
     "Mehr über diese Programme steht in der Hilfe [F1]"},
    {"TFormNibtoolsOptionen.Caption", " nibtools settings", " nibtools-Einstellungen"},
    {"TFormNibtoolsOptionen.StaticText1", "Starting Track", "Erste Spur"},
    {"TFormNibtoolsOptionen.StaticText2", "Ending Track", "Letzte Spur"},
    {"TFormNibtoolsOptionen.StaticText3", "Track skew (ms)", "Spurversatz (ms)"},
    {"TFormNibtoolsOptionen.StaticText5", "Read retries", "Leseversuche"},
    {"TFormNibtoolsOptionen.StaticText7", "Match track gap by:", "Spurlücke anpassen:"},
    {"TFormNibtoolsOptionen.StaticText8", "bytes", "Bytes"},
    {"TFormNibtoolsOptionen.StaticText4", "Align all tracks to: ", "Alle Spuren ausrichten an: "},
    {"TFormNibtoolsOptionen.StaticText6", "Custom protection handlers", "Kopierschutz-Behandlung"},
    {"TFormNibtoolsOptionen.CheckBoxTrackAlignment", "Track to track alignment", "Spuren zueinander ausrichten"},
    {"TFormNibtoolsOptionen.CheckBoxInteractiveMode", "Interactive mode", "Interaktiver Modus"},
    {"TFormNibtoolsOptionen.CheckBoxDefaultDensities", "Force default densities", "Standard-Dichte erzwingen"},
    {"TFormNibtoolsOptionen.CheckBoxEnableTrackMatching", "Enable track matching", "Spurabgleich einschalten"},
    {"TFormNibtoolsOptionen.CheckBoxReadingKiller", "Disable reading 'killer' tracks",
     "'Killer'-Spuren nicht lesen"},
    {"TFormNibtoolsOptionen.CheckBoxHalfTracks", "Use halftracks", "Halbspuren lesen"},
    {"TFormNibtoolsOptionen.CheckBoxLimitToTrack40", "Limit functions to 40 tracks", "Nur bis Spur 40 arbeiten"},
    {"TFormNibtoolsOptionen.CheckBoxDisableBadGCR", "Disable bad GCR detection",
     "Keine Erkennung fehlerhafter GCR-Daten"},
    {"TFormNibtoolsOptionen.CheckBoxNoCapacityAdjustments", "Disable automatic capacity adjustments",
     "Keine automatische Kapazitätsanpassung"},
    {"TFormNibtoolsOptionen.CheckBoxReduceSyncs", "Disable 'reduce syncs' option",
     "Option 'reduce syncs' ausschalten"},
    {"TFormNibtoolsOptionen.CheckBoxReduceGaps", "Enable 'reduce gaps' option", "Option 'reduce gaps' einschalten"},
    {"TFormNibtoolsOptionen.CheckBoxReduceBadGCR", "Enable 'reduce bad GCR' option",
     "Option 'reduce bad GCR' einschalten"},
    {"TFormNibtoolsOptionen.CheckBoxUnformatDisk", "Unformat disk - writes all $00 bytes (bad GCR) ",
     "Disk entformatieren - nur $00-Bytes (bad GCR) "},
    {"TFormNibtoolsOptionen.ComboBox1",
     "- default setting -\nthe longest run of unformatted data\nthe longest gap between sectors\nsector 0\n"
     "the longest sync mark\nthe longest run of any one byte",
     "- Voreinstellung -\ndie längste Folge unformatierter Daten\ndie längste Lücke zwischen Sektoren\nSektor 0\n"
     "die längste Sync-Markierung\ndie längste Folge ein und desselben Bytes"},
    {"TFormNibtoolsOptionen.ComboBox2",
     "- default setting -\nV-MAX disks / remaster track 20 properly\n"
     "GMA/Securispeed disks / remaster track 38 properly\nRapidlok disks / remaster them properly\nnewer Vorpal disks",
     "- Voreinstellung -\nV-MAX-Disks / Spur 20 richtig nachbilden\nGMA/Securispeed-Disks / Spur 38 richtig nachbilden\n"
     "Rapidlok-Disks / richtig nachbilden\nneuere Vorpal-Disks"},
    {"TFormNibtoolsOptionen.CheckBoxAdvanced", "Enable advanced user settings", "Erweiterte Einstellungen freigeben"},

    // ---- The disk map ----
    {"TForm1.Diskmap1", "Disk map", "Blockkarte"},
    {"TForm1.DiskmapLinks1", "Left image...", "Linkes Image..."},
    {"TForm1.DiskmapRechts1", "Right image...", "Rechtes Image..."},
    {"TForm1.msg.NoImageForMap", "There is no disk image in this window.", "In diesem Fenster ist kein Disk-Image."},
    {"TForm1.msg.MapNotRead", "Could not read the disk map of the image.", "Die Blockkarte des Images konnte nicht gelesen werden."},
    {"TFormDiskMap.Button1", "Close", "Schließen"},
    {"TFormDiskMap.msg.Caption", " Disk map %1", " Blockkarte %1"},
    {"TFormDiskMap.msg.Image", "%1: %2, %3 tracks, %4 blocks", "%1: %2, %3 Spuren, %4 Blöcke"},
    {"TFormDiskMap.msg.Damage", "Damage: %1", "Schaden: %1"},
    {"TFormDiskMap.msg.LegendLine", "%1: %2", "%1: %2"},
    {"TFormDiskMap.msg.FileLine", "\"%1\" %2: %3 blocks", "\"%1\" %2: %3 Blöcke"},
    {"TFormDiskMap.msg.Block", "Track %1, sector %2: %3", "Spur %1, Sektor %2: %3"},
    {"TFormDiskMap.msg.Owner", "\"%1\", block %2 of %3", "\"%1\", Block %2 von %3"},
    {"TFormDiskMap.msg.AndOwner", " and %1", " und %1"},
    {"TFormDiskMap.msg.DirectoryOwner", "the directory", "das Directory"},
    {"TFormDiskMap.msg.KindFree", "Free", "Frei"},
    {"TFormDiskMap.msg.KindDos", "BAM and directory", "BAM und Directory"},
    {"TFormDiskMap.msg.KindFile", "Files", "Dateien"},
    {"TFormDiskMap.msg.KindLost", "Used in the BAM, in no file", "In der BAM belegt, in keiner Datei"},
    {"TFormDiskMap.msg.KindUnallocated", "In a file, free in the BAM", "In einer Datei, in der BAM frei"},
    {"TFormDiskMap.msg.KindShared", "In two chains", "In zwei Ketten"},
    {"TFormDiskMap.msg.KindReadError", "Read error", "Lesefehler"},
    {"TFormDiskMap.msg.KindNoData", "No data on the track (G64)", "Keine Daten auf der Spur (G64)"},

    {"TFormHilfe.Button1", "Close", "Schließen"},
    {"TFormHilfe.msg.DocumentNotOpened", "The document\n\r%1\n\rcould not be opened.",
     "Das Dokument\n\r%1\n\rkonnte nicht geöffnet werden."},
    {"TFormHilfe.msg.DocumentMissing", "The document\n\r%1\n\ris missing.", "Das Dokument\n\r%1\n\rfehlt."},
    {"TFormHilfe.msg.NoViewer",
     "The document\n\r%1\n\rcould not be opened: no program to show %2 files is set up on this computer.",
     "Das Dokument\n\r%1\n\rkonnte nicht geöffnet werden: auf diesem Rechner ist kein Programm für %2-Dateien "
     "eingerichtet."},
};

const std::unordered_map<std::string_view, const TextRow*>& index()
{
    static const auto table = [] {
        std::unordered_map<std::string_view, const TextRow*> map;
        for (const TextRow& row : kTexts) {
            const bool added = map.emplace(row.id, &row).second;
            if (!added)
                qWarning("texts: id %s is listed twice", row.id);
        }
        return map;
    }();
    return table;
}

} // namespace

UiLanguage uiLanguage(const QString& language)
{
    if (language == QLatin1String("us"))
        return UiLanguage::English;
    if (language == QLatin1String("de"))
        return UiLanguage::German;
    return UiLanguage::Neither;
}

std::optional<QString> pick(const QString& language, const char* english, const char* german)
{
    switch (uiLanguage(language)) {
    case UiLanguage::English: return QString::fromUtf8(english);
    case UiLanguage::German: return QString::fromUtf8(german);
    case UiLanguage::Neither: break;
    }
    return std::nullopt;
}

const TextRow* findText(std::string_view id)
{
    const auto& map = index();
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

std::optional<QString> text(const QString& language, std::string_view id)
{
    const TextRow* row = findText(id);
    if (!row) {
        const std::string name(id);
        qWarning("texts: no text with id %s", name.c_str());
        return QString::fromUtf8(id.data(), qsizetype(id.size()));
    }
    return pick(language, row->english, row->german);
}

QString textOrEmpty(const QString& language, std::string_view id)
{
    return text(language, id).value_or(QString());
}

std::span<const TextRow> textTable()
{
    return kTexts;
}

} // namespace df
