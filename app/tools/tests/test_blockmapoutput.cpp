// The image tool's block map read back: whole maps become a DiskMap, anything
// cut short or garbled is no map at all.

#include "model/diskmap.h"
#include "tools/imagetool/blockmap.h"

#include <gtest/gtest.h>

namespace {

using namespace df;

// A two-track map after the tool's messages.
QStringList output(const QStringList& body)
{
    return QStringList{QStringLiteral("C1541 disk image tool (cbmdisk) 1.0"), QString()} + body;
}

const QStringList kGood{
    QStringLiteral("map d64 2 g64"),
    QStringLiteral("file 1 prg 2 2 game  one"),
    QStringLiteral("file 2 seq 1 1 a\"b %1"),
    QStringLiteral("track 1 4 F1.1 F1.2 S1.3/2.1 . "),
    QStringLiteral("track 2 4 D S2.1/D E G"),
    QStringLiteral("damage \"b\": file chain loops back to 1/2"),
    QStringLiteral("end"),
};

TEST(BlockMapOutput, AWholeMapIsReadBlockByBlock)
{
    EXPECT_EQ(imagetool::blockMap(QStringLiteral("temp_re.d64")), QStringLiteral("c1541 temp_re.d64 -map"));
    const auto map = imagetool::parseBlockMap(output(kGood));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->format, QStringLiteral("d64"));
    EXPECT_EQ(map->container, QStringLiteral("g64"));
    ASSERT_EQ(map->trackCount(), 2);
    EXPECT_EQ(map->widestTrack(), 4);
    EXPECT_EQ(map->totalBlocks(), 8);
    ASSERT_EQ(map->files.size(), 2u);
    EXPECT_EQ(map->files[0].name, QStringLiteral("game  one")) << "blanks inside a name stay";
    EXPECT_EQ(map->files[1].name, QStringLiteral("a\"b %1"));
    EXPECT_EQ(map->files[1].type, QStringLiteral("seq"));
    EXPECT_EQ(map->block(1, 1)->owner, (BlockOwner{0, 2}));
    EXPECT_EQ(map->block(1, 2)->kind, BlockKind::Shared);
    EXPECT_EQ(map->block(1, 2)->other, (BlockOwner{1, 1}));
    EXPECT_EQ(map->block(2, 1)->other.file, kDirectoryOwner);
    EXPECT_EQ(map->block(2, 2)->kind, BlockKind::ReadError);
    EXPECT_EQ(map->block(2, 3)->kind, BlockKind::NoData);
    EXPECT_EQ(map->block(2, 4), nullptr);
    EXPECT_EQ(map->block(3, 0), nullptr);
    EXPECT_EQ(map->count(BlockKind::Shared), 2);
    EXPECT_EQ(map->blocksOf(1), 2);
    EXPECT_EQ(map->damage, QStringLiteral("\"b\": file chain loops back to 1/2"));
}

TEST(BlockMapOutput, ARefusedOrGarbledMapIsNoMap)
{
    struct Case {
        const char* title;
        int line;             // of kGood, replaced (or removed when `with` is null)
        const char* with;
    } const cases[] = {
        {"no end", 6, nullptr},
        {"a track missing", 4, nullptr},
        {"a sector missing", 3, "track 1 4 F1.1 F1.2 S1.3/2.1"},
        {"an unknown state", 4, "track 2 4 D S2.1/D E X"},
        {"an owner that is no file", 3, "track 1 4 F1.1 F3.2 S1.3/2.1 ."},
        {"an owner without its block", 3, "track 1 4 F1 F1.2 S1.3/2.1 ."},
        {"tracks out of order", 3, "track 2 4 F1.1 F1.2 S1.3/2.1 ."},
        {"files out of order", 1, "file 2 prg 2 2 game"},
        {"no header", 0, nullptr},
    };
    for (const Case& c : cases) {
        QStringList body = kGood;
        if (c.with)
            body[c.line] = QString::fromLatin1(c.with);
        else
            body.removeAt(c.line);
        EXPECT_FALSE(imagetool::parseBlockMap(output(body))) << c.title;
    }
    // The tool's messages alone: it could not read the image.
    EXPECT_FALSE(imagetool::parseBlockMap(output({})));
}

TEST(BlockMapOutput, PaneLinesFindTheirFilesByPlaceAndName)
{
    DiskMap map;
    map.files = {{QStringLiteral("alpha"), QStringLiteral("prg"), 1, 1},
                 {QStringLiteral("a long name{a0}xy"), QStringLiteral("prg"), 1, 1},
                 {QStringLiteral("gamma"), QStringLiteral("seq"), 1, 1}};
    const QStringList pane{
        QStringLiteral("1    \"alpha\"           prg"),
        QStringLiteral("1    \"gamma\"           seq"),   // a line put in by hand, out of place
        QStringLiteral("1    \"a long name{a0}x\" prg"),  // the spelling cut at 16 characters
    };
    EXPECT_EQ(fileOfListLine(map, pane, 0), 0);
    EXPECT_EQ(fileOfListLine(map, pane, 1), 2);
    EXPECT_EQ(fileOfListLine(map, pane, 2), 1);
    EXPECT_EQ(fileOfListLine(map, pane, 3), kNoOwner);
    EXPECT_EQ(listLineOfFile(map, pane, 2), 1);
    EXPECT_EQ(listLineOfFile(map, pane, 1), 2);
    EXPECT_EQ(listLineOfFile(map, pane, 5), -1);
    EXPECT_EQ(listLineOfFile(map, {QStringLiteral("1    \"alph\"            prg")}, 0), -1)
        << "a shorter name is another file";
}

} // namespace
