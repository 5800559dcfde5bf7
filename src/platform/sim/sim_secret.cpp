// The simulated desktop's stand-in for DPAPI: a marker and the bytes mixed
// with a fixed pattern. Anyone can undo it; it only keeps the secret from
// appearing as itself (or as its base64 or Z85 text) in the test stores.
#include "platform/secret_protection.h"

#include <cstring>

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

}  // namespace platform
