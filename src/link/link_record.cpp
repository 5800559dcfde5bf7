/*
 * Turns queued send requests into LinkRecord values and packs them into the fixed little-endian
 * byte layout, and back again. Outgoing mouse points go from the main window's client pixels to
 * 1/65536 units of its size in toRelative; relativePointToLParam maps them into a receiving
 * window, and both round through divideRounded. fieldsValid runs when a record is built and when
 * one is decoded, so only fields the rules can produce for that message are sent or accepted.
 * Pause records use the same 24 bytes with another kind byte and zeros elsewhere.
 */
#include "link/link_record.h"

#include "platform/window_messages.h"

using namespace platform;

namespace {

// Byte 0 holds the lowest 8 bits, so the layout does not depend on the host's byte order.
void putU16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void putU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::uint32_t getU16(const std::uint8_t* at) { return at[0] | (std::uint32_t{at[1]} << 8); }
std::uint32_t getU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{at[i]} << (8 * i);
    return value;
}

bool isKeyMessage(std::uint32_t m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// Rounded to the nearest whole unit, halves away from zero, so a point that
// goes to relative units and back lands on the pixel it started from.
std::int64_t divideRounded(std::int64_t numerator, std::int64_t denominator) {
    // A negative divisor is folded into the numerator, so the rounding below only deals with a
    // positive one.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Example: 7/2 gives (7+1)/2 = 4 and -7/2 gives -4, so halves round away from zero on both
    // sides.
    return numerator >= 0 ? (numerator + denominator / 2) / denominator : -((-numerator + denominator / 2) / denominator);
}

std::int32_t toRelative(std::int16_t coordinate, std::int32_t extent) {
    // A main window of zero width or height gives no scale; the point goes out as 0 instead of
    // dividing by zero.
    if (extent == 0) return 0;
    // Example: x = 400 in an 800-pixel-wide window gives 400*65536/800 = 32768, half the width.
    // The 64-bit product keeps 32767*65536 from overflowing.
    const std::int64_t relative = divideRounded(std::int64_t{coordinate} * linkPointScale, extent);
    // Clamped rather than refused, so a point far outside the window still goes out, at the edge
    // of the range fieldsValid accepts.
    if (relative > linkPointLimit) return linkPointLimit;
    if (relative < -linkPointLimit) return -linkPointLimit;
    return static_cast<std::int32_t>(relative);
}

bool withinPointLimit(std::int32_t value) { return value >= -linkPointLimit && value <= linkPointLimit; }

// The fields the rules can produce for this message, and nothing else.
bool fieldsValid(const LinkRecord& r) {
    // -1 means paced; anything below it, or above linkDelayLimitMs, is malformed.
    if (r.delayMs < -1 || r.delayMs > linkDelayLimitMs) return false;
    if (isKeyMessage(r.message)) {
        // A virtual key, and the hook's flags in the top byte of lParam.
        return r.wParam >= 1 && r.wParam <= 0xFE && (r.keyLParam & 0x00FFFFFF) == 0 && r.relativeX == 0 &&
               r.relativeY == 0;
    }
    // A mouse has two X buttons; Windows names them 1 and 2.
    if (r.message == WM_XBUTTONDOWN || r.message == WM_XBUTTONUP) {
        // The X button number is in wParam's high word.
        const std::uint32_t xButton = r.wParam >> 16;
        if (xButton != 1 && xButton != 2) return false;
    }
    const bool carriesMouseData = isWheelOrXButtonMessage(r.message);
    // For a mouse message: no bits in wParam's 0xFF00 byte, a high word only for messages
    // isWheelOrXButtonMessage accepts, no key lParam, and both points within linkPointLimit.
    return (r.wParam & 0xFF00) == 0 && (carriesMouseData || (r.wParam >> 16) == 0) && r.keyLParam == 0 &&
           withinPointLimit(r.relativeX) && withinPointLimit(r.relativeY);
}

}  // namespace

bool isLinkMouseMessage(std::uint32_t m) {
    return m == WM_MOUSEMOVE || isButtonDownMessage(m) || isButtonUpMessage(m) || m == WM_MOUSEWHEEL;
}

bool isLinkMessage(std::uint32_t m) { return isKeyMessage(m) || isLinkMouseMessage(m); }

std::optional<LinkRecord> linkRecordFromRequest(const SendRequest& request, const Rect& mainWindow) {
    // A value above 32 bits cannot fit the 4-byte fields, so such a request is not carried.
    if (!isLinkMessage(request.message) || request.wParam > 0xFFFFFFFF || request.lParam > 0xFFFFFFFF)
        return std::nullopt;
    LinkRecord record{.message = request.message,
                      .wParam = static_cast<std::uint32_t>(request.wParam),
                      .delayMs = request.delayMs,
                      .members = request.members};
    if (isLinkMouseMessage(request.message)) {
        // The int16 casts read each coordinate as signed, so a point left of or above the window
        // stays negative.
        const Point point = mouseLParamToPoint(request.lParam);
        record.relativeX = toRelative(static_cast<std::int16_t>(point.x), mainWindow.right - mainWindow.left);
        record.relativeY = toRelative(static_cast<std::int16_t>(point.y), mainWindow.bottom - mainWindow.top);
    } else {
        // A key record keeps lParam unchanged; fieldsValid then allows bits only in its top byte.
        record.keyLParam = static_cast<std::uint32_t>(request.lParam);
    }
    // The outgoing record passes the same check the receiver applies, so nothing is sent that
    // decodeLinkRecord would drop.
    if (!fieldsValid(record)) return std::nullopt;
    return record;
}

namespace {

// The 24 bytes both versions share.
void putCommonFields(std::uint8_t* bytes, std::uint8_t version, const LinkRecord& r) {
    bytes[0] = version;
    bytes[1] = linkRecordKindInput;
    putU16(&bytes[2], r.message);
    putU32(&bytes[4], r.wParam);
    putU32(&bytes[8], r.keyLParam);
    // Signed fields travel as their two's-complement bit pattern and are cast back on decode.
    putU32(&bytes[12], static_cast<std::uint32_t>(r.relativeX));
    putU32(&bytes[16], static_cast<std::uint32_t>(r.relativeY));
    putU32(&bytes[20], static_cast<std::uint32_t>(r.delayMs));
}

}  // namespace

LinkRecordBytes encodeLinkRecord(const LinkRecord& r) {
    LinkRecordBytes bytes{};
    putCommonFields(bytes.data(), linkRecordVersion, r);
    return bytes;
}

LinkMembersRecordBytes encodeLinkMembersRecord(const LinkRecord& r) {
    LinkMembersRecordBytes bytes{};
    putCommonFields(bytes.data(), linkRecordMembersVersion, r);
    // Bytes 24 to 27 exist only in version 2 and carry the member mask.
    putU32(&bytes[24], r.members);
    return bytes;
}

std::optional<LinkRecord> decodeLinkRecord(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    // Size and version must agree: a 24-byte version 2 record or a 28-byte version 1 record is
    // refused.
    const bool plain = size == linkRecordSize && data[0] == linkRecordVersion;
    const bool toMembers = size == linkRecordMembersSize && data[0] == linkRecordMembersVersion;
    // A pause record fails here on its kind byte; decodeLinkPauseRecord reads it instead.
    if ((!plain && !toMembers) || data[1] != linkRecordKindInput) return std::nullopt;
    const LinkRecord record{.message = getU16(&data[2]),
                            .wParam = getU32(&data[4]),
                            .keyLParam = getU32(&data[8]),
                            .relativeX = static_cast<std::int32_t>(getU32(&data[12])),
                            .relativeY = static_cast<std::int32_t>(getU32(&data[16])),
                            .delayMs = static_cast<std::int32_t>(getU32(&data[20])),
                            .members = toMembers ? getU32(&data[24]) : 0};
    // A record for no member at all would be the broadcast in disguise.
    if (toMembers && record.members == 0) return std::nullopt;
    // isLinkMessage is needed here because fieldsValid treats any number that is not a key message
    // as a mouse message.
    if (!isLinkMessage(record.message) || !fieldsValid(record)) return std::nullopt;
    return record;
}

LinkRecordBytes encodeLinkPauseRecord(bool paused) {
    LinkRecordBytes bytes{};
    bytes[0] = linkRecordVersion;
    bytes[1] = linkRecordKindPause;
    // The state goes in the message field; bytes 4 to 23 stay zero.
    putU16(&bytes[2], paused ? 1 : 0);
    return bytes;
}

std::optional<bool> decodeLinkPauseRecord(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size != linkRecordSize) return std::nullopt;
    if (data[0] != linkRecordVersion || data[1] != linkRecordKindPause) return std::nullopt;
    const std::uint32_t state = getU16(&data[2]);
    // A state other than 0 or 1, or any nonzero byte from 4 on, makes the record malformed.
    if (state > 1) return std::nullopt;
    for (std::size_t i = 4; i < linkRecordSize; ++i)
        if (data[i] != 0) return std::nullopt;
    return state == 1;
}

std::uint64_t relativePointToLParam(std::int32_t relativeX, std::int32_t relativeY, const Rect& window) {
    // The inverse of toRelative: 32768 in an 800-pixel width gives 32768*800/65536 = 400, the
    // pixel it started from.
    const auto x = static_cast<std::int32_t>(divideRounded(std::int64_t{relativeX} * (window.right - window.left), linkPointScale));
    const auto y = static_cast<std::int32_t>(divideRounded(std::int64_t{relativeY} * (window.bottom - window.top), linkPointScale));
    return pointToMouseLParam({x, y});
}
