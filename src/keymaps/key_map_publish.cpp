#include "keymaps/key_map_publish.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex publishedMutex;
std::shared_ptr<const PublishedKeyMaps> published = std::make_shared<const PublishedKeyMaps>();

}  // namespace

void publishKeyMaps(std::vector<ResolvedKeyMap> maps) {
    auto next = std::make_shared<PublishedKeyMaps>();
    for (const ResolvedKeyMap& map : maps)
        for (const RemoteMembers& remote : map.recipients.remote)
            if (std::find(next->pcs.begin(), next->pcs.end(), remote.pc) == next->pcs.end())
                next->pcs.push_back(remote.pc);
    next->maps = std::move(maps);
    const std::lock_guard lock(publishedMutex);
    published = std::move(next);
}

std::shared_ptr<const PublishedKeyMaps> publishedKeyMaps() {
    const std::lock_guard lock(publishedMutex);
    return published;
}
