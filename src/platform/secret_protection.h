// Keeping a secret in the user's settings store in a form that is not readable
// text: on Windows the user's DPAPI key protects it (only this user on this PC
// can turn it back); the simulated desktop only scrambles it, which keeps it
// out of readable text in the tests and protects nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Empty when the secret cannot be protected.
std::vector<std::uint8_t> protectSecret(const std::uint8_t* data, std::size_t size);
// Nothing when the blob was not made by protectSecret for this user.
std::optional<std::vector<std::uint8_t>> unprotectSecret(const std::uint8_t* data, std::size_t size);

}  // namespace platform
