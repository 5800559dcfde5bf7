#include "team/game_set.h"

#include "team/team.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

using platform::WindowId;

// Small entries over one pool of names, so the hook's walk over the entries
// stays in a few cache lines, and a window's class is compared without
// building a string.
struct GameSetIndex {
    struct Entry {
        std::uint32_t classAt = 0;
        std::uint32_t executableAt = 0;
        std::uint16_t classLength = 0;       // 0: any class
        std::uint16_t executableLength = 0;  // 0: any executable
        bool mayLead = true;
    };
    std::vector<Entry> entries;
    std::string names;  // each name followed by a zero
    bool anyExecutable = false;
};

namespace {

// Longer than any name Windows allows: never matches, so left out.
constexpr std::size_t longestName = 1000;

bool asciiCaseEqual(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

std::unique_ptr<GameSetIndex> buildIndex(const GameSet& games) {
    auto index = std::make_unique<GameSetIndex>();
    for (const GameEntry& game : games) {
        if (!isUsableGameEntry(game) || game.windowClass.size() > longestName || game.executable.size() > longestName)
            continue;
        GameSetIndex::Entry& entry = index->entries.emplace_back();
        entry.classAt = static_cast<std::uint32_t>(index->names.size());
        entry.classLength = static_cast<std::uint16_t>(game.windowClass.size());
        index->names += game.windowClass;
        index->names += '\0';
        entry.executableAt = static_cast<std::uint32_t>(index->names.size());
        entry.executableLength = static_cast<std::uint16_t>(game.executable.size());
        index->names += game.executable;
        index->names += '\0';
        entry.mayLead = game.role == GameRole::mayLead;
        index->anyExecutable = index->anyExecutable || !game.executable.empty();
    }
    // The answer does not depend on the order (any entry that may lead wins),
    // so the entries that need no executable come first, those that may lead
    // first among them: a window one of them lets lead is decided without
    // looking up its process.
    std::stable_sort(index->entries.begin(), index->entries.end(),
                     [](const GameSetIndex::Entry& a, const GameSetIndex::Entry& b) {
                         const auto rank = [](const GameSetIndex::Entry& e) {
                             return (e.executableLength != 0 ? 2 : 0) + (e.mayLead ? 0 : 1);
                         };
                         return rank(a) < rank(b);
                     });
    return index;
}

// Every index ever published, kept so no reader is left holding a freed one.
struct Published {
    std::mutex mutex;
    GameSet games = defaultGameSet();
    std::vector<std::unique_ptr<GameSetIndex>> kept;
    std::atomic<const GameSetIndex*> current{nullptr};
    Published() {
        kept.push_back(buildIndex(games));
        current.store(kept.back().get());
    }
};

Published& published() {
    // Never destroyed: the worker may still look while static objects go.
    static Published& instance = *new Published;
    return instance;
}

struct WindowNames {
    char className[platform::classNameBufferSize];
    char executable[platform::executableNameBufferSize];
};

// The executable is asked for (through `executable`, at most once) only when
// an entry that names one is reached.
template <typename Executable>
GameWindowKind classify(const GameSetIndex& index, const char* className, std::size_t classLength,
                        Executable&& executable) {
    GameWindowKind kind = GameWindowKind::none;
    const char* executableName = nullptr;
    for (const GameSetIndex::Entry& entry : index.entries) {
        if (entry.classLength != 0 &&
            (entry.classLength != classLength || std::memcmp(index.names.data() + entry.classAt, className, classLength) != 0))
            continue;
        if (entry.executableLength != 0) {
            if (!executableName) executableName = executable();
            if (!asciiCaseEqual(index.names.data() + entry.executableAt, executableName)) continue;
        }
        if (entry.mayLead) return GameWindowKind::mayLead;
        kind = GameWindowKind::minionOnly;
    }
    return kind;
}

}  // namespace

GameSet defaultGameSet() {
    return {{"GxWindowClass", "", GameRole::mayLead},
            {"GxWindowClassD3d", "", GameRole::mayLead},
            {"triuiScreen", "", GameRole::minionOnly}};
}

bool isUsableGameEntry(const GameEntry& entry) { return !entry.windowClass.empty() || !entry.executable.empty(); }

GameWindowKind classifyWindow(const GameSetIndex& index, const char* className, const char* executable) {
    return classify(index, className, std::strlen(className), [executable] { return executable; });
}

bool needsExecutable(const GameSetIndex& index) { return index.anyExecutable; }

void publishGameSet(const GameSet& games) {
    std::unique_ptr<GameSetIndex> index = buildIndex(games);
    Published& state = published();
    std::lock_guard lock(state.mutex);
    state.games = games;
    state.current.store(index.get(), std::memory_order_release);
    state.kept.push_back(std::move(index));
}

const GameSetIndex& currentGameSet() { return *published().current.load(std::memory_order_acquire); }

GameSet currentGames() {
    Published& state = published();
    std::lock_guard lock(state.mutex);
    return state.games;
}

GameWindowKind recentWindowKind(WindowId window) {
    const GameSetIndex& index = currentGameSet();
    WindowNames names;
    platform::recentWindowClassName(window, names.className, sizeof names.className);
    return classify(index, names.className, strnlen(names.className, sizeof names.className), [&] {
        platform::recentWindowExecutableName(window, names.executable, sizeof names.executable);
        return static_cast<const char*>(names.executable);
    });
}

GameWindowKind windowKind(WindowId window) {
    const GameSetIndex& index = currentGameSet();
    WindowNames names;
    platform::windowClassName(window, names.className, sizeof names.className);
    std::string executable;
    return classify(index, names.className, strnlen(names.className, sizeof names.className), [&] {
        executable = platform::windowExecutableName(window);
        return executable.c_str();
    });
}
