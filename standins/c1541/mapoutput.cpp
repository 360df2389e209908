#include "mapoutput.h"

#include "cbmdisk/filesystem.h"

namespace c1541 {

using namespace cbm;

namespace {

constexpr char kStateLetters[kBlockStates] = {'.', 'D', 'F', 'L', 'U', 'S', 'E', 'G'};

void printOwner(std::ostream& out, const BlockOwner& o) {
  if (o.file == kDirectoryOwner) out << 'D';
  else out << o.file + 1 << '.' << o.position;
}

} // namespace

void printBlockMap(std::ostream& out, const DiskImage& image) {
  const BlockMap map = blockMap(image);
  const auto& geo = map.geometry();
  std::string container(containerName(image.container()));
  out << "map " << formatName(map.format) << ' ' << geo.tracks() << ' ' << (container.empty() ? "-" : container)
      << '\n';
  for (std::size_t i = 0; i < map.files.size(); ++i) {
    const auto& f = map.files[i];
    out << "file " << i + 1 << ' ' << f.type << ' ' << f.listedBlocks << ' ' << f.chainBlocks << ' ' << f.listedName
        << '\n';
  }
  for (int t = 1; t <= geo.tracks(); ++t) {
    out << "track " << t << ' ' << geo.sectorsIn(t);
    for (int s = 0; s < geo.sectorsIn(t); ++s) {
      const auto& b = map.at({t, s});
      out << ' ' << kStateLetters[static_cast<int>(b.state)];
      if (b.owner.file == kNoFile) continue;
      printOwner(out, b.owner);
      if (b.other.file == kNoFile) continue;
      out << '/';
      printOwner(out, b.other);
    }
    out << '\n';
  }
  if (!map.damage.empty()) out << "damage " << map.damage << '\n';
  out << "end\n";
}

} // namespace c1541
