#include "layout/swap_keys.h"

#include <mutex>

namespace {

std::mutex swapKeysMutex;
SwapKeysSnapshot swapKeys = std::make_shared<const SwapKeyTable>();

}  // namespace

void storeSwapKeys(const SwapKeyTable& table) {
    // Built before the lock; the old table goes when its last reader lets go.
    SwapKeysSnapshot replacement = std::make_shared<const SwapKeyTable>(table);
    std::lock_guard lock(swapKeysMutex);
    swapKeys.swap(replacement);
}

SwapKeysSnapshot copySwapKeys() {
    std::lock_guard lock(swapKeysMutex);
    return swapKeys;
}

int swapSlotForKey(std::int32_t code, const SwapKeyTable& table, ModifierReading& reading) {
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        for (const KeySpec& spec : table[slot])
            if (keySpecMatches(code, spec, reading)) return static_cast<int>(slot) + 1;
    return 0;
}
