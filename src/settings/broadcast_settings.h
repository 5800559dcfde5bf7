// The one process-wide copy of the user's choices that the input rules and the
// delivery read. Two groups, each behind its own mutex; readers copy under the
// lock and work on the copy. Lock order: settingsMutex, then optionsMutex, and
// only storeSwitchesAndOptions holds both.
#pragma once

#include "keys/key_code_index.h"
#include "keys/key_list_index.h"

#include <memory>
#include "keys/key_spec.h"

struct FeatureSwitches {
    bool emitAssist = false;
    bool emitAssistR = false;
    bool emitIWT = false;
    bool emitConfirm = false;
    bool emitUpKey = false;
    bool emitSingleClickMod = false;
    bool emitSingleClick = false;
    bool emitSetView = false;
    bool emitFollow = false;
    bool blackListMode = false;
    friend bool operator==(const FeatureSwitches&, const FeatureSwitches&) = default;
};

struct ProgramOptions {
    KeySpec forwardKey;
    bool tripleAssist = false;
    bool windowedClicks = false;
    bool imitateAltTab = false;
    friend bool operator==(const ProgramOptions&, const ProgramOptions&) = default;
};

// Writers (the main window, on the GUI thread).
void storeSwitchesAndOptions(const FeatureSwitches& switches, const ProgramOptions& options);
void storeProgramOptions(const ProgramOptions& options);
void storeKeyList(KeySpecList list);
void storePauseKey(const KeySpec& spec);
// The other two parts of the hooks' index by key code, stored by their own
// owners (the layouts' swap keys, the published key maps); the list is
// storeKeyList's part.
void indexSwapKeys(const IndexedSwapKeys& swapKeys);
void indexKeyMaps(IndexedKeyMaps keyMaps);

// Readers (any thread); each takes its group's mutex for the copy alone.
FeatureSwitches copyFeatureSwitches();
bool isBlackListMode();
KeyListSnapshot copyKeyList();  // never null
KeySpec copyPauseKey();
ProgramOptions copyProgramOptions();

// Everything the input rules read, copied once per event: every rule of one
// event sees the same values, however the window edits them meanwhile. Copying
// never allocates (the key list, the swap keys and the key maps come as one
// immutable index by key code, built when any of them was stored, and shared
// by pointer), so the hook thread may take one for every event.
struct SettingsSnapshot {
    FeatureSwitches switches;
    ProgramOptions options;
    KeySpec pauseKey;
    std::shared_ptr<const KeyCodeIndex> keys = emptyKeyCodeIndex();  // never null
};
// Two locked copies, one per group, one after the other: a reader never holds
// both mutexes.
SettingsSnapshot takeSettingsSnapshot();
