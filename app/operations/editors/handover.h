#pragma once
// Handing a file of the left image or of the floppy to the user's hex or
// text editor, and the whole left image to the image editor, and taking back
// what they changed. The handed file is a copy in a folder of its own below
// the tools folder; the editor runs as a process of its own (its path one
// argument, blanks and all) and the job waits until it ends. A change is
// written beside the old file and checked before it replaces it, so an editor
// that fails or saves nothing loses nothing. No widgets: the handler asks its
// questions and shows its overlay through the request's hooks.

#include "runner/scriptrunner.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace df::handover {

enum class Source { Image, Floppy };

struct EditorRequest {
    Source source = Source::Image;
    QString toolsFolder;
    QString cbmName;                            // as the pane lists it
    QString typeLetter = QStringLiteral("p");   // the type ("p", "s"): the handed name's extension, the image's write-back type
    QStringList paneLines;                      // floppy: every line of the pane
    QString editorPath;
    QString transferMode;   // floppy
    QString driveNumber;    // floppy
    QString language;       // "us" or "de", for a refused name
    ConsoleOptions console;
    // Waits for the script that fetches the file (false) or writes it back
    // (true); the handler shows its overlay here. Default: the marker.
    std::function<WaitResult(bool writeBack)> waitForScript;
    // The editor ended at once and left the file as it was: it may have
    // handed the file to a window that is still open. True when the user
    // says the editing there is done (the file is looked at again).
    std::function<bool()> confirmEditingDone;
};

enum class Result {
    Unchanged,         // the editor changed nothing; nothing was written back
    TakenBack,         // the changed file replaced the old one
    Refused,           // floppy: the name cannot go into a drive command (`reason` says why)
    FetchFailed,       // the file could not be read (`reason`: the drive's words, if any)
    NotStarted,        // the editor could not be started
    EditorFailed,      // the editor ended with an error (`reason`); nothing taken back
    Emptied,           // the editor left no data in the file; nothing taken back
    WriteBackFailed,   // the change could not be written; the old file is as it was
    PartlyWritten,     // floppy: the change is on the disk as `standInName`, the old file stayed
    Aborted,           // the user broke a floppy transfer off
    TimedOut,          // a script did not end within its bound
};

struct EditorOutcome {
    Result result = Result::Unchanged;
    QString reason;
    QString standInName;
};

// Runs the hand-over. The current folder comes back and no working file of
// it stays behind (but what an abort left on the disk).
EditorOutcome handToEditor(const EditorRequest& request);

// --- The whole image to the image editor

struct ImageEditorRequest {
    QString toolsFolder;
    QString programPath;
    QString imageType;   // "d64", "d71", "d80", "d81", "d82"; any other is not handed over
    std::function<bool()> confirmEditingDone;
};

enum class ImageResult { Unchanged, TakenBack, NotHanded, NotStarted, EditorFailed, NotPlaced };

struct ImageEditorOutcome {
    ImageResult result = ImageResult::Unchanged;
    QString reason;
};

// The working copy "temp.d64" goes to the editor as "handover/temp.<type>";
// a changed copy then replaces the working copy.
ImageEditorOutcome handImageToEditor(const ImageEditorRequest& request);

// --- Running an editor

struct EditorRun {
    enum class End { Closed, NotStarted, Failed } end = End::Closed;
    QString reason;        // Failed: how it ended
    bool atOnce = false;   // it ended within quickReturnMs()
};
// Starts the program in its blocking form with `file` and waits, window
// messages processed, until it ends.
EditorRun runEditor(const QString& programPath, const QString& file, const QString& folder);

// How soon an editor must end to count as having returned at once.
int quickReturnMs();
void setQuickReturnMs(int ms);

}   // namespace df::handover
