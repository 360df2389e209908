#pragma once
// The image tool's block map ("c1541 <image> -map"): the command line and
// the reading of what it prints into a DiskMap.
//
// The tool prints its messages, then
//   map <format> <tracks> <container or ->
//   file <n> <type> <listed blocks> <chain blocks> <name to the end of the line>
//   track <t> <sectors> <token per sector>      e.g. ". D F2.7 S1.4/3.1 S2.9/D E1.2 G"
//   damage <finding>                            (when there is damage)
//   end

#include "model/diskmap.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace df::imagetool {

// "c1541 <image> -map".
QString blockMap(const QString& image);

// The map the output describes; nothing when it holds no whole map (the tool
// could not read the image, or the output was cut short).
std::optional<DiskMap> parseBlockMap(const QStringList& toolOutput);

} // namespace df::imagetool
