#pragma once
// Save and Save As of the left image: the working copy "temp.d64" is written
// to an image file. No window is needed: the caller asks with the save
// dialog, reports the outcome and updates the pane and the state from it.

#include "model/bilingual.h"
#include "operations/image/imagesave.h"

#include <QString>
#include <optional>

namespace df::imagesave {

// What the save dialog offers for the left path line: the type named by its
// last three characters (only the seven lower-case types count; otherwise
// the type and filter in use stay), and the extension added to a name typed
// without one.
struct SaveAsDialog {
    QString imageType;
    QString filter;
    QString defaultSuffix;
};
SaveAsDialog saveAsDialog(const QString& pathLine, const QString& imageType, const QString& filterInUse);

// The chosen name with the extension added when it has none.
QString withExtension(const QString& path, const QString& extension);

struct Request {
    QString toolsFolder;
    QString target;     // the image file to write
    QString language;   // of the failure message
    // The target is the file the image was loaded from (a plain Save): an
    // image the user keeps in the tools folder may be saved back there.
    bool loadedFrom = false;
};

struct Outcome {
    ImageWriteResult result = ImageWriteResult::WorkingCopyMissing;
    QString message;   // what to tell the user (caption "Error!"); empty once saved
    bool saved() const { return result == ImageWriteResult::Written; }
};

// The refusal of a target in the tools folder (with the folder for %1); Save
// as LNX refuses such a target too.
extern const Bilingual kNotInToolsFolder;

// Writes the working copy to the target (never into the tools folder, but
// for the file a loaded image came from, and never onto a working copy), beside
// first: the old image file stays as it was whenever the save fails. The
// current folder is restored.
Outcome saveWorkingCopy(const Request& request);

}   // namespace df::imagesave
