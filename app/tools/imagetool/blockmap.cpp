/*
 * Builds the image tool's "-map" command and parses its output into a DiskMap. The parser finds
 * the first "map <format> <tracks> <container>" line. After it must come consecutively numbered
 * "file" lines, exactly one "track" line per track with one token per sector, an optional "damage"
 * line and a closing "end". Any line out of this order or shape makes the whole result empty.
 * Block owners are checked against the number of file lines read.
 */
#include "tools/imagetool/blockmap.h"

#include "tools/imagetool/imagetool.h"

#include <array>

namespace df::imagetool {

namespace {

struct KindLetter {
    QChar letter;
    BlockKind kind;
};
// A block token's first character is looked up here to give its kind; a character not in this
// table rejects the token.
constexpr std::array<KindLetter, kBlockKinds> kKindLetters{{
    {u'.', BlockKind::Free},
    {u'D', BlockKind::Dos},
    {u'F', BlockKind::File},
    {u'L', BlockKind::Lost},
    {u'U', BlockKind::Unallocated},
    {u'S', BlockKind::Shared},
    {u'E', BlockKind::ReadError},
    {u'G', BlockKind::NoData},
}};

// "D", or "<file>.<position>" with the file counted from 1.
std::optional<BlockOwner> ownerFrom(QStringView text, int files)
{
    // "D" is the directory, with position 0. Otherwise "3.2" with 5 files gives file index 2 and
    // position 2; a file of 0 or 6, or a position of 0, is refused.
    if (text == u"D")
        return BlockOwner{kDirectoryOwner, 0};
    const auto dot = text.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    bool fileOk = false, positionOk = false;
    const int file = text.left(dot).toInt(&fileOk);
    const int position = text.mid(dot + 1).toInt(&positionOk);
    if (!fileOk || !positionOk || file < 1 || file > files || position < 1)
        return std::nullopt;
    return BlockOwner{file - 1, position};
}

// For example, "S1.4/2.1" is a Shared block owned by file index 0 at position 4 and by file index
// 1 at position 1. A bare letter has no owner, and an unknown letter or a bad owner rejects the
// token.
std::optional<MapBlock> blockFrom(QStringView token, int files)
{
    if (token.isEmpty())
        return std::nullopt;
    MapBlock block;
    const auto letter = std::find_if(kKindLetters.begin(), kKindLetters.end(),
                                     [&](const KindLetter& k) { return k.letter == token.front(); });
    if (letter == kKindLetters.end())
        return std::nullopt;
    block.kind = letter->kind;
    const QStringView owners = token.mid(1);
    if (owners.isEmpty())
        return block;
    const auto slash = owners.indexOf(u'/');
    const auto first = ownerFrom(slash < 0 ? owners : owners.left(slash), files);
    if (!first)
        return std::nullopt;
    block.owner = *first;
    if (slash >= 0) {
        const auto second = ownerFrom(owners.mid(slash + 1), files);
        if (!second)
            return std::nullopt;
        block.other = *second;
    }
    return block;
}

// "file <n> <type> <listed> <chain> <name>": the name keeps its blanks.
std::optional<MapFile> fileFrom(const QString& line, int expectedNumber)
{
    // The fields are checked on single-blank splits, and the name is everything after the fifth
    // blank so its blanks survive; "file 2 prg 3 3 my game" names "my game".
    const QStringList head = line.split(u' ');
    if (head.size() < 6 || head[1].toInt() != expectedNumber)
        return std::nullopt;
    bool listedOk = false, chainOk = false;
    MapFile file;
    file.type = head[2];
    file.listedBlocks = head[3].toInt(&listedOk);
    file.chainBlocks = head[4].toInt(&chainOk);
    if (!listedOk || !chainOk)
        return std::nullopt;
    qsizetype at = 0;
    for (int field = 0; field < 5; ++field)
        at = line.indexOf(u' ', at) + 1;
    file.name = line.mid(at);
    return file;
}

} // namespace

QString blockMap(const QString& image) { return kProgram + QLatin1Char(' ') + image + QStringLiteral(" -map"); }

std::optional<DiskMap> parseBlockMap(const QStringList& toolOutput)
{
    auto line = std::find_if(toolOutput.begin(), toolOutput.end(),
                             [](const QString& l) { return l.startsWith(QLatin1String("map ")); });
    if (line == toolOutput.end())
        return std::nullopt;
    const QStringList head = line->split(u' ', Qt::SkipEmptyParts);
    bool tracksOk = false;
    // The head must have exactly four fields; a container of "-" means none.
    const int trackCount = head.size() == 4 ? head[2].toInt(&tracksOk) : 0;
    if (!tracksOk || trackCount < 1)
        return std::nullopt;
    DiskMap map;
    map.format = head[1];
    map.container = head[3] == u"-" ? QString() : head[3];

    // File lines must be numbered 1, 2, 3 and so on in order; a gap or a bad count fails the whole
    // map.
    for (++line; line != toolOutput.end() && line->startsWith(QLatin1String("file ")); ++line) {
        const auto file = fileFrom(*line, static_cast<int>(map.files.size()) + 1);
        if (!file)
            return std::nullopt;
        map.files.push_back(*file);
    }
    const int files = static_cast<int>(map.files.size());
    for (int track = 1; track <= trackCount; ++track, ++line) {
        if (line == toolOutput.end())
            return std::nullopt;
        const QStringList tokens = line->split(u' ', Qt::SkipEmptyParts);
        bool sectorsOk = false;
        const int sectors = tokens.size() >= 3 ? tokens[2].toInt(&sectorsOk) : -1;
        // Each track line must carry its own track number and exactly as many block tokens as its
        // sector count.
        if (tokens.value(0) != u"track" || tokens[1].toInt() != track || !sectorsOk || tokens.size() != 3 + sectors)
            return std::nullopt;
        std::vector<MapBlock> row;
        row.reserve(static_cast<std::size_t>(sectors));
        for (int s = 0; s < sectors; ++s) {
            const auto block = blockFrom(tokens[3 + s], files);
            if (!block)
                return std::nullopt;
            row.push_back(*block);
        }
        map.tracks.push_back(std::move(row));
    }
    // The damage line is optional, and its text after "damage " is kept as it stands.
    if (line != toolOutput.end() && line->startsWith(QLatin1String("damage "))) {
        map.damage = line->mid(7);
        ++line;
    }
    // Output that is cut short, or any line other than "end" at this point, rejects the map.
    if (line == toolOutput.end() || *line != u"end")
        return std::nullopt;
    return map;
}

} // namespace df::imagetool
