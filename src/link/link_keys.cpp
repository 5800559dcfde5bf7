/*
 * Wraps libzmq's CURVE helpers to make a key pair, read a pasted public key and derive a public
 * key from a secret, moving between 32 raw bytes and 40-character Z85 text. The secret's text form
 * only sits in local buffers that are zeroed once it has been encoded or decoded.
 */
#include "link/link_keys.h"

#include <zmq.h>

namespace {

// Strips spaces, tabs, CR and LF at both ends; all-blank text yields an empty string, which then
// fails the length check.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<LinkKeyPair> makeLinkKeyPair() {
    // 41 bytes: Z85 writes 40 characters for 32 bytes, plus the terminating NUL.
    char publicText[41] = {};
    char secretText[41] = {};
    if (zmq_curve_keypair(publicText, secretText) != 0) return std::nullopt;
    LinkKeyPair pair;
    pair.publicKeyText = publicText;
    // The result is kept so the secret's text can be wiped before either outcome returns.
    const bool decoded = zmq_z85_decode(pair.secretKey.data(), secretText) != nullptr;
    // The secret's text form lives only for these lines.
    for (char& c : secretText) c = 0;
    if (!decoded) return std::nullopt;
    return pair;
}

std::optional<CurveKey> parsePublicKeyText(const std::string& text) {
    const std::string key = trimmed(text);
    // zmq_z85_decode sizes its output from the text length, so only 40 characters fit the 32-byte
    // CurveKey.
    if (key.size() != 40) return std::nullopt;
    CurveKey bytes{};
    if (zmq_z85_decode(bytes.data(), key.c_str()) == nullptr) return std::nullopt;
    return bytes;
}

std::string publicKeyText(const CurveKey& key) {
    char text[41] = {};
    if (zmq_z85_encode(text, key.data(), key.size()) == nullptr) return {};
    return text;
}

std::optional<CurveKey> publicKeyOfSecret(const CurveKey& secretKey) {
    char secretText[41] = {};
    char publicText[41] = {};
    // zmq_curve_public works on Z85 text, so the secret is encoded briefly and wiped whatever the
    // outcome.
    const bool ok = zmq_z85_encode(secretText, secretKey.data(), secretKey.size()) != nullptr &&
                    zmq_curve_public(publicText, secretText) == 0;
    for (char& c : secretText) c = 0;
    if (!ok) return std::nullopt;
    // Decoding the derived text runs it through the same checks as a pasted key.
    return parsePublicKeyText(publicText);
}
