// The key maps in force, handed from the GUI thread (the team's store and
// switch) to the hooks and the link's forwarding as one immutable snapshot,
// swapped whole, so a reader holds the old maps or the new ones, never a mix.
#pragma once

#include "keymaps/key_map.h"
#include "keys/key_code_index.h"

#include <memory>
#include <string>
#include <vector>

struct PublishedKeyMaps {
    std::vector<ResolvedKeyMap> maps;
    // The paired PCs the maps name, so a record says "paired PC n" in one
    // byte (SendRequest::pc): n is the place in this list plus one. PCs
    // named by earlier maps keep their places until maps are cleared (an
    // empty list published), so the list may name PCs no map names now.
    std::vector<std::string> pcs;
};

// Replaces the maps in force; an empty list is the broadcast as always.
void publishKeyMaps(std::vector<ResolvedKeyMap> maps);
// Never null.
std::shared_ptr<const PublishedKeyMaps> publishedKeyMaps();

// The maps an index by key code was built with, the ones its mapKeys
// number; null when the index names no map. For the hook: no lock, no copy.
const PublishedKeyMaps* indexedKeyMaps(const KeyCodeIndex& index);
