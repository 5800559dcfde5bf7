// Feeds arbitrary bytes to the link's record decoders, as a paired PC (or a
// broken one) could send them, and checks what must hold for every input: a
// message is accepted only at the exact size of its version (24 bytes for
// version 1, 28 for version 2, which names at least one member), an accepted
// one encodes back to the very same bytes, and its fields lie in the ranges
// the rules produce.
#include "link/link_record.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<bool> paused = decodeLinkPauseRecord(data, size);
    const std::optional<LinkRecord> record = decodeLinkRecord(data, size);
    // One message is never both kinds.
    require(!(paused && record));
    if (paused) {
        const LinkRecordBytes again = encodeLinkPauseRecord(*paused);
        require(size == linkRecordSize && std::memcmp(again.data(), data, linkRecordSize) == 0);
    }
    if (!record) return 0;
    require(record->members == 0 ? size == linkRecordSize && data[0] == linkRecordVersion
                                 : size == linkRecordMembersSize && data[0] == linkRecordMembersVersion);
    require(isLinkMessage(record->message));
    // No wait longer than the rules make (500 ms) and the margin: 1,000 ms.
    require(record->delayMs >= -1 && record->delayMs <= 1000 && linkDelayLimitMs <= 1000);
    // A mouse has two X buttons, 1 and 2.
    if (record->message == 0x20B || record->message == 0x20C)
        require((record->wParam >> 16) == 1 || (record->wParam >> 16) == 2);
    require(record->relativeX >= -linkPointLimit && record->relativeX <= linkPointLimit);
    require(record->relativeY >= -linkPointLimit && record->relativeY <= linkPointLimit);
    if (record->members != 0) {
        const LinkMembersRecordBytes again = encodeLinkMembersRecord(*record);
        require(std::memcmp(again.data(), data, linkRecordMembersSize) == 0);
        return 0;
    }
    const LinkRecordBytes again = encodeLinkRecord(*record);
    require(std::memcmp(again.data(), data, linkRecordSize) == 0);
    return 0;
}
