// Feeds arbitrary text to the key-list parser and checks what must hold for
// every input: no stored entry without a key, modifiers only alt/shift/control,
// and a text of nothing but separators is never an error.
#include "keys/key_parser.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool onlySeparators(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char(',') && c != QLatin1Char('\n')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const KeyListParseResult result = parseKeyList(text);
    for (const KeySpec& spec : result.keys) {
        require(spec.keyCode != 0);
        require(spec.modifiers.bits() <= 0b111);
        const auto codes = spec.modifiers.codes();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            require(codes[i] <= 2);
            if (i > 0) require(codes[i - 1] < codes[i]);
        }
    }
    if (onlySeparators(text)) require(!result.hasInvalidEntry && result.keys.empty());
    return 0;
}
