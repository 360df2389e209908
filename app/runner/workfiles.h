#pragma once
// Every file the program and its tools leave in the tools folder, by one name
// each. A tool's output file is deleted before the script that writes it runs,
// so an old one is never read as new.

#include <QString>

namespace df::workfiles {

// The working copies of the two panes' images.
inline const QString kLeftImage = QStringLiteral("temp.d64");
inline const QString kRightImage = QStringLiteral("temp_re.d64");
// Where the previous left copy waits while a new image is created.
inline const QString kKeptLeftImage = QStringLiteral("temp_keep.d64");

// Listings: the drive's directory and detection ("DIR.TXT"), the image tool's
// listing and information ("Dir.txt"; the tools folder ignores letter case, so
// these are one file to the tools but keep their spellings here).
inline const QString kDriveListing = QStringLiteral("DIR.TXT");
inline const QString kImageListing = QStringLiteral("Dir.txt");
// The image tool's block map of a pane's image.
inline const QString kBlockMapListing = QStringLiteral("map.txt");

// What the tools print: the drive status, the image tool's complaints, the
// output of the configuration check and of copies.
inline const QString kDriveStatus = QStringLiteral("status.tmp");
inline const QString kToolErrors = QStringLiteral("error.tmp");
inline const QString kToolOutput = QStringLiteral("aus.txt");

// Lynx archives: the archiver's new image ("lynx.d64", ".d71" or ".d81"),
// the packed archive, and the D64 conversion a G64 image is packed from (the
// working copy keeps its G64 bytes).
inline const QString kLynxImageBase = QStringLiteral("lynx");
inline const QString kPackedArchive = QStringLiteral("temp.lnx");
inline const QString kPackG64 = QStringLiteral("lynxpack.g64");
inline const QString kPackD64 = QStringLiteral("lynxpack.d64");
// The image the PC floppy utility reads a disk into or writes to a disk; a
// read it could not finish leaves "temp.d81.XXXXXX" beside it.
inline const QString kPcFloppyImage = QStringLiteral("temp.d81");
// The BASIC editor's program text and the PRG converted from or into it.
inline const QString kBasicText = QStringLiteral("temp.txt");
inline const QString kBasicProgram = QStringLiteral("temp.prg");

// Left behind by an emulator hand-over.
inline const QString kHandOverProgram = QStringLiteral("vice.prg");

} // namespace df::workfiles
