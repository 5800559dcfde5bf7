#include "settings/broadcast_settings.h"

#include <mutex>

namespace {

// Group 1
std::mutex settingsMutex;
FeatureSwitches featureSwitches;
KeyListSnapshot keyList = std::make_shared<const KeySpecList>();
std::shared_ptr<const KeyCodeIndex> keyCodeIndex = emptyKeyCodeIndex();
KeySpec pauseKey;

// What the index is built from, kept by the writers (all on the GUI thread)
// under their own mutex, which is taken before settingsMutex and never by a
// reader.
std::mutex indexPartsMutex;
KeySpecList indexedList;
IndexedSwapKeys indexedSwapKeys;
IndexedKeyMaps indexedKeyMaps;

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

namespace {

// Called with indexPartsMutex held. Built before settingsMutex, so that lock
// covers a pointer swap; the old index is released after it, when its last
// reader lets go of it.
void rebuildKeyCodeIndex(KeyListSnapshot* newList) {
    std::shared_ptr<const KeyCodeIndex> index =
        std::make_shared<const KeyCodeIndex>(indexKeyCodes(indexedList, indexedSwapKeys, indexedKeyMaps));
    std::lock_guard lock(settingsMutex);
    keyCodeIndex.swap(index);
    if (newList) keyList.swap(*newList);
}

}  // namespace

void storeKeyList(KeySpecList list) {
    std::lock_guard parts(indexPartsMutex);
    indexedList = list;
    KeyListSnapshot replacement = std::make_shared<const KeySpecList>(std::move(list));
    rebuildKeyCodeIndex(&replacement);
}

void indexSwapKeys(const IndexedSwapKeys& swapKeys) {
    std::lock_guard parts(indexPartsMutex);
    indexedSwapKeys = swapKeys;
    rebuildKeyCodeIndex(nullptr);
}

void indexKeyMaps(IndexedKeyMaps keyMaps) {
    std::lock_guard parts(indexPartsMutex);
    indexedKeyMaps = std::move(keyMaps);
    rebuildKeyCodeIndex(nullptr);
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
        snapshot.keys = keyCodeIndex;
    }
    snapshot.options = copyProgramOptions();
    return snapshot;
}
