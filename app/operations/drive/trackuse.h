#pragma once
// What a 40-track D64 image keeps on its tracks 36 to 40, read from the image
// bytes: the write to the floppy names it before it writes tracks 1 - 35 only.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace df::trackuse {

inline constexpr int kStandardTracks = 35;
inline constexpr int kExtendedTracks = 40;

// The tracks of a D64 image of this size: 40 for the two sizes of a 40-track
// image (with and without error bytes), else 35.
int d64Tracks(qint64 imageBytes);

struct BeyondStandard {
    QStringList files;     // files with blocks there, spelt as the image tool lists them
    int otherBlocks = 0;   // blocks there that hold data but belong to no listed file
    bool empty() const { return files.isEmpty() && otherBlocks == 0; }
};

// What lies on tracks 36 to 40; nothing for an image that has no such tracks.
// A damaged directory or chain is read as far as it goes.
BeyondStandard beyondTrack35(const QByteArray& image);

}   // namespace df::trackuse
