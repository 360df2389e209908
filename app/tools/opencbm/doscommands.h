#pragma once
// The drive's own DOS commands for scratch and rename, the names in them,
// and the status the drive answers them with. A pane lists a floppy name in
// the listing convention (a-z for $41-$5A, A-Z for the shifted letters,
// {xx} for any other byte); a scratch or rename command must carry the very
// bytes of that name, and only names the DOS reads as one literal name may
// go into a command at all.

#include <QString>
#include <QStringList>
#include <optional>

namespace df::opencbm {

enum class DosNameFault {
    None,
    Empty,
    Pattern,      // "*" or "?": the DOS would match other files too
    Separator,    // "," ":" "=": the DOS would read a second name or command
    Quote,        // '"' ends the name inside the command
    Unsendable,   // a byte no script line can carry (control codes), or no listed spelling
    Ambiguous,    // another entry lists the same way: the command could reach it instead
};

// The bytes of a listed name, each as the script character that carries it
// (Latin-1: the byte's own code); nothing when the text is no listed name.
std::optional<QByteArray> dosBytes(const QString& listedName);

// Why `listedName` cannot be named in a DOS command; None when it can.
// `paneLines` are the floppy pane's list lines (for the ambiguity check;
// empty for a new name).
DosNameFault checkDosName(const QString& listedName, const QStringList& paneLines = {});

// The message for a refused name, by interface language.
QString dosNameMessage(DosNameFault fault, const QString& name, const QString& language);

// "cbmctrl command <n> S0:"<NAME>"": scratches the one file of that name.
// The name must have passed checkDosName. For the Linux cbmctrl, which sends
// its argument's bytes unchanged, "cbmctrl command -e <n> "S0:<NAME>"" with
// the bytes from $80 on (and "%") as %XX escapes.
QString scratch(const QString& driveNumber, const QString& listedName);
// "cbmctrl command <n> R0:"<NEW>"="<OLD>"".
QString rename(const QString& driveNumber, const QString& newListedName, const QString& oldListedName);

// Whether the drive carried a scratch or rename out, by the status line it
// left: a scratch that removed at least one file ("01, FILES SCRATCHED,nn,00",
// nn not 00), a rename "00, OK,00,00". Anything else (write protection, no
// disk, name exists or not found) is a failure whose line the user sees.
bool scratchSucceeded(const QString& statusLine);
bool renameSucceeded(const QString& statusLine);

} // namespace df::opencbm
