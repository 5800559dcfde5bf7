#include "settings/broadcast_settings.h"

#include <mutex>

namespace {

// Group 1
std::mutex settingsMutex;
FeatureSwitches featureSwitches;
KeyListSnapshot keyList = std::make_shared<const KeySpecList>();
KeyListIndex keyListIndex;
KeySpec pauseKey;

// Group 2
std::mutex optionsMutex;
ProgramOptions programOptions;

}  // namespace

void storeSwitchesAndOptions(const FeatureSwitches& switches, const ProgramOptions& options) {
    std::lock_guard lock(settingsMutex);
    featureSwitches = switches;
    storeProgramOptions(options);
}

void storeProgramOptions(const ProgramOptions& options) {
    std::lock_guard lock(optionsMutex);
    programOptions = options;
}

void storeKeyList(KeySpecList list) {
    // Built before the lock, so the lock covers a pointer swap and a copy of a
    // few hundred bytes; the old list is released after the lock, when its
    // last reader lets go of it.
    const KeyListIndex index = indexKeyList(list);
    KeyListSnapshot replacement = std::make_shared<const KeySpecList>(std::move(list));
    std::lock_guard lock(settingsMutex);
    keyList.swap(replacement);
    keyListIndex = index;
}

void storePauseKey(const KeySpec& spec) {
    std::lock_guard lock(settingsMutex);
    pauseKey = spec;
}

FeatureSwitches copyFeatureSwitches() {
    std::lock_guard lock(settingsMutex);
    return featureSwitches;
}

bool isBlackListMode() {
    std::lock_guard lock(settingsMutex);
    return featureSwitches.blackListMode;
}

KeyListSnapshot copyKeyList() {
    std::lock_guard lock(settingsMutex);
    return keyList;
}

KeySpec copyPauseKey() {
    std::lock_guard lock(settingsMutex);
    return pauseKey;
}

ProgramOptions copyProgramOptions() {
    std::lock_guard lock(optionsMutex);
    return programOptions;
}

SettingsSnapshot takeSettingsSnapshot() {
    SettingsSnapshot snapshot;
    {
        std::lock_guard lock(settingsMutex);
        snapshot.switches = featureSwitches;
        snapshot.pauseKey = pauseKey;
        snapshot.keyList = keyListIndex;
    }
    snapshot.options = copyProgramOptions();
    return snapshot;
}
