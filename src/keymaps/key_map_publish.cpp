#include "keymaps/key_map_publish.h"

#include "keymaps/focus_request.h"
#include "settings/broadcast_settings.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex publishedMutex;
std::shared_ptr<const PublishedKeyMaps> published = std::make_shared<const PublishedKeyMaps>();
std::atomic<bool> anyFocusMap{false};

}  // namespace

void publishKeyMaps(std::vector<ResolvedKeyMap> maps) {
    auto next = std::make_shared<PublishedKeyMaps>();
    // A paired PC keeps its number while maps are in force, so a record
    // queued (or a key held) under the maps before still names the same PC;
    // with no maps the numbering starts again.
    if (!maps.empty()) next->pcs = publishedKeyMaps()->pcs;
    for (const ResolvedKeyMap& map : maps)
        for (const RemoteMembers& remote : map.recipients.remote)
            if (std::find(next->pcs.begin(), next->pcs.end(), remote.pc) == next->pcs.end())
                next->pcs.push_back(remote.pc);
    next->maps = std::move(maps);
    // The hooks find a map by its key code in the settings' index, which
    // holds these very maps, so an event sees the maps and the index of one
    // publishing, never a mix.
    IndexedKeyMaps indexed;
    for (const ResolvedKeyMap& map : next->maps)
        indexed.keys.push_back({map.trigger, map.kind == KeyMapKind::roundRobin && map.resetKey ? *map.resetKey : KeySpec{}});
    indexed.maps = next;
    {
        const std::lock_guard lock(publishedMutex);
        published = next;
    }
    indexKeyMaps(std::move(indexed));
    anyFocusMap = std::any_of(next->maps.begin(), next->maps.end(),
                              [](const ResolvedKeyMap& map) { return map.kind == KeyMapKind::focus; });
}

bool publishedKeyMapsFocus() { return anyFocusMap.load(); }

std::shared_ptr<const PublishedKeyMaps> publishedKeyMaps() {
    const std::lock_guard lock(publishedMutex);
    return published;
}

const PublishedKeyMaps* indexedKeyMaps(const KeyCodeIndex& index) {
    return static_cast<const PublishedKeyMaps*>(index.keyMaps.get());
}
