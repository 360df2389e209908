// Start and stop of the main window: creation, first show, Exit and closing.
#include "core/tform1.h"

#include "core/bilingual.h"
#include "core/cbmfont.h"
#include "core/flagstrings.h"
#include "core/forms.h"
#include "core/prompts.h"
#include "core/colourtext.h"
#include "core/settingsfile.h"
#include "core/settingsstate.h"
#include "core/tformeinstellungen.h"
#include "core/scriptrunner.h"

#include <QDir>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QFile>

using namespace df;

namespace {

const Bilingual kSaveChangesQuestion{QStringLiteral("Save changes to%1?"),
                                     QStringLiteral("Änderungen am Image%1übernehmen?")};

const QString kCaptionSuffix64 = QStringLiteral("                    - 64Bit System + 64Bit CPU only -");
const QString kCaptionSuffix32 =
    QStringLiteral("                    - 32Bit System (regardless of CPU type) only -");

} // namespace

void TForm1::FormCreate()
{
    ProgramFolder = QDir::currentPath();
    SavedFolder = ProgramFolder;
    ToolsFolder = ProgramFolder + QStringLiteral("/bin");
    QDir::setCurrent(ToolsFolder);

    QFile::remove(QStringLiteral("flag.tmp"));
    registerCbmFont(ToolsFolder + '/' + kCbmFontFile);

    // Packaging markers: only their presence counts, both may be there.
    QString caption = windowTitle();
    if (QFile::exists(QStringLiteral("64bit")))
        caption += kCaptionSuffix64;
    if (QFile::exists(QStringLiteral("32bit")))
        caption += kCaptionSuffix32;
    setWindowTitle(caption);

    // A missing or short settings file is reported and start-up goes on with
    // the first-run values in place of what is missing.
    takeStoredSettings(*this, loadSettingsAtStart(ToolsFolder + '/' + kSettingsFileName).values);
    item(Language == QLatin1String("us") ? QStringLiteral("English1") : QStringLiteral("Deutsch1"))->setChecked(true);

    DriveDetection = QStringLiteral("auto");
    applyColours();
    ScriptPath = ProgramFolder + QStringLiteral("/bin/doit.bat");
    LoadGivenImage = kNein;
    ImageModified = kNein;
    LoadIntoRight = kNein;
    RightHoldsImage = kNein;
    EmulatorMachine = QStringLiteral("64");

    QDir::setCurrent(SavedFolder);
    Busy = 0;
}

void TForm1::FormShow()
{
    if (OpenCbmConfigError == 1)
        CBM4WinAusClick();
    applyColours();
}

void TForm1::applyColours()
{
    const QColor fore = colourFromText(FontColour).value_or(QColor(0x80, 0x8b, 0xd2));
    const QColor back = colourFromText(BackColour).value_or(QColor(0x22, 0x3c, 0x99));
    const auto paint = [](QWidget* w, const QColor& text, const QColor& base) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        w->setPalette(p);
    };
    paint(ListBox1, fore, back);
    paint(ListBox2, fore, back);
    // Disk name and blocks free are shown in reverse video.
    for (QWidget* line : std::initializer_list<QWidget*>{DiskName, BlockFree, DiskName2, BlockFree2})
        paint(line, back, fore);
}

// The shared question about unsaved changes of the left image (Exit, closing).
// Yes saves. Returns the answer.
static PromptAnswer askSaveChanges(TForm1& form)
{
    const QString text = pick(form.Language, kSaveChangesQuestion).value_or(kSaveChangesQuestion.us);
    const PromptAnswer answer = showMessage(QStringLiteral("Diskferry"), text.arg(form.GroupBox1->title()),
                                            PromptIcon::Warning, PromptButtons::YesNoCancel, PromptAnswer::No);
    if (answer == PromptAnswer::Yes)
        form.Imagespeichern1Click();
    return answer;
}

void TForm1::Beenden2Click()
{
    if (Busy == 1) {
        if (RestartRequired == 1) {
            closeConfirmed_ = true;
            close();
        }
        return;
    }
    if (isJa(ImageModified)) {
        const PromptAnswer answer = askSaveChanges(*this);
        if (answer == PromptAnswer::Cancel)
            return;
        // After No closing does not ask again; after Yes only if still unsaved.
        closeConfirmed_ = answer == PromptAnswer::No;
    }
    close();
}

bool TForm1::FormClose()
{
    if (FormEinstellungen)
        FormEinstellungen->Button1Click();   // writes the settings file

    if (!closeConfirmed_ && isJa(ImageModified)) {
        if (askSaveChanges(*this) == PromptAnswer::Cancel)
            return false;
    }
    closeConfirmed_ = false;

    // The working copies and leftovers of the tools folder go with the program.
    SavedFolder = QDir::currentPath();
    QDir::setCurrent(ToolsFolder);
    for (const char* name : {"temp.d64", "temp_re.d64", "vice.prg", "status.tmp"})
        deleteRetrying(QString::fromLatin1(name), 25);
    QDir::setCurrent(SavedFolder);
    return true;
}

void TForm1::CBM4WinAusClick()
{
    static const char* const kFloppyCommands[] = {
        "cbmDIR", "ImportPRGCBM", "ImportT64CBM", "ImportROMCBM", "ImportBINCBM", "CBMFormat",
        "SpeedButtonReset", "LadeDirector1", "Formatieren1", "ImportierePRG2", "ImportiereT642",
        "ImportiereROM1", "ImportiereBIN2", "DirectoryinTexteditorffnen3", "AutomUpdateaus2",
        "SpeichernalsPRGunter1", "ExtrahierealsBINunter1", "ExtrahiereinT64unter1", "Umbenennen2",
        "Lschen2", "SendePRGanHexEditor2", "DirectoryinTexteditorffnen2"};
    for (const char* name : kFloppyCommands)
        setCommandEnabled(QString::fromLatin1(name), false);
}

void TForm1::ButtonEinstellungenClick()
{
    if (FormEinstellungen)
        FormEinstellungen->exec();
}
