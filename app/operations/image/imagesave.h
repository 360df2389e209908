#pragma once
// Writing the left working copy back to an image file, and the save dialog's
// choices that follow from the image type.

#include <QString>
#include <optional>

namespace df {

// The seven image types the save dialog offers, lower case.
bool isSaveableImageType(const QString& type);

// The type named by the last three characters of the left path line (for
// example "New Image d71" or ".../game.d81"), letter case significant: only
// the lower-case spellings count.
std::optional<QString> imageTypeOfPathLine(const QString& pathLine);

// The dialog filter for one type: the pattern pair "*.d71|*.d71".
QString saveDialogFilter(const QString& type);

// The extension the save dialog adds to a name typed without one: the image's
// own type (any letter case) when it is one of the seven, else "d64".
QString defaultSaveExtension(const QString& imageType);

enum class ImageWriteResult {
    Written,
    WorkingCopyMissing,   // nothing to save: the target was not touched
    TargetNotWritable,    // the target folder or file refused the new copy
    InToolsFolder,        // refused: the target lies among the working files
};

// True when `target` lies in the tools folder, or is a link that leads there:
// a file saved there is overwritten by the next operation that uses that
// name (temp.d64 by the next read), or overwrites a working file or a tool.
bool isInToolsFolder(const QString& target, const QString& toolsFolder);

// Where a save dialog for the left image opens: beside the image file, else
// (a new image, a folder that is gone, the tools folder) in the home folder.
QString saveDialogFolder(const QString& imagePath, const QString& toolsFolder);

// Writes `workingCopy` to `target`. The new copy is written completely beside
// the target and only then takes its place, so the old image file survives
// any failure unchanged. A read-only target file is replaced (and afterwards
// writable, as a saved image always was). Steps that fail are retried a few
// times, 10 ms apart, for files another program holds open for a moment.
ImageWriteResult writeImageFile(const QString& workingCopy, const QString& target);

} // namespace df
