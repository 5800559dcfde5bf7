// The user's DPAPI (crypt32): the blob can be opened only by the same user on
// the same PC, so a copied settings export does not carry a usable secret.
#include "platform/secret_protection.h"

#include "platform/win32/win32_windows.h"

#include <wincrypt.h>

namespace platform {

std::vector<std::uint8_t> protectSecret(const std::uint8_t* data, std::size_t size) {
    DATA_BLOB in{static_cast<DWORD>(size), const_cast<BYTE*>(data)};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"Herdcaller link key", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    std::vector<std::uint8_t> blob(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return blob;
}

std::optional<std::vector<std::uint8_t>> unprotectSecret(const std::uint8_t* data, std::size_t size) {
    DATA_BLOB in{static_cast<DWORD>(size), const_cast<BYTE*>(data)};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    std::vector<std::uint8_t> secret(out.pbData, out.pbData + out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return secret;
}

// The registry key belongs to the user already, and the blob in it opens only
// for that user.
void restrictSecretStore(const std::string&) {}

}  // namespace platform
