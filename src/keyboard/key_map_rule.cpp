#include "keyboard/key_map_rule.h"

#include "delivery/send_queue.h"
#include "keymaps/key_map_publish.h"
#include "platform/window_messages.h"
#include "team/published_members.h"

#include <bit>

using namespace platform;

namespace {

constexpr std::uint64_t altDownLParam = 0x20000000;  // the context code: alt held

std::uint32_t bitOfMember(int member) { return member >= 1 && member <= 32 ? 1u << (member - 1) : 0; }

void addTarget(MappedPress& press, std::uint32_t members, std::uint8_t pc) {
    if (press.targetCount < press.targets.size()) press.targets[press.targetCount++] = {members, pc};
}

// Send maps: the plain broadcast for "minions", one record for this PC's
// members (the window in front left out, so the main never gets a second
// copy) and one per paired PC named.
void addSendTargets(const KeyMapRecipients& recipients, const PublishedKeyMaps& maps, MappedPress& press) {
    if (recipients.minions) addTarget(press, 0, 0);
    // "All but main": the members running now; the window in front is left
    // out by the record.
    const std::uint32_t local = recipients.members | (recipients.membersButMain ? runningMembersMask() : 0u);
    if (local != 0 && !recipients.minions) addTarget(press, local, 0);
    for (const RemoteMembers& remote : recipients.remote) {
        for (std::size_t n = 0; n < maps.pcs.size() && n < 255; ++n)
            if (maps.pcs[n] == remote.pc && remote.members != 0)
                addTarget(press, remote.members, static_cast<std::uint8_t>(n + 1));
    }
}

// Round robin: the running member after the last one served, in member
// order, the main's left out (it has the key already); none running, none.
int nextTurn(const KeyMapRecipients& recipients, std::uint8_t last) {
    const std::uint32_t wanted =
        recipients.members | (recipients.membersButMain || recipients.minions ? ~0u : 0u);
    const std::uint32_t eligible =
        wanted & runningMembersMask() & ~bitOfMember(publishedMemberOfWindow(foregroundWindow()));
    if (eligible == 0) return 0;
    // Member n has bit n-1: the members after `last` have the bits from `last` up.
    const std::uint32_t after = last >= 32 ? 0u : eligible & (~0u << last);
    const std::uint32_t pick = after != 0 ? after : eligible;
    return std::countr_zero(pick) + 1;
}

// The modifier keys of an "as" key, pressed in this order and released the
// other way round: alt last, so only what follows it is a system key.
constexpr ModifierCode pressOrder[] = {modifierControl, modifierShift, modifierAlt};
constexpr std::uint32_t modifierKeyOf(ModifierCode m) {
    return m == modifierAlt ? VK_MENU : m == modifierShift ? VK_SHIFT : VK_CONTROL;
}

// One target's records of a press: the first waits the map's delay, the
// rest follow it at once.
struct TargetRecords {
    MappedTarget target;
    std::int32_t delay;
    std::size_t pushed = 0;

    void push(std::uint32_t message, std::uint32_t vk, std::uint64_t lParam) {
        SendRequest record = toMinions(message, vk, lParam, delay);
        record.members = target.members;
        record.pc = target.pc;
        pushSendRequest(record);
        ++pushed;
        if (delay > 0) delay = timing::atOnce;
    }
};

void pushDownRecords(const MappedPress& press) {
    for (std::size_t t = 0; t < press.targetCount; ++t) {
        TargetRecords records{press.targets[t], press.delayMs};
        bool altDown = false;
        for (const ModifierCode m : pressOrder)
            if (press.sentModifiers & (1u << m)) {
                altDown = altDown || m == modifierAlt;
                records.push(altDown ? WM_SYSKEYDOWN : WM_KEYDOWN, modifierKeyOf(m), altDown ? altDownLParam : 0);
            }
        records.push(press.downMessage, press.sentKey, press.downLParam);
    }
}

// A paired PC's number in the maps in force, from its number in the maps
// of the press; 0 when those maps no longer name it.
std::uint8_t pcNowNumbered(std::uint8_t pc, const MappedPress& press) {
    const auto* then = static_cast<const PublishedKeyMaps*>(press.pcsOf.get());
    if (!then || pc == 0 || pc > then->pcs.size()) return pc;
    const std::shared_ptr<const PublishedKeyMaps> now = publishedKeyMaps();
    if (now.get() == then) return pc;
    for (std::size_t n = 0; n < now->pcs.size() && n < 255; ++n)
        if (now->pcs[n] == then->pcs[pc - 1u]) return static_cast<std::uint8_t>(n + 1);
    return 0;
}

// The key-up of every record of the press, the keys in reverse; how many.
std::size_t pushUpRecords(const MappedPress& press, std::uint32_t upMessage, std::uint64_t upLParam) {
    std::size_t pushed = 0;
    const std::uint32_t running = runningMembersMask();
    for (std::size_t t = 0; t < press.targetCount; ++t) {
        MappedTarget target = press.targets[t];
        if (target.pc != 0) {
            target.pc = pcNowNumbered(target.pc, press);
            if (target.pc == 0) continue;
        }
        // A member whose window has closed holds nothing any more; with
        // every member of this PC gone, the record would be the broadcast.
        if (target.pc == 0 && target.members != 0) {
            target.members &= running;
            if (target.members == 0) continue;
        }
        TargetRecords records{target, press.delayMs};
        records.push(upMessage, press.sentKey, upLParam);
        for (auto m = std::size(pressOrder); m-- > 0;)
            if (press.sentModifiers & (1u << pressOrder[m])) {
                // Shift and control still have alt down after them when it is part of the key.
                const bool altStillDown = (press.sentModifiers & (1u << modifierAlt)) && pressOrder[m] != modifierAlt;
                records.push(altStillDown ? WM_SYSKEYUP : WM_KEYUP, modifierKeyOf(pressOrder[m]),
                             keyReleaseLParam | (altStillDown ? altDownLParam : 0));
            }
        pushed += records.pushed;
    }
    return pushed;
}

void takePress(std::uint32_t message, const KeyboardEvent& event, const ResolvedKeyMap& map,
               const KeyCodeIndex& index, KeyMapState& state) {
    const PublishedKeyMaps& maps = *indexedKeyMaps(index);
    const std::uint32_t vk = event.vkCode;
    // Field by field: the targets past targetCount are never read.
    MappedPress& press = state.pressed[vk];
    press.held = true;
    press.sentModifiers = 0;
    press.targetCount = 0;
    if (map.kind == KeyMapKind::focus) {
        state.focus = {true, map.focusStep, map.focusMember};
        return;
    }
    press.delayMs = map.delayMs > 0 ? timing::after(map.delayMs) : timing::paced;
    if (map.sendAs && map.sendAs->keyCode >= 1 && map.sendAs->keyCode <= 255) {
        press.sentKey = static_cast<std::uint32_t>(map.sendAs->keyCode);
        press.sentModifiers = map.sendAs->anyModifier ? 0 : map.sendAs->modifiers.bits();
        const bool alt = press.sentModifiers & (1u << modifierAlt);
        press.downMessage = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        press.downLParam = alt ? altDownLParam : 0;
    } else {
        press.sentKey = vk;
        press.downMessage = message;
        press.downLParam = static_cast<std::uint32_t>(event.flags << 24);
    }
    if (map.kind == KeyMapKind::roundRobin) {
        const auto code = static_cast<std::size_t>(map.trigger.keyCode);
        const int member = nextTurn(map.recipients, state.lastTurn[code]);
        if (member == 0) return;
        state.lastTurn[code] = static_cast<std::uint8_t>(member);
        addTarget(press, bitOfMember(member), 0);
    } else {
        addSendTargets(map.recipients, maps, press);
        for (std::size_t t = 0; t < press.targetCount; ++t)
            if (press.targets[t].pc != 0) press.pcsOf = index.keyMaps;
    }
    pushDownRecords(press);
}

// An auto-repeat of a mapped key: the key again to the same targets, the
// modifiers of an "as" key being down there already. One repeat on its way
// is enough, as for the broadcast: the queue judges by the key, so the first
// target's record decides for all of them.
void repeatPress(const MappedPress& press) {
    for (std::size_t t = 0; t < press.targetCount; ++t) {
        SendRequest record = toMinions(press.downMessage, press.sentKey, press.downLParam,
                                       press.delayMs > 0 ? timing::atOnce : timing::paced);
        record.members = press.targets[t].members;
        record.pc = press.targets[t].pc;
        if (t > 0)
            pushSendRequest(record);
        else if (!pushRepeatedKeyDown(record))
            return;
    }
}

}  // namespace

bool applyKeyMaps(std::uint32_t message, const KeyboardEvent& event, const KeyCodeIndex& index,
                  std::uint8_t held, KeyMapState& state) {
    const std::uint32_t vk = event.vkCode;
    if (vk >= state.pressed.size()) return false;
    if (state.pressed[vk].held) {
        repeatPress(state.pressed[vk]);
        return true;
    }
    const auto code = static_cast<std::int32_t>(vk);
    const KeyCodeEntry& entry = keyCodeEntry(index, code);
    if (entry.mapCount == 0) return false;
    const PublishedKeyMaps* maps = indexedKeyMaps(index);
    if (!maps) return false;
    // Most keys with maps have one or two; none of them matching the
    // modifiers held, the maps are not looked at.
    if (!modifierSetsMatch(entry.mapModifiers, held)) return false;
    const ResolvedKeyMap* taken = nullptr;
    for (std::size_t i = entry.firstMap; i < std::size_t{entry.firstMap} + entry.mapCount; ++i) {
        const IndexedMapKey& key = index.mapKeys[i];
        if ((taken && !key.reset) || !modifierSetsMatch(key.modifiers, held)) continue;
        const ResolvedKeyMap& map = maps->maps[key.map];
        if (key.reset) {
            if (map.trigger.keyCode >= 1 && map.trigger.keyCode <= 255)
                state.lastTurn[static_cast<std::size_t>(map.trigger.keyCode)] = 0;
        } else {
            // The first line whose trigger matches takes the key.
            taken = &map;
        }
    }
    if (!taken) return false;
    takePress(message, event, *taken, index, state);
    return true;
}

bool releaseMappedKey(std::uint32_t message, const KeyboardEvent& event, KeyMapState& state) {
    const std::uint32_t vk = event.vkCode;
    if (vk >= state.pressed.size() || !state.pressed[vk].held) return false;
    MappedPress& press = state.pressed[vk];
    // The remapped key's own release; the trigger's key-up as it came otherwise.
    if (press.sentKey != vk || press.sentModifiers != 0) {
        const WindowMessage release = releaseOfPress(press.downMessage, press.sentKey, press.downLParam);
        pushUpRecords(press, release.message, release.lParam | (press.downLParam & altDownLParam));
    } else {
        pushUpRecords(press, message, static_cast<std::uint32_t>(event.flags << 24));
    }
    press.held = false;
    press.pcsOf.reset();
    return true;
}

std::size_t releaseMappedKeys(KeyMapState& state) {
    std::size_t records = 0;
    for (MappedPress& press : state.pressed) {
        if (!press.held) continue;
        const WindowMessage release = releaseOfPress(press.downMessage, press.sentKey, press.downLParam);
        // At once: nothing waits behind a pause or the end.
        press.delayMs = timing::atOnce;
        records += pushUpRecords(press, release.message, release.lParam | (press.downLParam & altDownLParam));
        press.held = false;
        press.pcsOf.reset();
    }
    return records;
}

std::optional<FocusRequest> takeFocusRequest(KeyMapState& state) {
    if (!state.focus.pending) return std::nullopt;
    const FocusRequest request = state.focus;
    state.focus = {};
    return request;
}
