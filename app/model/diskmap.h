#pragma once
// The block map of a pane's image, as the image tool reports it: what every
// block is and whose it is. A value: made once per listing, only drawn.

#include <QString>
#include <QStringList>

#include <vector>

namespace df {

enum class BlockKind : unsigned char {
    Free,          // free in the BAM, in no chain
    Dos,           // header, BAM, directory
    File,          // in one file's chain
    Lost,          // used in the BAM but in no chain
    Unallocated,   // in a chain but free in the BAM
    Shared,        // in two chains
    ReadError,     // marked unreadable by the image's error bytes
    NoData,        // a G64 track without sectors
};
inline constexpr int kBlockKinds = 8;

inline constexpr int kNoOwner = -1;
inline constexpr int kDirectoryOwner = -2;

struct BlockOwner {
    int file = kNoOwner;   // index into DiskMap::files, or kNoOwner / kDirectoryOwner
    int position = 0;      // 1 for a chain's first block
    friend bool operator==(const BlockOwner&, const BlockOwner&) = default;
};

struct MapBlock {
    BlockKind kind = BlockKind::Free;
    BlockOwner owner;
    BlockOwner other;   // a shared block's second chain
};

struct MapFile {
    QString name;      // listed spelling
    QString type;      // "prg", ...
    int listedBlocks = 0;
    int chainBlocks = 0;
};

struct DiskMap {
    QString format;      // "d64", "d71", "d81", "d80", "d82"
    QString container;   // "g64", "x64", or empty for a plain image
    std::vector<std::vector<MapBlock>> tracks;   // [track - 1][sector]
    std::vector<MapFile> files;                  // directory order, as the pane lists them
    QString damage;                              // the tool's first finding, empty when none

    int trackCount() const { return static_cast<int>(tracks.size()); }
    int widestTrack() const;
    int totalBlocks() const;
    // Null outside the disk.
    const MapBlock* block(int track, int sector) const;
    int count(BlockKind kind) const;
    // Blocks whose first or second owner is `file`.
    int blocksOf(int file) const;
};

// The pane shows the files in directory order; a line that was changed by
// hand may stand elsewhere, so the name decides. A list line holds the first
// 16 characters of a name's spelling.
// The file of list line `row`, or kNoOwner.
int fileOfListLine(const DiskMap& map, const QStringList& listLines, int row);
// The list line of `file`, or -1.
int listLineOfFile(const DiskMap& map, const QStringList& listLines, int file);

} // namespace df
