// The CBM disk image library: include this for everything.
#pragma once

#include "cbmdisk/blockmap.h"
#include "cbmdisk/filesystem.h"
#include "cbmdisk/gcr.h"
#include "cbmdisk/geometry.h"
#include "cbmdisk/hostfile.h"
#include "cbmdisk/image.h"
#include "cbmdisk/healthchecks.h"
#include "cbmdisk/listing.h"
#include "cbmdisk/petscii.h"
