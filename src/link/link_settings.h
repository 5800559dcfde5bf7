// The link's own part of the user's settings store (QSettings "HerdCaller"),
// in the group "link", apart from the window's keys:
//
//   link/publicKey            this PC's public key, Z85 text
//   link/secretKey            the secret key, protected by the platform
//                             (platform/secret_protection.h), base64 of that blob
//   link/listenPort           the port this PC listens on
//   link/listenAddress        the interface it listens on ("*": every one)
//   link/pairedPcs/<n>/...    address, port, publicKey (Z85) of each paired PC
//
// The secret is never stored as itself or as readable text.
#pragma once

#include "link/link_endpoint.h"

#include <optional>
#include <vector>

class QSettings;

// The stored key pair; a fresh one, stored at once, when none is stored or
// the stored one cannot be opened or does not belong together. Nothing only
// when no pair can be made or protected.
std::optional<LinkKeyPair> loadOrMakeLinkKeys(QSettings& settings);

// The paired PCs in stored order; entries with an empty address, a port of 0
// or a key that is not one valid Z85 key are left out.
std::vector<PairedPc> loadPairedPcs(QSettings& settings);
// Replaces the stored list.
void savePairedPcs(QSettings& settings, const std::vector<PairedPc>& pcs);

// defaultLinkPort unless a valid port is stored.
std::uint16_t loadListenPort(QSettings& settings);
void saveListenPort(QSettings& settings, std::uint16_t port);

// "*" unless an address is stored.
std::string loadListenAddress(QSettings& settings);

// Everything startLink needs, from the store; pairedPcs is empty (and the link
// stays off) when nothing is paired or no key pair is available.
LinkConfig loadLinkConfig(QSettings& settings);
