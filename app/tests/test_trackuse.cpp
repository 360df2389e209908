// What a 40-track D64 keeps on tracks 36 to 40, read from hand-made images:
// files whose chains reach there, data outside any file, and nothing for
// images without such tracks or with empty ones.
#include "operations/drive/trackuse.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace df::trackuse;

int sectorsOf(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

int offsetOf(int track, int sector)
{
    int index = sector;
    for (int t = 1; t < track; ++t)
        index += sectorsOf(t);
    return index * 256;
}

// A blank 40-track image with a directory of `files`, each a chain of the
// blocks given (the last block ends the chain).
struct File {
    QByteArray name;   // PETSCII bytes
    std::vector<std::pair<int, int>> blocks;
    unsigned char type = 0x82;
};

QByteArray fortyTrackImage(const std::vector<File>& files, qint64 size = 196608)
{
    QByteArray image(size, '\0');
    const int dir = offsetOf(18, 1);
    image[dir + 1] = char(0xff);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const File& f = files[i];
        const int entry = dir + int(i) * 32;
        image[entry + 2] = char(f.type);
        image[entry + 3] = char(f.blocks.front().first);
        image[entry + 4] = char(f.blocks.front().second);
        image.replace(entry + 5, 16, f.name.leftJustified(16, char(0xa0)));
        for (std::size_t b = 0; b < f.blocks.size(); ++b) {
            const int at = offsetOf(f.blocks[b].first, f.blocks[b].second);
            const bool last = b + 1 == f.blocks.size();
            image[at] = char(last ? 0 : f.blocks[b + 1].first);
            image[at + 1] = char(last ? 0xff : f.blocks[b + 1].second);
            image[at + 2] = 'x';
        }
    }
    return image;
}

TEST(TrackUse, TracksOfAnImageBySize)
{
    const std::pair<qint64, int> cases[] = {{174848, 35}, {175531, 35}, {196608, 40}, {197376, 40},
                                            {349696, 35}, {0, 35},      {196609, 35}};
    for (const auto& [size, tracks] : cases)
        EXPECT_EQ(d64Tracks(size), tracks) << size;
}

TEST(TrackUse, WhatTracks36To40Keep)
{
    struct Case {
        const char* title;
        std::function<QByteArray()> image;
        QStringList files;
        int otherBlocks;
    } const cases[] = {
        {"a 35-track image has no such tracks", [] { return QByteArray(174848, 'z'); }, {}, 0},
        {"files on tracks 1 - 35 only",
         [] { return fortyTrackImage({{"GAME", {{1, 0}, {1, 1}}}, {"DOCS", {{35, 16}}}}); }, {}, 0},
        {"a file that ends on track 36 and one that lies there whole",
         [] {
             return fortyTrackImage({{"GAME", {{1, 0}, {36, 3}}}, {"MORE", {{40, 16}}}, {"SHORT", {{2, 0}}}});
         },
         {"game", "more"}, 0},
        {"names spelt as the image tool lists them",
         [] { return fortyTrackImage({{QByteArray("\xc1" "B?\x05", 4), {{37, 0}}}}); }, {"Ab?{05}"}, 0},
        {"a scratched entry is not listed", [] { return fortyTrackImage({{"GONE", {{38, 1}}, 0x00}}); }, {}, 1},
        {"data outside the files",
         [] {
             QByteArray image = fortyTrackImage({{"GAME", {{36, 0}}}});
             image[offsetOf(36, 1) + 100] = 1;
             image[offsetOf(40, 16) + 255] = 1;
             return image;
         },
         {"game"}, 2},
        {"blocks as the drive's format leaves them are empty",
         [] {
             QByteArray image = fortyTrackImage({});
             const QByteArray formatted = QByteArray(1, 0x4b) + QByteArray(255, 0x01);
             for (int track = 36; track <= 40; ++track)
                 for (int sector = 0; sector < 17; ++sector)
                     image.replace(offsetOf(track, sector), 256, formatted);
             return image;
         },
         {}, 0},
        {"the image with error bytes", [] { return fortyTrackImage({{"GAME", {{39, 2}}}}, 197376); }, {"game"}, 0},
        {"a chain that loops ends",
         [] {
             QByteArray image = fortyTrackImage({{"LOOP", {{36, 0}, {36, 1}}}});
             image[offsetOf(36, 1)] = 36;   // back to 36/0
             image[offsetOf(36, 1) + 1] = 0;
             return image;
         },
         {"loop"}, 0},
        {"a directory that loops ends",
         [] {
             QByteArray image = fortyTrackImage({{"GAME", {{36, 5}}}});
             image[offsetOf(18, 1)] = 18;
             image[offsetOf(18, 1) + 1] = 1;
             return image;
         },
         {"game"}, 0},
    };
    for (const Case& c : cases) {
        const BeyondStandard found = beyondTrack35(c.image());
        EXPECT_EQ(found.files, c.files) << c.title;
        EXPECT_EQ(found.otherBlocks, c.otherBlocks) << c.title;
        EXPECT_EQ(found.empty(), c.files.isEmpty() && c.otherBlocks == 0) << c.title;
    }
}

}   // namespace
