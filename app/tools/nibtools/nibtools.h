#pragma once
// The nibtools command lines. An option string (niboptions.h) starts with a
// blank and goes right after the program name.

#include <QString>

namespace df::nibtools {

// Program names, for the process list.
inline const QString kNibread = QStringLiteral("nibread.exe");
inline const QString kNibwrite = QStringLiteral("nibwrite.exe");
// The caption of the window that shows a read's log.
inline const QString kReadLogCaption = QStringLiteral("nibread.log");

// The Linux nibread keeps a log of its own beside the NIB file, named after
// it ("temp.nib" gives "temp.log"), where the script's redirection of its
// output would meet it. For that build the NIB file gets a name whose log is
// a file of its own; both are working files to delete before and after a read
// (nibread would ask before overwriting the NIB file).
inline const QString kOwnNibFile = QStringLiteral("nibread.nib");
inline const QString kOwnNibLog = QStringLiteral("nibread.log");
// The NIB file the tools in use read and write for `nibFile`.
QString nibFileInUse(const QString& nibFile);

// "nibread<options> <nib file>": reads the whole disk into a NIB file.
QString nibread(const QString& nibOptions, const QString& nibFile);
// "nibconv <nib file> <image>": converts it to a G64 or D64 image.
QString nibconv(const QString& nibFile, const QString& image);

}   // namespace df::nibtools
