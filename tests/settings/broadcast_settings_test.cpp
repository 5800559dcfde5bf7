#include "settings/broadcast_settings.h"
#include "support/test_support.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs first in its own process under CTest; under Wine the whole binary runs
// at once, so it only checks what no other test of this binary changes first.
TEST(BroadcastSettings, StartWithEverythingOff) {
    EXPECT_EQ(copyFeatureSwitches(), FeatureSwitches{});
    EXPECT_FALSE(isBlackListMode());
    EXPECT_TRUE(copyKeyList()->empty());
    EXPECT_EQ(copyPauseKey(), KeySpec{});
    EXPECT_EQ(copyProgramOptions(), ProgramOptions{});
}

TEST(BroadcastSettings, StoresAreIndependentOfEachOther) {
    storeKeyList({{0x41}, {0x42, {modifierShift}}});
    FeatureSwitches switches;
    switches.emitAssist = true;
    switches.blackListMode = true;
    ProgramOptions options;
    options.forwardKey = {'W'};
    options.imitateAltTab = true;
    storeSwitchesAndOptions(switches, options);

    EXPECT_EQ(*copyKeyList(), (KeySpecList{{0x41}, {0x42, {modifierShift}}}));
    EXPECT_EQ(copyFeatureSwitches(), switches);
    EXPECT_TRUE(isBlackListMode());
    EXPECT_EQ(copyProgramOptions(), options);

    storeKeyList({});
    storeSwitchesAndOptions({}, {});
    EXPECT_TRUE(copyKeyList()->empty());

    const KeySpec anyWithoutModifiers{13, {}, true};
    storePauseKey(anyWithoutModifiers);
    EXPECT_EQ(copyPauseKey(), anyWithoutModifiers);
}

TEST(BroadcastSettings, ReaderHoldsItsSnapshotAfterAStore) {
    storeKeyList({{1}});
    const KeyListSnapshot held = copyKeyList();
    storeKeyList({{2}, {3}});
    EXPECT_EQ(*held, KeySpecList{{1}});
    EXPECT_EQ(copyKeyList()->size(), 2u);
}

// Every copy a reader takes while another thread stores must be one of the
// stored values whole. Each stored value is self-consistent (all of its parts
// carry the same number), so a torn copy shows as a mixture of numbers.
TEST(BroadcastSettings, ConcurrentCopiesAreWhole) {
    resetWorld();  // under Wine the earlier tests of this binary ran in this process
    constexpr int rounds = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};

    std::thread writer([&] {
        for (int i = 1; i <= rounds; ++i) {
            const bool odd = i % 2 != 0;
            storeKeyList(KeySpecList(static_cast<std::size_t>(1 + i % 7), KeySpec{i}));
            storePauseKey({i, odd ? ModifierSet{modifierAlt, modifierControl} : ModifierSet{}, odd});
            FeatureSwitches switches;
            switches.emitAssist = switches.emitIWT = switches.blackListMode = odd;
            ProgramOptions options;
            options.forwardKey = {i};
            options.tripleAssist = options.imitateAltTab = odd;
            storeSwitchesAndOptions(switches, options);
        }
        done = true;
    });

    auto reader = [&] {
        while (!done) {
            const KeyListSnapshot list = copyKeyList();
            if (!list->empty()) {
                const std::int32_t first = list->front().keyCode;
                if (list->size() != static_cast<std::size_t>(1 + first % 7)) ++torn;
                for (const KeySpec& spec : *list)
                    if (spec.keyCode != first) ++torn;
            }
            const KeySpec pause = copyPauseKey();
            if (pause.anyModifier != (pause.keyCode % 2 != 0) || pause.modifiers.empty() == pause.anyModifier) ++torn;
            const FeatureSwitches switches = copyFeatureSwitches();
            if (switches.emitAssist != switches.emitIWT || switches.emitIWT != switches.blackListMode) ++torn;
            const ProgramOptions options = copyProgramOptions();
            if (options.tripleAssist != options.imitateAltTab ||
                (options.forwardKey.keyCode != 0 && options.tripleAssist != (options.forwardKey.keyCode % 2 != 0)))
                ++torn;
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) readers.emplace_back(reader);
    writer.join();
    for (auto& r : readers) r.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
