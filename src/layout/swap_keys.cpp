#include "layout/swap_keys.h"

#include "settings/broadcast_settings.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex swapKeysMutex;
SwapKeysSnapshot swapKeys = std::make_shared<const SwapKeyTable>();
std::atomic<bool> swapKeysSet{false};

}  // namespace

void storeSwapKeys(const SwapKeyTable& table) {
    // Built before the lock; the old table goes when its last reader lets go.
    SwapKeysSnapshot replacement = std::make_shared<const SwapKeyTable>(table);
    const bool any = std::any_of(table.begin(), table.end(), [](const KeySpecList& keys) { return !keys.empty(); });
    {
        std::lock_guard lock(swapKeysMutex);
        swapKeys.swap(replacement);
    }
    // The hook looks the keys up in the index by key code; the table stays
    // for the window.
    indexSwapKeys(table);
    swapKeysSet.store(any, std::memory_order_release);
}

bool anySwapKeys() { return swapKeysSet.load(std::memory_order_acquire); }

SwapKeysSnapshot copySwapKeys() {
    std::lock_guard lock(swapKeysMutex);
    return swapKeys;
}
