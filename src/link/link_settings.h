// The link's own part of the user's settings store (QSettings "HerdCaller"),
// in the group "link", apart from the window's keys:
//
//   link/publicKey            this PC's public key, Z85 text
//   link/secretKey            the secret key, protected by the platform
//                             (platform/secret_protection.h), base64 of that blob
//   link/listenPort           the port this PC listens on
//   link/listenAddress        the interface it listens on ("*": every one)
//   link/pairedPcs/<n>/...    address, port, publicKey (Z85) of each paired PC,
//                             and boundToAddress (true, or absent for false)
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

// An IPv4 address in dotted form, or a host name (letters, digits and hyphens
// in dot-separated labels); nothing else can be handed to the link, where one
// bad address would keep every other paired PC from linking.
bool isValidPcAddress(const std::string& address);
bool isIpAddress(const std::string& address);

// The paired PCs in stored order; entries whose address is not valid, whose
// port is 0 or whose key is not one valid Z85 key are left out, so one bad
// entry never stops the others.
std::vector<PairedPc> loadPairedPcs(QSettings& settings);
// Replaces the stored list.
void savePairedPcs(QSettings& settings, const std::vector<PairedPc>& pcs);

// defaultLinkPort unless a valid port is stored.
std::uint16_t loadListenPort(QSettings& settings);
void saveListenPort(QSettings& settings, std::uint16_t port);

// "*" unless an address is stored.
std::string loadListenAddress(QSettings& settings);
// "*" (every interface) removes the stored address.
void saveListenAddress(QSettings& settings, const std::string& address);

// Everything startLink needs, from the store; pairedPcs is empty (and the link
// stays off) when nothing is paired or no key pair is available.
LinkConfig loadLinkConfig(QSettings& settings);
