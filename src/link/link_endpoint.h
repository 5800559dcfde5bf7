// One Herdcaller's end of the link to its paired PCs, over ZeroMQ with CURVE.
//
// It listens (a ROUTER socket, CURVE server) only while at least one PC is
// paired; a ZAP handler lets in only the paired PCs' public keys, so any other
// peer is refused during the handshake, before a record is read. Towards each
// paired PC it keeps one DEALER socket (CURVE client, the PC's public key as
// the server key) that ZeroMQ reconnects by itself; records go only to connected
// PCs and are never queued for later, so a PC that comes back does not replay
// stale keystrokes.
//
// Threads: the link thread owns the listening socket, the ZAP handler and the
// connection monitors; a delivery thread carries out what arrived, through a
// bounded queue, except that the link thread delivers a record that needs no
// wait itself when nothing is queued or under way. Sending runs on the
// caller's thread (the delivery worker), serialised by a mutex, and never
// blocks. The link thread also sends the player's pause toggles
// (broadcast/pause_announcement.h), within one poll interval of the key.
//
// Limits: a handshake not finished within 3 s ends the connection; a paired
// PC may send 2,000 records a second (a burst as large; releases always
// pass); a record may ask for a delay of 1,000 ms at most; when a connection
// drops, what it held is released ahead of everything else and what it sent
// that still waits is dropped.
#pragma once

#include "link/link_keys.h"
#include "link/link_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PairedPc {
    std::string address;  // an IP address or host name
    std::uint16_t port = 0;
    CurveKey publicKey{};
    // Its key is accepted only from `address`, compared as text with the
    // address the connection comes from: an IP address, never a host name
    // (the window offers binding only for those).
    bool boundToAddress = false;
    friend bool operator==(const PairedPc&, const PairedPc&) = default;
};

inline constexpr std::uint16_t defaultLinkPort = 47190;

struct LinkConfig {
    LinkKeyPair keys;
    // "*" for every interface; the tests listen on 127.0.0.1 only.
    std::string listenAddress = "*";
    std::uint16_t listenPort = defaultLinkPort;  // 0: any free port (tests)
    std::vector<PairedPc> pairedPcs;
    // Records waiting here for delivery at most.
    std::size_t receiveCapacity = 1024;
    // Records a second a paired PC may send, and as many in a burst
    // (link/record_budget.h); releases always pass.
    double recordsPerSecond = 2000;
    // A paired PC's player paused or resumed broadcasting; called on the link
    // thread, so it only hands the state over.
    std::function<void(bool paused)> onPauseState;
};

// What a paired PC's outgoing connection is doing, for the window.
enum class PairedPcState { connecting, connected, noAnswer };
// A peer refused at the key check because its key is not paired here: its
// public key (Z85) and address, newest first, a few at most.
struct RefusedPeer {
    std::string publicKey;
    std::string address;
    std::uint64_t attempts = 0;
};

struct LinkStatus {
    bool listening = false;
    std::uint16_t listenPort = 0;  // the port bound
    std::vector<bool> pairedPcConnected;  // in the order of LinkConfig::pairedPcs
    std::uint64_t recordsSent = 0;         // one per record and connected PC
    std::uint64_t recordsReceived = 0;     // accepted and queued for delivery
    std::uint64_t malformedDropped = 0;    // failed the checks, never delivered
    std::uint64_t overflowDropped = 0;     // past the receive queue's capacity
    std::uint64_t refusedConnections = 0;  // unpaired key, wrong mechanism or key
    std::uint64_t releasesAfterDrop = 0;   // keys and buttons released when a link dropped
    std::uint64_t pauseStatesSent = 0;     // one per pause toggle and connected PC
    std::uint64_t pauseStatesReceived = 0;
    std::vector<PairedPcState> pairedPcStates;  // in the order of LinkConfig::pairedPcs
    std::vector<RefusedPeer> refusedPeers;      // at most 8, newest first
    std::uint64_t sendFailures = 0;             // records that could not be handed to ZeroMQ
    std::uint64_t rateLimited = 0;              // records dropped by a paired PC's rate limit
};

struct LinkEndpoint;

// Nothing when no PC is paired (nothing listens then) or the port cannot be
// bound; `error` says why in the second case.
LinkEndpoint* startLink(const LinkConfig& config, std::string* error = nullptr);
// Stops both threads and closes every socket, without waiting for any
// record's delay: what still waits is dropped, except releases, which go out
// at once, as do the releases of what the paired PCs hold here. Returns
// within about one poll interval (50 ms).
void stopLink(LinkEndpoint* endpoint);
// To every connected paired PC, in the order of the calls; never waits. A
// record a connected PC's full queue cannot take is counted; for a release,
// that connection is ended as well, so the PC lets go of everything.
void sendToPairedPcs(LinkEndpoint& endpoint, const LinkRecord& record);
// The same to one paired PC only, by its place in LinkConfig::pairedPcs (a
// record for that PC's members); nothing for a place past the list.
void sendToPairedPc(LinkEndpoint& endpoint, std::size_t pc, const LinkRecord& record);
LinkStatus linkStatus(LinkEndpoint& endpoint);
// The paired PCs it was started with, in the order of pairedPcConnected.
const std::vector<PairedPc>& linkedPcs(const LinkEndpoint& endpoint);
