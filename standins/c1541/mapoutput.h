// "-map": the block map of an image as lines a program reads back.
//
//   map <format> <tracks> <container>        e.g. "map d64 35 g64"; container "-" for plain images
//   file <n> <type> <listed blocks> <chain blocks> <name>
//                                            one per directory entry, n from 1; the
//                                            name in its listed spelling runs to the end of the line
//   track <t> <sectors> <block> ...          one token per sector:
//       state letter   . free   D BAM and directory   F file   L used in no chain
//                      U in a chain, free in the BAM   S in two chains
//                      E read error   G no data on the (G64) track
//       then the owner "<file>.<block in its chain>", and for S the second owner
//       after "/" ("D": the directory)   e.g. "F2.7", "S1.4/3.1", "S2.9/D", "E1.2", "."
//   damage <finding>                         only when the walk found damage
//   end
#pragma once

#include "cbmdisk/blockmap.h"

#include <ostream>

namespace c1541 {

void printBlockMap(std::ostream& out, const cbm::DiskImage& image);

} // namespace c1541
