// Mutations of archives that know their layout: numbers, names, type
// letters, counts, block counts and lengths, besides plain bytes. Each
// returns what it did, for the failure message.
#pragma once

#include "campaign.h"
#include "oracle.h"

namespace diff {

// One to three mutations of a Lynx archive: its directory text is taken
// apart at its carriage returns and fields are changed, dropped or doubled;
// or bytes, the length or the tail change.
std::string mutateLynx(Bytes& archive, Rng& rng);

// One to three mutations of a T64 archive: header counts, an entry's types,
// addresses, data offset or name, or bytes, the length or the tail.
std::string mutateT64(Bytes& archive, Rng& rng);

} // namespace diff
