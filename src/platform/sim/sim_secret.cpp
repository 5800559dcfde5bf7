// The native build's stand-in for DPAPI: a marker and the bytes mixed with a
// fixed pattern. Anyone who can read the store can undo it; it only keeps the
// secret from appearing as itself (or as its base64 or Z85 text). What keeps
// other users out is the store's file mode: its owner's only.
#include "platform/secret_protection.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

constexpr std::uint8_t marker[] = {'s', 'i', 'm', '1'};

std::uint8_t scrambleByte(std::size_t index) { return static_cast<std::uint8_t>(0xA5 ^ (index * 29 + 7)); }

}  // namespace

std::vector<std::uint8_t> protectSecret(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> blob(marker, marker + sizeof marker);
    for (std::size_t i = 0; i < size; ++i) blob.push_back(data[i] ^ scrambleByte(i));
    return blob;
}

std::optional<std::vector<std::uint8_t>> unprotectSecret(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof marker || std::memcmp(data, marker, sizeof marker) != 0) return std::nullopt;
    std::vector<std::uint8_t> secret;
    for (std::size_t i = sizeof marker; i < size; ++i)
        secret.push_back(data[i] ^ scrambleByte(i - sizeof marker));
    return secret;
}

void restrictSecretStore(const std::string& storePath) {
    namespace fs = std::filesystem;
    if (storePath.empty()) return;
    const fs::path path(storePath);
    std::error_code error;
    // Made now, while it is still empty, so that the settings store's own
    // writes (which keep an existing file's mode) never create it wider.
    if (!fs::exists(path, error)) {
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
        std::ofstream create(path, std::ios::app);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
}

}  // namespace platform
