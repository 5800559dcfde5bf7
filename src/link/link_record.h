// One record as it crosses the network between paired PCs: 24 bytes (28 for
// a record that names members), little endian, with a version. Only this
// encoding is ours; ZeroMQ with CURVE frames, authenticates and encrypts the
// messages that carry it.
//
//   offset size  field
//        0    1  version (1: for every game window; 2: for the members named)
//        1    1  kind (1: a record for the game windows, 2: the pause state)
//        2    2  message number
//        4    4  wParam (low 32 bits; the rules never set more)
//        8    4  lParam of a key message (0 for a mouse message)
//       12    4  x of a mouse point, in 1/65536 of the main window's width
//       16    4  y of a mouse point, in 1/65536 of the main window's height
//       20    4  delay in milliseconds (-1 paced, 0 at once, positive: wait)
//       24    4  version 2 only: the receiving PC's members it is for (bit
//                n-1: member n of that PC's team); never 0
//
// Version 1 is the broadcast as it has always been, so a PC that knows only
// version 1 still receives every plain record; version 2 goes only to the
// one paired PC whose members a key map names. A pause record is always
// version 1.
//
// Mouse points travel relative to the main window, so a receiving PC whose
// game windows have other sizes maps them as the local delivery would.
//
// A pause record carries the player's pause state in the message field (0:
// broadcasting, 1: paused); every other field is zero.
#pragma once

#include "delivery/send_queue.h"
#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::uint8_t linkRecordVersion = 1;
inline constexpr std::uint8_t linkRecordMembersVersion = 2;
inline constexpr std::uint8_t linkRecordKindInput = 1;
inline constexpr std::uint8_t linkRecordKindPause = 2;
inline constexpr std::size_t linkRecordSize = 24;
inline constexpr std::size_t linkRecordMembersSize = 28;
// One full window width or height.
inline constexpr std::int32_t linkPointScale = 65536;
// Points may lie outside the main window (a drag past its edge), but not
// absurdly far: eight window sizes either way.
inline constexpr std::int32_t linkPointLimit = 8 * linkPointScale;
// The longest delay the rules queue is 500 ms; as much again is margin. A
// longer one is malformed.
inline constexpr std::int32_t linkDelayLimitMs = 1000;

struct LinkRecord {
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
    std::uint32_t keyLParam = 0;
    std::int32_t relativeX = 0;
    std::int32_t relativeY = 0;
    std::int32_t delayMs = 0;
    // 0: every game window of the receiving PC (version 1); else only these
    // of its members (version 2).
    std::uint32_t members = 0;
    friend bool operator==(const LinkRecord&, const LinkRecord&) = default;
};

using LinkRecordBytes = std::array<std::uint8_t, linkRecordSize>;
using LinkMembersRecordBytes = std::array<std::uint8_t, linkRecordMembersSize>;

// The messages the rules queue: key and system-key presses and releases, and
// the mouse messages they forward or repeat (no double-click messages).
bool isLinkMessage(std::uint32_t message);
bool isLinkMouseMessage(std::uint32_t message);

// A queued record as it goes out, with its members. The main window's outer
// rectangle turns a mouse point (client coordinates of the main window) into
// relative units. Nothing when the record is not one the link carries.
std::optional<LinkRecord> linkRecordFromRequest(const SendRequest& request, const platform::Rect& mainWindow);

// Version 1, for a record to every game window (its members are 0).
LinkRecordBytes encodeLinkRecord(const LinkRecord& record);
// Version 2, for a record that names members.
LinkMembersRecordBytes encodeLinkMembersRecord(const LinkRecord& record);
// Checks everything before use: size and version together, kind, message
// number, each field's range for that message, and for version 2 that it
// names at least one member. Nothing for a message that fails any.
std::optional<LinkRecord> decodeLinkRecord(const std::uint8_t* data, std::size_t size);

LinkRecordBytes encodeLinkPauseRecord(bool paused);
// The pause state, only from a well-formed pause record.
std::optional<bool> decodeLinkPauseRecord(const std::uint8_t* data, std::size_t size);

// A mouse point in relative units mapped into a window of the given outer
// rectangle, in that window's client coordinates, packed as an lParam.
std::uint64_t relativePointToLParam(std::int32_t relativeX, std::int32_t relativeY, const platform::Rect& window);
