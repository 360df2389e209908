// The kernel floppy driver's block interface, for kernels without raw
// commands: where each track call lies on the device and which geometry the
// driver must be given for it.
#include "platform/trackio/blockfloppy.h"

#include <gtest/gtest.h>

using namespace platform::trackio;

namespace {

constexpr long long kTrack = 5120;

struct TransferCase {
    const char *name;
    TrackCommand cmd;
    bool isVerify;
    std::size_t buffer;
    bool accepted;
    bool swapSides;
    long long offset;
    std::size_t bytes;
};

void PrintTo(const TransferCase &c, std::ostream *os) { *os << c.name; }

class BlockTransfer : public testing::TestWithParam<TransferCase> {};

TEST_P(BlockTransfer, LiesWhereTheHeadersNumberIt)
{
    const TransferCase &c = GetParam();
    const auto t = c.isVerify ? block::verify(c.cmd, kRate250k) : block::transfer(c.cmd, kRate250k, c.buffer);
    ASSERT_EQ(t.has_value(), c.accepted);
    if (!t)
        return;
    EXPECT_EQ(t->geometry.swapSides, c.swapSides);
    EXPECT_EQ(t->geometry.sectors, 10u);
    EXPECT_EQ(t->span.offset, c.offset);
    EXPECT_EQ(t->span.bytes, c.bytes);
}

// The 1581 layout: physical head 1 carries head number 0 and comes first.
INSTANTIATE_TEST_SUITE_P(Calls, BlockTransfer, testing::Values(
    TransferCase{"first_track", {0x40, 1, 0, 0, 1, 2, 11, 0x0A, 0xFF}, false, 5120, true, true, 0, 5120},
    TransferCase{"second_track", {0x40, 0, 0, 1, 1, 2, 11, 0x0A, 0xFF}, false, 5120, true, true, kTrack, 5120},
    TransferCase{"cylinder_39_head_1", {0x40, 1, 39, 0, 1, 2, 11, 0x0A, 0xFF}, false, 5120, true, true, 78 * kTrack, 5120},
    TransferCase{"last_track", {0x40, 0, 79, 1, 1, 2, 11, 0x0A, 0xFF}, false, 5120, true, true, 159 * kTrack, 5120},
    TransferCase{"pc_layout", {0x40, 1, 2, 1, 1, 2, 11, 0x0A, 0xFF}, false, 5120, true, false, 5 * kTrack, 5120},
    TransferCase{"verify", {0x40, 1, 39, 0, 1, 2, 10, 0x0A, 0xFF}, true, 0, true, true, 78 * kTrack, 5120},
    TransferCase{"other_head_number", {0x40, 1, 0, 5, 1, 2, 11, 0x0A, 0xFF}, false, 5120, false, false, 0, 0},
    TransferCase{"not_from_sector_1", {0x40, 1, 0, 0, 2, 2, 11, 0x0A, 0xFF}, false, 4608, false, false, 0, 0},
    TransferCase{"other_sector_size", {0x40, 1, 0, 0, 1, 3, 11, 0x0A, 0xFF}, false, 10240, false, false, 0, 0},
    TransferCase{"cylinder_80", {0x40, 1, 80, 0, 1, 2, 11, 0x0A, 0xFF}, false, 5120, false, false, 0, 0},
    TransferCase{"buffer_past_the_track", {0x40, 1, 0, 0, 1, 2, 11, 0x0A, 0xFF}, false, 5632, false, false, 0, 0},
    TransferCase{"part_sector_buffer", {0x40, 1, 0, 0, 1, 2, 11, 0x0A, 0xFF}, false, 5000, false, false, 0, 0}),
    [](const testing::TestParamInfo<TransferCase> &info) { return std::string(info.param.name); });

FormatCommand track(unsigned cylinder, std::uint8_t head, std::uint8_t headId)
{
    FormatCommand f;
    f.head = head;
    for (unsigned i = 0; i < 10; ++i)
        f.headers[i] = SectorHeader{std::uint8_t(cylinder), headId, std::uint8_t(i + 1), 2};
    return f;
}

TEST(BlockFormat, AsksTheDriverForTheTrackOfTheHeaders)
{
    const auto f = block::format(track(39, 1, 0), 1, kRate250k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->request.device, 1u);
    EXPECT_EQ(f->request.track, 39u);
    EXPECT_EQ(f->request.head, 0u) << "the driver's head is the headers' head number";
    EXPECT_TRUE(f->geometry.swapSides);
    EXPECT_EQ(f->geometry.formatGap, 0x23);
}

TEST(BlockFormat, RefusesHeadersTheDriverCannotLayDown)
{
    FormatCommand mixed = track(3, 0, 1);
    mixed.headers[4].cylinder = 4;
    FormatCommand twice = track(3, 0, 1);
    twice.headers[9].sector = 1;
    FormatCommand zeroBased = track(3, 0, 1);
    zeroBased.headers[0].sector = 0;
    for (const FormatCommand &f : {mixed, twice, zeroBased, track(3, 0, 7)})
        EXPECT_FALSE(block::format(f, 0, kRate250k));
}

TEST(BlockGeometry, DescribesAn800KDiskWithSwappedSides)
{
    const floppy_struct p = block::parameters(block::Geometry{10, 2, true, kRate250k, 0x23});
    EXPECT_EQ(p.size, 1600u);
    EXPECT_EQ(p.sect, 10u);
    EXPECT_EQ(p.head, 2u);
    EXPECT_EQ(p.track, 80u);
    EXPECT_EQ(p.stretch, unsigned(FD_SWAPSIDES)) << "sectors numbered from 1, sides swapped";
    EXPECT_EQ(p.rate, 2);
    EXPECT_EQ(p.fmt_gap, 0x23);
    EXPECT_EQ(block::parameters(block::Geometry{10, 2, false, kRate250k, 0x23}).stretch, 0u);
}

}  // namespace
