#include "model/diskmap.h"

#include "model/cbmnames.h"

#include <algorithm>

namespace df {

int DiskMap::widestTrack() const
{
    std::size_t widest = 0;
    for (const auto& t : tracks)
        widest = std::max(widest, t.size());
    return static_cast<int>(widest);
}

int DiskMap::totalBlocks() const
{
    int n = 0;
    for (const auto& t : tracks)
        n += static_cast<int>(t.size());
    return n;
}

const MapBlock* DiskMap::block(int track, int sector) const
{
    if (track < 1 || track > trackCount() || sector < 0)
        return nullptr;
    const auto& row = tracks[static_cast<std::size_t>(track - 1)];
    return sector < static_cast<int>(row.size()) ? &row[static_cast<std::size_t>(sector)] : nullptr;
}

int DiskMap::count(BlockKind kind) const
{
    int n = 0;
    for (const auto& t : tracks)
        n += static_cast<int>(std::count_if(t.begin(), t.end(), [&](const MapBlock& b) { return b.kind == kind; }));
    return n;
}

int DiskMap::blocksOf(int file) const
{
    int n = 0;
    for (const auto& t : tracks)
        for (const auto& b : t)
            n += b.owner.file == file || b.other.file == file;
    return n;
}

namespace {

bool lineNames(const QString& line, const MapFile& file)
{
    const QString shown = names::lineName(line);
    return shown == file.name || (shown.size() >= names::MaxNameLength && file.name.startsWith(shown));
}

} // namespace

int fileOfListLine(const DiskMap& map, const QStringList& listLines, int row)
{
    if (row < 0 || row >= listLines.size())
        return kNoOwner;
    const QString& line = listLines[row];
    if (row < static_cast<int>(map.files.size()) && lineNames(line, map.files[static_cast<std::size_t>(row)]))
        return row;
    for (std::size_t f = 0; f < map.files.size(); ++f)
        if (lineNames(line, map.files[f]))
            return static_cast<int>(f);
    return kNoOwner;
}

int listLineOfFile(const DiskMap& map, const QStringList& listLines, int file)
{
    if (file < 0 || file >= static_cast<int>(map.files.size()))
        return -1;
    const MapFile& f = map.files[static_cast<std::size_t>(file)];
    if (file < listLines.size() && lineNames(listLines[file], f))
        return file;
    for (int row = 0; row < listLines.size(); ++row)
        if (lineNames(listLines[row], f))
            return row;
    return -1;
}

} // namespace df
