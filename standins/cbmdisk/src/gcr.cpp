#include "cbmdisk/gcr.h"
#include "cbmdisk/image.h"

#include <algorithm>
#include <bit>

namespace cbm::gcr {
namespace {

constexpr std::array<std::uint8_t, 16> kToGcr = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                                 0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};

constexpr std::array<int, 32> makeFromGcr() {
  std::array<int, 32> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 16; ++i) t[kToGcr[i]] = i;
  return t;
}
constexpr std::array<int, 32> kFromGcr = makeFromGcr();

constexpr int kSyncBytes = 5;
constexpr int kHeaderGap = 9;
constexpr int kHeaderGcr = 10; // 8 bytes
constexpr int kDataGcr = 325;  // 260 bytes
constexpr int kSectorBytes = kSyncBytes + kHeaderGcr + kHeaderGap + kSyncBytes + kDataGcr;

// Reads the track as a ring of bits.
class BitRing {
 public:
  explicit BitRing(std::span<const std::uint8_t> bytes) : bytes_(bytes), bits_(bytes.size() * 8) {}
  std::size_t size() const { return bits_; }
  std::uint8_t byteAt(std::size_t pos) const {
    pos %= bits_;
    const std::size_t i = pos / 8;
    const unsigned shift = pos % 8;
    if (shift == 0) return bytes_[i];
    const std::uint8_t next = bytes_[(i + 1) % bytes_.size()];
    return static_cast<std::uint8_t>(bytes_[i] << shift | next >> (8 - shift));
  }
  Bytes bytesAt(std::size_t pos, std::size_t count) const {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = byteAt(pos + 8 * i);
    return out;
  }
  std::uint8_t byte(std::size_t i) const { return bytes_[i % bytes_.size()]; }
  std::size_t bytes() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t bits_;
};

int leadingOnes(std::uint8_t b) { return std::countl_one(b); }
int trailingOnes(std::uint8_t b) { return std::countr_one(b); }

// Bit positions where the data after each sync mark starts (the first 0 after at
// least 10 ones). Within a byte a run of ones is at most 7 long, so a sync is
// found byte by byte: ones left over from earlier bytes plus the leading ones here.
std::vector<std::size_t> syncEnds(const BitRing& ring) {
  std::vector<std::size_t> ends;
  const std::size_t n = ring.bytes();
  std::size_t start = 0;
  while (start < n && ring.byte(start) == 0xFF) ++start;
  if (start == n) return ends; // nothing but ones
  // Begin behind the first byte with a 0 so that a sync across the ring's seam is seen once.
  int ones = trailingOnes(ring.byte(start));
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = start + k;
    const std::uint8_t b = ring.byte(i);
    if (b == 0xFF) {
      ones += 8;
      continue;
    }
    const int lead = leadingOnes(b);
    if (ones + lead >= 10) ends.push_back(((i % n) * 8 + static_cast<std::size_t>(lead)) % ring.size());
    ones = trailingOnes(b);
  }
  return ends;
}

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (auto b : bytes) x ^= b;
  return x;
}

} // namespace

Bytes encode(std::span<const std::uint8_t> plain) {
  Bytes out;
  out.reserve(plain.size() / 4 * 5);
  for (std::size_t i = 0; i + 4 <= plain.size(); i += 4) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
      bits = bits << 5 | kToGcr[plain[i + k] >> 4];
      bits = bits << 5 | kToGcr[plain[i + k] & 0x0F];
    }
    for (int k = 4; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
  }
  return out;
}

std::optional<Bytes> decode(std::span<const std::uint8_t> gcrBytes) {
  Bytes out;
  out.reserve(gcrBytes.size() / 5 * 4);
  for (std::size_t i = 0; i + 5 <= gcrBytes.size(); i += 5) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 5; ++k) bits = bits << 8 | gcrBytes[i + k];
    for (int k = 3; k >= 0; --k) {
      int hi = kFromGcr[(bits >> (10 * k + 5)) & 0x1F];
      int lo = kFromGcr[(bits >> (10 * k)) & 0x1F];
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
  }
  return out;
}

int speedZone(int track) {
  if (track <= 17) return 3;
  if (track <= 24) return 2;
  if (track <= 30) return 1;
  return 0;
}

int trackBytes(int track) {
  static constexpr int kBytesPerZone[] = {6250, 6666, 7142, 7692};
  return kBytesPerZone[speedZone(track)];
}

Bytes encodeTrack(const TrackFormat& fmt, std::span<const std::uint8_t> sectorData) {
  const int length = trackBytes(fmt.track);
  const int tailGap = fmt.sectors > 0 ? std::max(0, (length - fmt.sectors * kSectorBytes) / fmt.sectors) : 0;
  Bytes track;
  track.reserve(length);
  auto sync = [&] { track.insert(track.end(), kSyncBytes, 0xFF); };
  auto gap = [&](int n) { track.insert(track.end(), n, 0x55); };
  for (int s = 0; s < fmt.sectors; ++s) {
    auto data = sectorData.subspan(static_cast<std::size_t>(s) * 256, 256);
    std::uint8_t t = static_cast<std::uint8_t>(fmt.track), sec = static_cast<std::uint8_t>(s);
    Bytes header = {0x08, static_cast<std::uint8_t>(sec ^ t ^ fmt.id2 ^ fmt.id1), sec, t, fmt.id2, fmt.id1, 0x0F, 0x0F};
    Bytes block(260, 0); // mark, 256 data bytes, checksum, two zero bytes
    block[0] = 0x07;
    std::copy(data.begin(), data.end(), block.begin() + 1);
    block[257] = xorOf(data);
    sync();
    auto h = encode(header);
    track.insert(track.end(), h.begin(), h.end());
    gap(kHeaderGap);
    sync();
    auto d = encode(block);
    track.insert(track.end(), d.begin(), d.end());
    gap(tailGap);
  }
  if (static_cast<int>(track.size()) < length) gap(length - static_cast<int>(track.size()));
  return track;
}

std::vector<DecodedSector> decodeTrack(std::span<const std::uint8_t> track, int trackNumber, int sectors) {
  std::vector<DecodedSector> out(static_cast<std::size_t>(std::max(sectors, 0)));
  for (auto& s : out) {
    s.data.assign(256, 0);
    s.error = track.empty() ? kNoSync : kHeaderNotFound;
  }
  BitRing ring(track);
  auto ends = syncEnds(ring);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    auto header = decode(ring.bytesAt(ends[i], kHeaderGcr));
    if (!header || (*header)[0] != 0x08) continue;
    const auto& h = *header;
    int sector = h[2];
    if (h[3] != trackNumber || sector >= sectors) continue;
    if (out[sector].error == kSectorOk) continue; // first good copy wins
    if (xorOf(std::span(h).subspan(2, 4)) != h[1]) continue;
    out[sector].error = kDataNotFound;
    out[sector].id1 = h[5];
    out[sector].id2 = h[4];
    if (ends.size() < 2) continue; // the data block needs a sync of its own
    auto block = decode(ring.bytesAt(ends[(i + 1) % ends.size()], kDataGcr));
    if (!block || (*block)[0] != 0x07) continue;
    std::copy_n(block->begin() + 1, 256, out[sector].data.begin());
    out[sector].error = xorOf(std::span(*block).subspan(1, 256)) == (*block)[257] ? kSectorOk : kDataChecksum;
  }
  return out;
}

} // namespace cbm::gcr
