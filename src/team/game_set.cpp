#include "team/game_set.h"

#include "team/team.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

using platform::WindowId;

// Fixed-size entries, so matching reads plain arrays and a window's class and
// executable are compared without building a string. Names longer than a
// buffer can hold never match (no class or file name Windows allows is).
struct GameSetIndex {
    struct Entry {
        char windowClass[257] = {};
        char executable[platform::executableNameBufferSize] = {};
        bool mayLead = true;
    };
    std::vector<Entry> entries;
    bool anyExecutable = false;
};

namespace {

bool fits(const std::string& text, std::size_t capacity) { return text.size() < capacity; }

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
        if (!isUsableGameEntry(game) || !fits(game.windowClass, 257) ||
            !fits(game.executable, platform::executableNameBufferSize))
            continue;
        GameSetIndex::Entry& entry = index->entries.emplace_back();
        std::memcpy(entry.windowClass, game.windowClass.data(), game.windowClass.size());
        std::memcpy(entry.executable, game.executable.data(), game.executable.size());
        entry.mayLead = game.role == GameRole::mayLead;
        index->anyExecutable = index->anyExecutable || !game.executable.empty();
    }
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

}  // namespace

GameSet defaultGameSet() {
    return {{"GxWindowClass", "", GameRole::mayLead},
            {"GxWindowClassD3d", "", GameRole::mayLead},
            {"triuiScreen", "", GameRole::minionOnly}};
}

bool isUsableGameEntry(const GameEntry& entry) { return !entry.windowClass.empty() || !entry.executable.empty(); }

GameWindowKind classifyWindow(const GameSetIndex& index, const char* className, const char* executable) {
    GameWindowKind kind = GameWindowKind::none;
    for (const GameSetIndex::Entry& entry : index.entries) {
        if (entry.windowClass[0] != 0 && std::strcmp(entry.windowClass, className) != 0) continue;
        if (entry.executable[0] != 0 && !asciiCaseEqual(entry.executable, executable)) continue;
        if (entry.mayLead) return GameWindowKind::mayLead;
        kind = GameWindowKind::minionOnly;
    }
    return kind;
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
    names.executable[0] = 0;
    if (index.anyExecutable) platform::recentWindowExecutableName(window, names.executable, sizeof names.executable);
    return classifyWindow(index, names.className, names.executable);
}

GameWindowKind windowKind(WindowId window) {
    const GameSetIndex& index = currentGameSet();
    WindowNames names;
    platform::windowClassName(window, names.className, sizeof names.className);
    names.executable[0] = 0;
    if (index.anyExecutable) {
        const std::string executable = platform::windowExecutableName(window);
        std::memcpy(names.executable, executable.data(), std::min(executable.size(), sizeof names.executable - 1));
        names.executable[std::min(executable.size(), sizeof names.executable - 1)] = 0;
    }
    return classifyWindow(index, names.className, names.executable);
}
