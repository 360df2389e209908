#include "operations/drive/trackuse.h"

#include <set>
#include <utility>

namespace df::trackuse {
namespace {

constexpr int kSectorBytes = 256;
constexpr int kFortyTrackSectors = 768;
constexpr qint64 kFortyTrackBytes = qint64(kFortyTrackSectors) * kSectorBytes;
constexpr qint64 kFortyTrackWithErrorsBytes = kFortyTrackBytes + kFortyTrackSectors;
constexpr int kDirectoryTrack = 18;
constexpr int kEntryBytes = 32;
constexpr int kRelativeType = 4;

int sectorsOf(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

using Block = std::pair<int, int>;   // track, sector

class FortyTracks {
public:
    explicit FortyTracks(const QByteArray& bytes) : bytes_(bytes) {}

    bool valid(const Block& b) const
    {
        return b.first >= 1 && b.first <= kExtendedTracks && b.second >= 0 && b.second < sectorsOf(b.first);
    }
    // The 256 bytes of a valid block.
    const char* at(const Block& b) const
    {
        int index = b.second;
        for (int t = 1; t < b.first; ++t)
            index += sectorsOf(t);
        return bytes_.constData() + qint64(index) * kSectorBytes;
    }
    // The chain from `first`, each block once: a loop ends it.
    std::set<Block> chain(Block first) const
    {
        std::set<Block> blocks;
        while (valid(first) && blocks.insert(first).second) {
            const auto* data = reinterpret_cast<const unsigned char*>(at(first));
            first = {data[0], data[1]};
        }
        return blocks;
    }

private:
    const QByteArray& bytes_;
};

// The name as the image tool lists it: unshifted letters small, shifted ones
// capital, other printable bytes as they are, the rest as {xx}.
QString listedName(const unsigned char* name)
{
    int length = 16;
    while (length > 0 && name[length - 1] == 0xa0)
        --length;
    QString text;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = name[i];
        if (c >= 0x41 && c <= 0x5a)
            text += QChar(c + 0x20);
        else if ((c >= 0xc1 && c <= 0xda) || (c >= 0x61 && c <= 0x7a))
            text += QChar((c & 0x1f) + 0x40);
        else if ((c >= 0x20 && c <= 0x40) || (c >= 0x5b && c <= 0x5f))
            text += QChar(c);
        else
            text += QStringLiteral("{%1}").arg(c, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// An unused block: never written, or as the drive's format leaves it.
bool holdsNoData(const char* block)
{
    bool zero = true;
    bool formatted = static_cast<unsigned char>(block[0]) == 0x4b;
    for (int i = 0; i < kSectorBytes; ++i) {
        zero = zero && block[i] == 0;
        formatted = formatted && (i == 0 || block[i] == 0x01);
    }
    return zero || formatted;
}

}   // namespace

int d64Tracks(qint64 imageBytes)
{
    return imageBytes == kFortyTrackBytes || imageBytes == kFortyTrackWithErrorsBytes ? kExtendedTracks
                                                                                       : kStandardTracks;
}

BeyondStandard beyondTrack35(const QByteArray& image)
{
    BeyondStandard found;
    if (d64Tracks(image.size()) != kExtendedTracks)
        return found;
    const FortyTracks disk(image);

    std::set<Block> fileBlocks;
    for (const Block& dir : disk.chain({kDirectoryTrack, 1})) {
        const auto* sector = reinterpret_cast<const unsigned char*>(disk.at(dir));
        for (int e = 0; e < kSectorBytes / kEntryBytes; ++e) {
            const unsigned char* entry = sector + e * kEntryBytes;
            if (entry[2] == 0)
                continue;   // a free or scratched entry: not listed
            std::set<Block> blocks = disk.chain({entry[3], entry[4]});
            // A relative file's side sectors, a GEOS file's info block.
            if ((entry[2] & 0x07) == kRelativeType || entry[24] != 0) {
                const std::set<Block> more = disk.chain({entry[21], entry[22]});
                blocks.insert(more.begin(), more.end());
            }
            bool beyond = false;
            for (const Block& b : blocks)
                beyond = beyond || b.first > kStandardTracks;
            if (beyond)
                found.files << listedName(entry + 5);
            fileBlocks.insert(blocks.begin(), blocks.end());
        }
    }
    for (int track = kStandardTracks + 1; track <= kExtendedTracks; ++track)
        for (int sector = 0; sector < sectorsOf(track); ++sector)
            if (!fileBlocks.count({track, sector}) && !holdsNoData(disk.at({track, sector})))
                ++found.otherBlocks;
    return found;
}

}   // namespace df::trackuse
