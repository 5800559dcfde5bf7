#include "link/link_endpoint.h"

#include "broadcast/pause_announcement.h"
#include "delivery/delivery.h"
#include "link/held_inputs.h"
#include "link/received_records.h"
#include "link/record_budget.h"
#include "link/remote_delivery.h"

#include <zmq.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr int heartbeatIntervalMs = 1000;
constexpr int heartbeatTimeoutMs = 3000;
// A connection that has not finished the CURVE handshake by then is closed,
// so silent connections cannot hold descriptors for long.
constexpr int handshakeLimitMs = 3000;
constexpr int pollIntervalMs = 50;
// While a paired PC holds something down here, the link looks this often
// whether its connection still stands.
constexpr int holdersPollIntervalMs = 20;
// Messages read in one go before the link looks at everything else again.
constexpr int receiveBatch = 256;
constexpr std::size_t maxRefusedPeers = 8;
// A paired PC still not linked this long after the link started trying (or
// lost it) is shown as not answering.
constexpr std::int64_t noAnswerAfterMs = 5000;

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Peer {
    void* socket = nullptr;
    void* monitor = nullptr;
    std::string connectTo;
    std::atomic<bool> connected{false};
    // When it started trying, or lost its connection: long ago means no answer.
    std::atomic<std::int64_t> tryingSinceMs{0};
};

void setInt(void* socket, int option, int value) { zmq_setsockopt(socket, option, &value, sizeof value); }

void setCommonOptions(void* socket) {
    setInt(socket, ZMQ_LINGER, 0);
    setInt(socket, ZMQ_HEARTBEAT_IVL, heartbeatIntervalMs);
    setInt(socket, ZMQ_HEARTBEAT_TIMEOUT, heartbeatTimeoutMs);
    setInt(socket, ZMQ_HEARTBEAT_TTL, heartbeatTimeoutMs);
    setInt(socket, ZMQ_HANDSHAKE_IVL, handshakeLimitMs);
}

// A PAIR socket that reads the events of `socket`; null when monitoring fails.
void* monitorSocket(void* context, void* socket, const std::string& name, int events) {
    const std::string endpoint = "inproc://" + name;
    if (zmq_socket_monitor(socket, endpoint.c_str(), events) != 0) return nullptr;
    void* monitor = zmq_socket(context, ZMQ_PAIR);
    setInt(monitor, ZMQ_LINGER, 0);
    if (zmq_connect(monitor, endpoint.c_str()) != 0) {
        zmq_close(monitor);
        return nullptr;
    }
    return monitor;
}

struct MonitorEvent {
    std::uint16_t event = 0;
    std::uint32_t value = 0;  // for a disconnection, the connection's socket
};

// The next monitor message: the event number and its value.
MonitorEvent readMonitorEvent(void* monitor) {
    zmq_msg_t frame;
    zmq_msg_init(&frame);
    MonitorEvent event;
    if (zmq_msg_recv(&frame, monitor, ZMQ_DONTWAIT) >= 6) {
        const auto* data = static_cast<const std::uint8_t*>(zmq_msg_data(&frame));
        std::memcpy(&event.event, data, sizeof event.event);
        std::memcpy(&event.value, data + 2, sizeof event.value);
    }
    // The second frame names the address; it is not needed.
    while (zmq_msg_more(&frame)) {
        zmq_msg_close(&frame);
        zmq_msg_init(&frame);
        if (zmq_msg_recv(&frame, monitor, ZMQ_DONTWAIT) < 0) break;
    }
    zmq_msg_close(&frame);
    return event;
}

void sendFrame(void* socket, const void* data, std::size_t size, bool more) {
    zmq_send(socket, data, size, more ? ZMQ_SNDMORE : 0);
}

}  // namespace

// A paired PC's connection that holds keys or buttons down here. ZeroMQ
// names each connection anew (the routing id of the listening socket), so a
// PC that comes back is another connection and starts with nothing held.
struct HoldingConnection {
    std::uint32_t id = 0;
    HeldInputs held;
};

struct LinkEndpoint {
    LinkConfig config;
    void* context = nullptr;
    void* zap = nullptr;
    void* receiver = nullptr;
    void* receiverMonitor = nullptr;
    std::mutex sendMutex;  // the outgoing sockets are used from the sending threads
    std::vector<std::unique_ptr<Peer>> peers;
    ReceivedRecords received;
    // The look at this PC's desktop, used by whoever holds the delivery claim.
    WorkerView deliveryView;
    // The connections that hold something down here: the link thread's own.
    // Only these are asked after, each look, whether they still stand.
    std::vector<HoldingConnection> holders;
    std::chrono::steady_clock::time_point lastLookAtHolders;
    // Each paired PC's allowance of records (the link thread's own).
    std::vector<RecordBudget> budgets;
    // Guards what the window reads of refused strangers.
    std::mutex statusMutex;
    std::vector<RefusedPeer> refusedPeers;
    std::uint16_t boundPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<std::uint64_t> recordsSent{0}, recordsReceived{0}, malformedDropped{0}, refusedConnections{0},
        releasesAfterDrop{0}, pauseStatesSent{0}, pauseStatesReceived{0}, sendFailures{0}, rateLimited{0};
    // The pause toggles counted when the link last sent the state (the link
    // thread's own); toggles from before the start are not sent.
    std::uint32_t pauseTogglesSent = 0;
    std::thread linkThread;
    std::thread deliveryThread;
};

namespace {

// The paired PC a client key belongs to, when it comes from where that PC
// may: anywhere, or for a PC bound to its address only from there.
struct KeyCheck {
    std::optional<std::size_t> pc;
    bool paired = false;  // the key is paired, whatever the address
};

KeyCheck checkKey(const LinkEndpoint& endpoint, const std::vector<std::uint8_t>& key, const std::string& address) {
    KeyCheck check;
    if (key.size() != 32) return check;
    const auto& pcs = endpoint.config.pairedPcs;
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        if (std::memcmp(pcs[i].publicKey.data(), key.data(), 32) != 0) continue;
        check.paired = true;
        if (!pcs[i].boundToAddress || pcs[i].address == address) {
            check.pc = i;
            return check;
        }
    }
    return check;
}

// A stranger's key, newest first, a few at most, so the player can pair it.
void noteRefusedPeer(LinkEndpoint& endpoint, const std::vector<std::uint8_t>& key, const std::string& address) {
    CurveKey curveKey{};
    std::memcpy(curveKey.data(), key.data(), curveKey.size());
    const std::string text = publicKeyText(curveKey);
    std::lock_guard lock(endpoint.statusMutex);
    auto& peers = endpoint.refusedPeers;
    auto known = std::find_if(peers.begin(), peers.end(),
                              [&](const RefusedPeer& p) { return p.publicKey == text && p.address == address; });
    RefusedPeer peer{text, address, 0};
    if (known != peers.end()) {
        peer = *known;
        peers.erase(known);
    }
    ++peer.attempts;
    peers.insert(peers.begin(), peer);
    if (peers.size() > maxRefusedPeers) peers.resize(maxRefusedPeers);
}

// One ZAP request (RFC 27): version, request id, domain, address, identity,
// mechanism, then the mechanism's credentials. Only CURVE with a paired
// client key is let in.
void answerZapRequest(LinkEndpoint& endpoint) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (;;) {
        zmq_msg_t frame;
        zmq_msg_init(&frame);
        if (zmq_msg_recv(&frame, endpoint.zap, ZMQ_DONTWAIT) < 0) {
            zmq_msg_close(&frame);
            return;
        }
        const auto* data = static_cast<const std::uint8_t*>(zmq_msg_data(&frame));
        if (frames.size() < 8) frames.emplace_back(data, data + zmq_msg_size(&frame));
        const bool more = zmq_msg_more(&frame);
        zmq_msg_close(&frame);
        if (!more) break;
    }
    if (frames.size() < 2) return;
    const auto text = [](const std::vector<std::uint8_t>& f) { return std::string(f.begin(), f.end()); };
    const bool curve = frames.size() >= 7 && text(frames[0]) == "1.0" && text(frames[5]) == "CURVE";
    const std::string address = frames.size() >= 4 ? text(frames[3]) : std::string();
    const KeyCheck check = curve ? checkKey(endpoint, frames[6], address) : KeyCheck{};
    const bool allowed = check.pc.has_value();
    if (!allowed) ++endpoint.refusedConnections;
    if (curve && !check.paired && frames[6].size() == 32) noteRefusedPeer(endpoint, frames[6], address);
    // The user id names the paired PC; ZeroMQ hands it on with each message.
    const std::string userId = allowed ? std::to_string(*check.pc) : std::string();
    const char* status = allowed ? "200" : "400";
    sendFrame(endpoint.zap, "1.0", 3, true);
    sendFrame(endpoint.zap, frames[1].data(), frames[1].size(), true);
    sendFrame(endpoint.zap, status, 3, true);
    sendFrame(endpoint.zap, allowed ? "OK" : "Not paired", allowed ? 2 : 10, true);
    sendFrame(endpoint.zap, userId.data(), userId.size(), true);
    sendFrame(endpoint.zap, "", 0, false);
}

// The connection a record came by: ZeroMQ's own routing id, a zero byte and
// a 32-bit number it counts up for each connection. A peer cannot choose an
// id that starts with a zero byte, so these are never reused.
std::optional<std::uint32_t> connectionId(zmq_msg_t& frame) {
    if (zmq_msg_size(&frame) != 5) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(zmq_msg_data(&frame));
    if (data[0] != 0) return std::nullopt;
    std::uint32_t id = 0;
    std::memcpy(&id, data + 1, sizeof id);
    return id;
}

void noteHeldBy(LinkEndpoint& endpoint, std::uint32_t sender, const LinkRecord& record) {
    auto& holders = endpoint.holders;
    auto entry = std::find_if(holders.begin(), holders.end(), [&](const auto& h) { return h.id == sender; });
    if (entry == holders.end()) {
        HeldInputs held;
        noteHeldInput(held, record);
        if (!held.empty()) holders.push_back({sender, std::move(held)});
        return;
    }
    noteHeldInput(entry->held, record);
    if (entry->held.empty()) holders.erase(entry);
}

std::optional<std::size_t> pairedPcOfUserId(const LinkEndpoint& endpoint, const char* userId) {
    const std::string text(userId);
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::size_t index = std::stoul(text);
    if (index >= endpoint.config.pairedPcs.size()) return std::nullopt;
    return index;
}

// Reads one message; false when none was waiting.
bool receiveRecord(LinkEndpoint& endpoint) {
    zmq_msg_t message;
    zmq_msg_init(&message);
    if (zmq_msg_recv(&message, endpoint.receiver, ZMQ_DONTWAIT) < 0) {
        zmq_msg_close(&message);
        return false;
    }
    const std::optional<std::uint32_t> sender = connectionId(message);
    // After the connection's id, a record is one frame; anything else is
    // malformed as a whole.
    bool wellFramed = sender && zmq_msg_more(&message);
    std::vector<std::uint8_t> payload;
    std::optional<std::size_t> pc;
    if (wellFramed) {
        zmq_msg_close(&message);
        zmq_msg_init(&message);
        if (zmq_msg_recv(&message, endpoint.receiver, ZMQ_DONTWAIT) < 0) {
            zmq_msg_close(&message);
            ++endpoint.malformedDropped;
            return true;
        }
        const auto* data = static_cast<const std::uint8_t*>(zmq_msg_data(&message));
        payload.assign(data, data + std::min<std::size_t>(zmq_msg_size(&message), linkRecordMembersSize + 1));
        const char* userId = zmq_msg_gets(&message, "User-Id");
        pc = userId ? pairedPcOfUserId(endpoint, userId) : std::nullopt;
    }
    while (zmq_msg_more(&message)) {
        wellFramed = false;
        zmq_msg_close(&message);
        zmq_msg_init(&message);
        if (zmq_msg_recv(&message, endpoint.receiver, ZMQ_DONTWAIT) < 0) break;
    }
    zmq_msg_close(&message);
    if (!wellFramed || !pc) {
        ++endpoint.malformedDropped;
        return true;
    }
    const std::optional<LinkRecord> record = decodeLinkRecord(payload.data(), payload.size());
    const std::optional<bool> pauseState = decodeLinkPauseRecord(payload.data(), payload.size());
    const bool release = record && isReleaseRecord(*record);
    if (!takeFromRecordBudget(endpoint.budgets[*pc], std::chrono::steady_clock::now()) && !release) {
        ++endpoint.rateLimited;
        return true;
    }
    if (!record && pauseState) {
        if (endpoint.config.onPauseState) endpoint.config.onPauseState(*pauseState);
        ++endpoint.pauseStatesReceived;
        return true;
    }
    if (!record) {
        ++endpoint.malformedDropped;
        return true;
    }
    ++endpoint.recordsReceived;
    noteHeldBy(endpoint, *sender, *record);
    // Nothing before it is still to be carried out: one thread hop less.
    if (deliversWithoutWaiting(*record) && claimIdleDelivery(endpoint.received)) {
        endpoint.deliveryView.current = false;
        deliverRemoteRecord(*record, endpoint.deliveryView);
        finishDelivery(endpoint.received);
        return true;
    }
    pushReceivedRecord(endpoint.received, *record, *sender);
    return true;
}

// Whether the connection is gone: a message to it cannot be routed. ZeroMQ
// says so as soon as it knows of the drop, while records the connection sent
// before may still wait to be read; those come in as if from a connection of
// their own, are delivered, and are released at the next look.
bool connectionGone(LinkEndpoint& endpoint, std::uint32_t id) {
    std::uint8_t routingId[5] = {0};
    std::memcpy(routingId + 1, &id, sizeof id);
    if (zmq_send(endpoint.receiver, routingId, sizeof routingId, ZMQ_SNDMORE | ZMQ_DONTWAIT) < 0)
        return zmq_errno() == EHOSTUNREACH;
    // The far end reads and forgets this empty message.
    zmq_send(endpoint.receiver, "", 0, ZMQ_DONTWAIT);
    return false;
}

// A paired PC is gone (closed, crashed, cable): nothing it held down may stay
// down here, and nothing it sent that still waits is carried out after that.
void releaseWhatDroppedConnectionsHeld(LinkEndpoint& endpoint) {
    auto& holders = endpoint.holders;
    for (auto entry = holders.begin(); entry != holders.end();) {
        if (!connectionGone(endpoint, entry->id)) {
            ++entry;
            continue;
        }
        const std::vector<LinkRecord> releases = takeReleasesOfHeldInputs(entry->held);
        endpoint.releasesAfterDrop += releases.size();
        putReleasesFirst(endpoint.received, entry->id, releases);
        entry = holders.erase(entry);
    }
}

// To every paired PC, or only to the one at index `only`.
void sendBytesToPairedPcs(LinkEndpoint& endpoint, const std::uint8_t* bytes, std::size_t size,
                          std::atomic<std::uint64_t>& sent, bool release,
                          std::optional<std::size_t> only = std::nullopt) {
    std::lock_guard lock(endpoint.sendMutex);
    for (std::size_t i = 0; i < endpoint.peers.size(); ++i) {
        if (only && *only != i) continue;
        const auto& peer = endpoint.peers[i];
        if (zmq_send(peer->socket, bytes, size, ZMQ_DONTWAIT) == static_cast<int>(size)) {
            ++sent;
            continue;
        }
        // Not connected: nothing is sent to a PC that is not there, and it
        // holds nothing of ours. Connected: its send queue is full.
        if (!peer->connected) continue;
        ++endpoint.sendFailures;
        if (!release) continue;
        // A lost release would leave the key held over there for as long as
        // the connection stands: it ends now, so the other PC lets go of
        // everything this one held there, and a new one starts.
        zmq_disconnect(peer->socket, peer->connectTo.c_str());
        zmq_connect(peer->socket, peer->connectTo.c_str());
        peer->connected = false;
        peer->tryingSinceMs = steadyMs();
    }
}

// The player toggled the pause key here since the last look: the paired PCs
// pause or resume with this one.
void sendPauseToggle(LinkEndpoint& endpoint) {
    const PauseAnnouncement announcement = lastPauseAnnouncement();
    if (announcement.toggles == endpoint.pauseTogglesSent) return;
    endpoint.pauseTogglesSent = announcement.toggles;
    const LinkRecordBytes bytes = encodeLinkPauseRecord(announcement.paused);
    sendBytesToPairedPcs(endpoint, bytes.data(), bytes.size(), endpoint.pauseStatesSent, false);
}

// The empty messages the paired PCs' own looks after this PC's connection
// send back; nothing else ever comes this way.
void readProbes(LinkEndpoint& endpoint) {
    std::lock_guard lock(endpoint.sendMutex);
    char ignored[1];
    for (const auto& peer : endpoint.peers)
        while (zmq_recv(peer->socket, ignored, sizeof ignored, ZMQ_DONTWAIT) >= 0) {
        }
}

void runLinkThread(LinkEndpoint& endpoint) {
    for (;;) {
        if (endpoint.stopping) {
            // Every connection ends with the link: what came by it and is
            // held here is let go.
            for (HoldingConnection& holder : endpoint.holders) {
                const std::vector<LinkRecord> releases = takeReleasesOfHeldInputs(holder.held);
                endpoint.releasesAfterDrop += releases.size();
                putReleasesFirst(endpoint.received, holder.id, releases);
            }
            endpoint.holders.clear();
            return;
        }
        sendPauseToggle(endpoint);
        const auto now = std::chrono::steady_clock::now();
        if (now - endpoint.lastLookAtHolders >= std::chrono::milliseconds(holdersPollIntervalMs)) {
            endpoint.lastLookAtHolders = now;
            releaseWhatDroppedConnectionsHeld(endpoint);
            readProbes(endpoint);
        }
        std::vector<zmq_pollitem_t> items;
        items.push_back({endpoint.zap, 0, ZMQ_POLLIN, 0});
        items.push_back({endpoint.receiver, 0, ZMQ_POLLIN, 0});
        items.push_back({endpoint.receiverMonitor, 0, ZMQ_POLLIN, 0});
        for (const auto& peer : endpoint.peers) items.push_back({peer->monitor, 0, ZMQ_POLLIN, 0});
        const int pollMs = endpoint.holders.empty() ? pollIntervalMs : holdersPollIntervalMs;
        if (zmq_poll(items.data(), static_cast<int>(items.size()), pollMs) <= 0) continue;
        if (items[0].revents & ZMQ_POLLIN) answerZapRequest(endpoint);
        if (items[1].revents & ZMQ_POLLIN)
            for (int i = 0; i < receiveBatch && receiveRecord(endpoint); ++i) {
            }
        if (items[2].revents & ZMQ_POLLIN) {
            const MonitorEvent event = readMonitorEvent(endpoint.receiverMonitor);
            if (event.event == ZMQ_EVENT_HANDSHAKE_FAILED_PROTOCOL ||
                event.event == ZMQ_EVENT_HANDSHAKE_FAILED_NO_DETAIL)
                ++endpoint.refusedConnections;
        }
        for (std::size_t i = 0; i < endpoint.peers.size(); ++i) {
            if (!(items[3 + i].revents & ZMQ_POLLIN)) continue;
            const MonitorEvent event = readMonitorEvent(endpoint.peers[i]->monitor);
            Peer& peer = *endpoint.peers[i];
            if (event.event == ZMQ_EVENT_HANDSHAKE_SUCCEEDED) peer.connected = true;
            if (event.event == ZMQ_EVENT_DISCONNECTED && peer.connected.exchange(false)) peer.tryingSinceMs = steadyMs();
        }
    }
}

// Once the link stops, only what needs no wait goes on, and releases, at once.
void deliverReceivedRecord(ReceivedRecords& received, LinkRecord record, WorkerView& view) {
    if (record.delayMs != 0 && delaysAbandoned(received)) {
        if (!isReleaseRecord(record)) return;
        record.delayMs = 0;
    }
    deliverRemoteRecord(record, view, [&](std::uint32_t ms) { return waitForRecord(received, ms); });
}

void runDeliveryThread(LinkEndpoint& endpoint) {
    WorkerView& view = endpoint.deliveryView;
    for (;;) {
        auto record = tryTakeReceivedRecord(endpoint.received);
        if (!record) {
            record = takeReceivedRecord(endpoint.received);
            // A record that finds this thread idle sees the desktop of its
            // own moment.
            if (record) view.current = false;
        }
        // Closed, and everything that came in is delivered.
        if (!record) return;
        deliverReceivedRecord(endpoint.received, *record, view);
        finishDelivery(endpoint.received);
    }
}

bool setKey(void* socket, int option, const CurveKey& key) {
    return zmq_setsockopt(socket, option, key.data(), key.size()) == 0;
}

void closeSockets(LinkEndpoint& endpoint) {
    for (auto& peer : endpoint.peers) {
        if (peer->monitor) zmq_close(peer->monitor);
        if (peer->socket) zmq_close(peer->socket);
    }
    endpoint.peers.clear();
    for (void* socket : {endpoint.receiverMonitor, endpoint.receiver, endpoint.zap})
        if (socket) zmq_close(socket);
    if (endpoint.context) zmq_ctx_term(endpoint.context);
}

}  // namespace

LinkEndpoint* startLink(const LinkConfig& config, std::string* error) {
    if (config.pairedPcs.empty()) return nullptr;
    auto endpoint = std::make_unique<LinkEndpoint>();
    endpoint->config = config;
    endpoint->pauseTogglesSent = lastPauseAnnouncement().toggles;
    endpoint->received.capacity = config.receiveCapacity;
    endpoint->budgets.assign(config.pairedPcs.size(), RecordBudget{.perSecond = config.recordsPerSecond,
                                                                   .burst = config.recordsPerSecond,
                                                                   .tokens = config.recordsPerSecond});
    const auto fail = [&](const std::string& why) -> LinkEndpoint* {
        if (error) *error = why + ": " + zmq_strerror(zmq_errno());
        closeSockets(*endpoint);
        return nullptr;
    };
    const std::optional<CurveKey> ownPublic = parsePublicKeyText(config.keys.publicKeyText);
    if (!ownPublic || zmq_has("curve") == 0) return fail("no usable key pair");

    endpoint->context = zmq_ctx_new();
    // The ZAP handler is bound before anything listens, so no connection is
    // ever let in without its say.
    endpoint->zap = zmq_socket(endpoint->context, ZMQ_REP);
    setInt(endpoint->zap, ZMQ_LINGER, 0);
    if (zmq_bind(endpoint->zap, "inproc://zeromq.zap.01") != 0) return fail("cannot start the key check");

    // A router, so that each record comes with its connection's own id and a
    // connection's drop can be asked after.
    endpoint->receiver = zmq_socket(endpoint->context, ZMQ_ROUTER);
    setInt(endpoint->receiver, ZMQ_ROUTER_MANDATORY, 1);
    setCommonOptions(endpoint->receiver);
    setInt(endpoint->receiver, ZMQ_CURVE_SERVER, 1);
    setInt(endpoint->receiver, ZMQ_RCVHWM, static_cast<int>(config.receiveCapacity));
    // A message far larger than any record ends that peer's connection in
    // ZeroMQ itself, before it is read here. The limit counts the CURVE
    // handshake's own commands too, which take a few hundred bytes.
    const std::int64_t largest = 1024;
    zmq_setsockopt(endpoint->receiver, ZMQ_MAXMSGSIZE, &largest, sizeof largest);
    setKey(endpoint->receiver, ZMQ_CURVE_SECRETKEY, config.keys.secretKey);
    endpoint->receiverMonitor =
        monitorSocket(endpoint->context, endpoint->receiver, "herdcaller-receiver-events",
                      ZMQ_EVENT_DISCONNECTED | ZMQ_EVENT_HANDSHAKE_FAILED_PROTOCOL |
                          ZMQ_EVENT_HANDSHAKE_FAILED_NO_DETAIL);
    if (!endpoint->receiverMonitor) return fail("cannot watch the listening socket");
    const std::string port = config.listenPort == 0 ? "*" : std::to_string(config.listenPort);
    const std::string listenOn = "tcp://" + config.listenAddress + ":" + port;
    if (zmq_bind(endpoint->receiver, listenOn.c_str()) != 0) return fail("cannot listen on " + listenOn);
    char bound[256] = {};
    std::size_t boundSize = sizeof bound;
    zmq_getsockopt(endpoint->receiver, ZMQ_LAST_ENDPOINT, bound, &boundSize);
    const std::string boundText(bound);
    endpoint->boundPort = static_cast<std::uint16_t>(std::stoi(boundText.substr(boundText.rfind(':') + 1)));

    for (std::size_t i = 0; i < config.pairedPcs.size(); ++i) {
        const PairedPc& pc = config.pairedPcs[i];
        auto peer = std::make_unique<Peer>();
        peer->socket = zmq_socket(endpoint->context, ZMQ_DEALER);
        setCommonOptions(peer->socket);
        // Only to a completed connection, and never queued for a later one.
        setInt(peer->socket, ZMQ_IMMEDIATE, 1);
        setInt(peer->socket, ZMQ_SNDHWM, 1000);
        setInt(peer->socket, ZMQ_RECONNECT_IVL, 200);
        setInt(peer->socket, ZMQ_RECONNECT_IVL_MAX, 2000);
        setKey(peer->socket, ZMQ_CURVE_SERVERKEY, pc.publicKey);
        setKey(peer->socket, ZMQ_CURVE_PUBLICKEY, *ownPublic);
        setKey(peer->socket, ZMQ_CURVE_SECRETKEY, config.keys.secretKey);
        peer->monitor = monitorSocket(endpoint->context, peer->socket, "herdcaller-peer-events-" + std::to_string(i),
                                      ZMQ_EVENT_HANDSHAKE_SUCCEEDED | ZMQ_EVENT_DISCONNECTED);
        endpoint->peers.push_back(std::move(peer));
        if (!endpoint->peers.back()->monitor) return fail("cannot watch a paired PC's connection");
        const std::string connectTo = "tcp://" + pc.address + ":" + std::to_string(pc.port);
        endpoint->peers.back()->connectTo = connectTo;
        endpoint->peers.back()->tryingSinceMs = steadyMs();
        if (zmq_connect(endpoint->peers.back()->socket, connectTo.c_str()) != 0)
            return fail("cannot connect to " + connectTo);
    }

    LinkEndpoint* started = endpoint.release();
    started->linkThread = std::thread(runLinkThread, std::ref(*started));
    started->deliveryThread = std::thread(runDeliveryThread, std::ref(*started));
    return started;
}

void stopLink(LinkEndpoint* endpoint) {
    if (!endpoint) return;
    // The delivery thread stops waiting at once; the link thread hands it the
    // releases of what the paired PCs hold here, within one poll interval.
    abandonDelays(endpoint->received);
    endpoint->stopping = true;
    endpoint->linkThread.join();
    closeReceivedRecords(endpoint->received);
    endpoint->deliveryThread.join();
    {
        std::lock_guard lock(endpoint->sendMutex);
        closeSockets(*endpoint);
    }
    delete endpoint;
}

namespace {

// In the version the record needs: a PC that knows only version 1 still
// gets every record that names no members.
void sendRecord(LinkEndpoint& endpoint, const LinkRecord& record, std::optional<std::size_t> only) {
    const bool release = isReleaseRecord(record);
    if (record.members == 0) {
        const LinkRecordBytes bytes = encodeLinkRecord(record);
        sendBytesToPairedPcs(endpoint, bytes.data(), bytes.size(), endpoint.recordsSent, release, only);
        return;
    }
    const LinkMembersRecordBytes bytes = encodeLinkMembersRecord(record);
    sendBytesToPairedPcs(endpoint, bytes.data(), bytes.size(), endpoint.recordsSent, release, only);
}

}  // namespace

void sendToPairedPcs(LinkEndpoint& endpoint, const LinkRecord& record) { sendRecord(endpoint, record, std::nullopt); }

void sendToPairedPc(LinkEndpoint& endpoint, std::size_t pc, const LinkRecord& record) {
    if (pc >= endpoint.peers.size()) return;
    sendRecord(endpoint, record, pc);
}

LinkStatus linkStatus(LinkEndpoint& endpoint) {
    LinkStatus status;
    status.listening = true;
    status.listenPort = endpoint.boundPort;
    const std::int64_t now = steadyMs();
    for (const auto& peer : endpoint.peers) {
        const bool connected = peer->connected;
        status.pairedPcConnected.push_back(connected);
        status.pairedPcStates.push_back(connected                                     ? PairedPcState::connected
                                        : now - peer->tryingSinceMs >= noAnswerAfterMs ? PairedPcState::noAnswer
                                                                                       : PairedPcState::connecting);
    }
    status.recordsSent = endpoint.recordsSent;
    status.recordsReceived = endpoint.recordsReceived;
    status.malformedDropped = endpoint.malformedDropped;
    status.overflowDropped = droppedReceivedRecords(endpoint.received);
    status.refusedConnections = endpoint.refusedConnections;
    status.releasesAfterDrop = endpoint.releasesAfterDrop;
    status.pauseStatesSent = endpoint.pauseStatesSent;
    status.pauseStatesReceived = endpoint.pauseStatesReceived;
    status.sendFailures = endpoint.sendFailures;
    status.rateLimited = endpoint.rateLimited;
    {
        std::lock_guard lock(endpoint.statusMutex);
        status.refusedPeers = endpoint.refusedPeers;
    }
    return status;
}

const std::vector<PairedPc>& linkedPcs(const LinkEndpoint& endpoint) { return endpoint.config.pairedPcs; }
