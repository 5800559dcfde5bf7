// This PC's CURVE key pair. The public half is shown (Z85, 40 characters) so
// the player can copy it to the other PC; the secret half is kept only as 32
// raw bytes and never turned into text here, so it cannot end up in a label,
// a log line or a readable settings value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using CurveKey = std::array<std::uint8_t, 32>;

struct LinkKeyPair {
    std::string publicKeyText;  // Z85
    CurveKey secretKey{};
};

// A fresh pair from libzmq's generator; nothing when CURVE is unavailable.
std::optional<LinkKeyPair> makeLinkKeyPair();
// The Z85 text of a public key as the player typed or pasted it (surrounding
// blanks ignored); nothing unless it is exactly one valid 40-character key.
std::optional<CurveKey> parsePublicKeyText(const std::string& text);
std::string publicKeyText(const CurveKey& key);
// The public key that belongs to a secret key; nothing when it cannot be derived.
std::optional<CurveKey> publicKeyOfSecret(const CurveKey& secretKey);
