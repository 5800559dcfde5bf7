// Keeping a secret in the user's settings store in a form that is not readable
// text: on Windows the user's DPAPI key protects it (only this user on this PC
// can turn it back); the native build only scrambles it, which keeps it out of
// readable text, and relies on the store being a file only its owner can read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Empty when the secret cannot be protected.
std::vector<std::uint8_t> protectSecret(const std::uint8_t* data, std::size_t size);
// Nothing when the blob was not made by protectSecret for this user.
std::optional<std::vector<std::uint8_t>> unprotectSecret(const std::uint8_t* data, std::size_t size);
// Before a secret is kept in the settings store named `storePath` (what
// QSettings::fileName says): natively the store is a file, made (empty, if it
// is not there yet) and left readable and writable by its owner only, also
// when it was wider before; a store rewritten later keeps that mode. On
// Windows the store is the registry and DPAPI protects the secret: nothing.
void restrictSecretStore(const std::string& storePath);

}  // namespace platform
