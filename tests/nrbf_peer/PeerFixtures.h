#pragma once

#include "core/save/PlayerData.h"

#include <string>

// The records that tools/nrbf-peer/Peer.cs builds under the same names.
namespace PeerFixtures {

PlayerData Sample(); // every field away from its default
PlayerData Fresh();  // a new record: every array null
// An older file with holes: as our reader reads it (holes become empty entries).
PlayerData Sparse();
// The closet's lists as play leaves them: long, with repeats, every member dressed.
PlayerData Dressed();

PlayerData Named(const std::string& name);

} // namespace PeerFixtures
