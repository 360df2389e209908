// Directory entries as real disks hold them, which the DOS itself would not
// write: a name the disk holds already (directory art repeats its separator
// lines) and an entry without any block. For disks this tool lays out.
#pragma once

#include "archive.h"

namespace starlynx {

// Adds the file in the next directory slot, under its own name even when an
// entry lists alike; a file without blocks gets an entry without blocks.
// Throws cbm::DiskError ("72, DISK FULL") before changing anything when the
// file or its entry does not fit.
cbm::DirEntry addFile(cbm::DiskImage& image, const ArchivedFile& file);

// Marks a free block used in the BAM.
void allocateBlock(cbm::DiskImage& image, cbm::TrackSector ts);

} // namespace starlynx
