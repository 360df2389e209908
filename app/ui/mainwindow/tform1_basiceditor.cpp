// The BASIC editor's two entries: a PRG of the left image handed over as
// program text, and a new, empty program.
#include "ui/mainwindow/tform1.h"

#include "model/bilingual.h"
#include "model/cbmnames.h"
#include "operations/editors/basicprogram.h"
#include "runner/operationframe.h"
#include "runner/scriptrunner.h"
#include "runner/workfiles.h"
#include "tools/petcat/petcat.h"
#include "ui/mainwindow/formset.h"
#include "ui/windows/tformbasiceditor.h"
#include "ui/windows/tformbasicwahl.h"

#include <QLineEdit>
#include <QListWidget>

using namespace df;

namespace {

// Read through readAnsiLines by this bare name; each line becomes one keyword for the editor's
// colouring.
const QString kTokenList = QStringLiteral("tokens.dat");
// Handed to deleteRetrying for each work file removed once the editor has closed.
constexpr int kCleanTick = 5;

const Bilingual kConvertError{QStringLiteral("Error while converting file!"),
                              QStringLiteral("Fehler beim Convertieren der Datei!")};
const Bilingual kTokenError{QStringLiteral("Error while loading token list!"),
                            QStringLiteral("Fehler beim Laden der Tokenliste!")};
const Bilingual kNoImage{QStringLiteral("No disk image loaded, would you like to create a new one?"),
                         QStringLiteral("Kein Disk-Image geladen, soll jetzt ein neues erzeugt werden?")};
const Bilingual kUnnamed{QStringLiteral("unnamed"), QStringLiteral("unbenannt")};
// Placeholders: %1 is the program name, %2 the count of trailing bytes and %3 their load address
// as four upper-case hex digits.
const Bilingual kBytesAfterEnd{
    QStringLiteral("%1 holds %2 bytes after the end of its BASIC program (machine code or data, loaded at $%3).\n\r"
                   "The editor shows only the BASIC lines. Save and RUN put these bytes back behind the program; "
                   "when the program gets longer or shorter, they load at another address."),
    QStringLiteral("%1 enthält nach dem Ende seines BASIC-Programms %2 Bytes (Maschinencode oder Daten, ab $%3).\n\r"
                   "Der Editor zeigt nur die BASIC-Zeilen. Speichern und RUN hängen diese Bytes wieder hinter das "
                   "Programm; wird es länger oder kürzer, liegen sie an einer anderen Adresse.")};

} // namespace

// tokens.dat into the work list and the editor's colouring; the editor opens
// without keywords when it cannot be read.
static void loadTokenList(TForm1& form)
{
    // On a read failure the work list is emptied rather than left with older lines, so the editor
    // gets an empty keyword list after the warning.
    const std::optional<QStringList> tokens = readAnsiLines(kTokenList);
    form.ListBox4 = tokens.value_or(QStringList());
    if (!tokens)
        showMessage(QStringLiteral("Diskferry"), inLanguage(form.Language, kTokenError), PromptIcon::Warning);
    FormBASICEditor->setKeywords(form.ListBox4);
}

void TForm1::SendePRGanBASICEditor1Click()
{
    if (Busy == 1)
        return;
    QListWidgetItem* line = ListBox1->currentItem();
    // Needs a highlighted line in the left list; a current item that is not selected does nothing.
    if (!line || !line->isSelected())
        return;
    FormBASICWahl->exec();
    // A cancelled version dialog leaves DialogCancelled at 1; it is reset here so the flag does
    // not carry over to the next dialog.
    if (DialogCancelled == 1) {
        DialogCancelled = 0;
        return;
    }
    OperationFrame frame(*this);
    SelectedName = names::lineName(line->text());
    const petcat::BasicVersion* version = FormBASICWahl->checkedVersion();
    editors::LoadRequest request;
    request.cbmName = SelectedName;
    // With no version checked the converter gets an empty switch.
    request.toTextSwitch = version ? QString::fromLatin1(version->toTextSwitch) : QString();
    request.console = {ConsoleShowMode, holdConsoleOpen()};
    const editors::LoadOutcome outcome = editors::loadFromImage(request);
    // Never left holding another program, which Save would write over this one.
    FormBASICEditor->setProgram({});
    FormBASICEditor->TrailingBytes.clear();
    FormBASICEditor->TrailingAddress = 0;
    // No lines means the conversion failed; the converter's own message, when it gave one, follows
    // the translated text.
    if (!outcome.lines) {
        QString message = inLanguage(Language, kConvertError);
        if (!outcome.converterMessage.isEmpty())
            message += QStringLiteral("\n\r") + outcome.converterMessage;
        showMessage(QStringLiteral("Diskferry"), message, PromptIcon::Warning);
        return;
    }
    // Example: a trailing address of 7178 is formatted as hex "1c0a", padded to four digits and
    // upper-cased to "1C0A".
    if (!outcome.trailingBytes.isEmpty()) {
        showMessage(QStringLiteral("Note!"),
                    inLanguage(Language, kBytesAfterEnd)
                        .arg(SelectedName, QString::number(outcome.trailingBytes.size()),
                             QStringLiteral("%1").arg(outcome.trailingAddress, 4, 16, QLatin1Char('0')).toUpper()),
                    PromptIcon::Information);
        // Kept on the editor so that Save and RUN can append these bytes behind the program.
        FormBASICEditor->TrailingBytes = outcome.trailingBytes;
        FormBASICEditor->TrailingAddress = outcome.trailingAddress;
    }
    FormBASICEditor->setProgram(*outcome.lines);
    loadTokenList(*this);
    // "nein" together with ProgramInImage true marks an existing program of the left image.
    NewBasicProgram = QStringLiteral("nein");
    FormBASICEditor->ProgramInImage = true;
    FormBASICEditor->setWindowTitle(SelectedName);
    FormBASICEditor->exec();
    // Clears the work files of the load only after the modal editor has closed, because it runs
    // while they still exist.
    for (const QString& file : {kFlagFile, kScriptName, workfiles::kBasicText})
        deleteRetrying(file, kCleanTick);
    DialogCancelled = 0;
}

void TForm1::NeuesBASICProgramm1Click()
{
    if (Busy == 1)
        return;
    // An empty blocks-free field is taken to mean that no image is loaded.
    if (BlockFree->text().isEmpty()) {
        if (showMessage(QStringLiteral("Diskferry!"), inLanguage(Language, kNoImage), PromptIcon::Warning,
                        PromptButtons::YesNo, PromptAnswer::Yes)
            != PromptAnswer::Yes)
            return;
        // When the new-image dialog ends without an image, the field is still empty and the check
        // below returns.
        NewD64Click();
        // Without an image there is nothing to save the program into.
        if (BlockFree->text().isEmpty())
            return;
    }
    OperationFrame frame(*this);
    SelectedName = inLanguage(Language, kUnnamed);
    // "ja" only while the editor is open; it is set back to "nein" after exec returns.
    NewBasicProgram = QStringLiteral("ja");
    FormBASICEditor->setProgram({});
    FormBASICEditor->TrailingBytes.clear();
    FormBASICEditor->TrailingAddress = 0;
    loadTokenList(*this);
    // false because the new program is not yet in the image.
    FormBASICEditor->ProgramInImage = false;
    FormBASICEditor->setWindowTitle(SelectedName);
    FormBASICEditor->exec();
    NewBasicProgram = QStringLiteral("nein");
    DialogCancelled = 0;
}
