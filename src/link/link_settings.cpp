/*
 * Reads and writes the link's key pair, listen port, listen address and paired-PC list in the
 * "link" group of a QSettings store. loadLinkConfig loads the paired PCs first and only touches
 * the keys when at least one is paired, so nothing is written for a player who never paired. The
 * secret passes through platform::protectSecret and base64 before it is stored, and a stored pair
 * is only reused when the public key derived from its secret matches the stored public text.
 * Address checks keep host names and dotted IPv4 apart, so a malformed entry is dropped before it
 * reaches the link.
 */
#include "link/link_settings.h"

#include "platform/secret_protection.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString group = QStringLiteral("link");

// Scoped group: every key here lives under "link/".
struct LinkGroup {
    QSettings& settings;
    // Opens the group on construction and closes it on destruction, so every early return leaves
    // the store back at its top level.
    explicit LinkGroup(QSettings& s) : settings(s) { settings.beginGroup(group); }
    ~LinkGroup() { settings.endGroup(); }
};

std::optional<CurveKey> storedSecret(QSettings& settings) {
    // A missing value reads as an empty blob and ends here with nothing.
    const QByteArray blob = QByteArray::fromBase64(settings.value(QStringLiteral("secretKey")).toByteArray());
    if (blob.isEmpty()) return std::nullopt;
    auto secret = platform::unprotectSecret(reinterpret_cast<const std::uint8_t*>(blob.constData()),
                                            static_cast<std::size_t>(blob.size()));
    // A blob that does not open to exactly 32 bytes counts as no stored secret, and
    // loadOrMakeLinkKeys then makes a new pair.
    if (!secret || secret->size() != CurveKey{}.size()) return std::nullopt;
    CurveKey key{};
    std::copy(secret->begin(), secret->end(), key.begin());
    // The unprotected copy is zeroed once its bytes are in the key.
    std::fill(secret->begin(), secret->end(), 0);
    return key;
}

std::optional<LinkKeyPair> storedPair(QSettings& settings) {
    const auto secret = storedSecret(settings);
    if (!secret) return std::nullopt;
    const auto derived = publicKeyOfSecret(*secret);
    const auto stored = parsePublicKeyText(settings.value(QStringLiteral("publicKey")).toString().toStdString());
    // A public key edited by hand (or a secret from another user) would make
    // every paired PC refuse us: start over with a pair that belongs together.
    if (!derived || !stored || *derived != *stored) return std::nullopt;
    // The public text is rebuilt from the derived key rather than taken from the store, so it is
    // exactly what the secret implies.
    return LinkKeyPair{publicKeyText(*derived), *secret};
}

bool isDigits(const std::string& text) {
    // Empty text is not digits, so an empty label fails here.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> labelsOf(const std::string& address) {
    // Starts with one empty label: "a..b" yields a, an empty label and b, and a trailing dot adds
    // an empty last label.
    std::vector<std::string> labels(1);
    for (const char c : address) {
        if (c == '.') labels.emplace_back();
        else labels.back() += c;
    }
    return labels;
}

// One to 63 letters, digits or hyphens, neither starting nor ending with a hyphen.
bool isHostLabel(const std::string& label) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    };
    return !label.empty() && label.size() <= 63 && std::all_of(label.begin(), label.end(), allowed) &&
           label.front() != '-' && label.back() != '-';
}

}  // namespace

bool isIpAddress(const std::string& address) {
    const std::vector<std::string> parts = labelsOf(address);
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
               // At most three digits and at most 255: "256" fails, while "010" passes as 10.
               return isDigits(part) && part.size() <= 3 && std::stoi(part) <= 255;
           });
}

bool isValidPcAddress(const std::string& address) {
    // 253 characters is the cap on the whole name.
    if (address.empty() || address.size() > 253) return false;
    const std::vector<std::string> labels = labelsOf(address);
    // Numbers and dots only read as an IPv4 address, never as a host name.
    const auto numeric = [](const std::string& label) { return label.empty() || isDigits(label); };
    // Example: "10.0.0" is all numeric but has three parts, so isIpAddress refuses it rather than
    // letting it pass as a host name.
    if (std::all_of(labels.begin(), labels.end(), numeric)) return isIpAddress(address);
    return std::all_of(labels.begin(), labels.end(), isHostLabel);
}

std::optional<LinkKeyPair> loadOrMakeLinkKeys(QSettings& settings) {
    // Natively the store is a file; the scrambled secret in it is only as
    // private as the file's mode.
    platform::restrictSecretStore(settings.fileName().toStdString());
    // Opened after the file's mode is set; every key read or written below lives under link/.
    LinkGroup scope(settings);
    if (auto pair = storedPair(settings)) return pair;
    auto pair = makeLinkKeyPair();
    if (!pair) return std::nullopt;
    const std::vector<std::uint8_t> blob = platform::protectSecret(pair->secretKey.data(), pair->secretKey.size());
    // When protection fails nothing is stored and no pair is returned, so the link stays off
    // rather than running with a key it could not keep.
    if (blob.empty()) return std::nullopt;
    const QByteArray bytes(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size()));
    settings.setValue(QStringLiteral("secretKey"), QString::fromLatin1(bytes.toBase64()));
    settings.setValue(QStringLiteral("publicKey"), QString::fromStdString(pair->publicKeyText));
    return pair;
}

std::vector<PairedPc> loadPairedPcs(QSettings& settings) {
    LinkGroup scope(settings);
    std::vector<PairedPc> pcs;
    const int count = settings.beginReadArray(QStringLiteral("pairedPcs"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // Trimmed on load, so stray blanks in the store do not make an address invalid.
        const std::string address = settings.value(QStringLiteral("address")).toString().trimmed().toStdString();
        bool portOk = false;
        const uint port = settings.value(QStringLiteral("port")).toUInt(&portOk);
        const auto key = parsePublicKeyText(settings.value(QStringLiteral("publicKey")).toString().toStdString());
        // An entry failing any check is skipped alone; the loop goes on with the next index.
        if (!isValidPcAddress(address) || !portOk || port == 0 || port > 65535 || !key) continue;
        // Entries from before the binding existed are bound to their key only.
        // The link compares the address a connection comes from as text, so a
        // PC known by a host name cannot be bound to it.
        const bool bound =
            settings.value(QStringLiteral("boundToAddress"), false).toBool() && isIpAddress(address);
        // The port range was checked above, so narrowing it to 16 bits keeps its value.
        pcs.push_back({address, static_cast<std::uint16_t>(port), *key, bound});
    }
    settings.endArray();
    return pcs;
}

void savePairedPcs(QSettings& settings, const std::vector<PairedPc>& pcs) {
    LinkGroup scope(settings);
    // Removing the whole array first drops entries past the new count and any boundToAddress left
    // from an entry that is no longer bound, since false is never written.
    settings.remove(QStringLiteral("pairedPcs"));
    settings.beginWriteArray(QStringLiteral("pairedPcs"), static_cast<int>(pcs.size()));
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(QStringLiteral("address"), QString::fromStdString(pcs[i].address));
        settings.setValue(QStringLiteral("port"), static_cast<uint>(pcs[i].port));
        settings.setValue(QStringLiteral("publicKey"), QString::fromStdString(publicKeyText(pcs[i].publicKey)));
        // Absent reads as false, so an unbound entry looks as it always did.
        if (pcs[i].boundToAddress) settings.setValue(QStringLiteral("boundToAddress"), true);
    }
    settings.endArray();
}

std::uint16_t loadListenPort(QSettings& settings) {
    LinkGroup scope(settings);
    bool ok = false;
    const uint port = settings.value(QStringLiteral("listenPort"), static_cast<uint>(defaultLinkPort)).toUInt(&ok);
    // A stored 0, a value over 65535 or text that is not a number falls back to defaultLinkPort.
    return ok && port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : defaultLinkPort;
}

void saveListenPort(QSettings& settings, std::uint16_t port) {
    LinkGroup scope(settings);
    settings.setValue(QStringLiteral("listenPort"), static_cast<uint>(port));
}

std::string loadListenAddress(QSettings& settings) {
    LinkGroup scope(settings);
    const QString address = settings.value(QStringLiteral("listenAddress")).toString().trimmed();
    // Missing or blank reads as "*", every interface.
    return address.isEmpty() ? std::string("*") : address.toStdString();
}

void saveListenAddress(QSettings& settings, const std::string& address) {
    LinkGroup scope(settings);
    // "*" is kept by removing the value, which loadListenAddress reads back as "*".
    if (address.empty() || address == "*")
        settings.remove(QStringLiteral("listenAddress"));
    else
        settings.setValue(QStringLiteral("listenAddress"), QString::fromStdString(address));
}

LinkConfig loadLinkConfig(QSettings& settings) {
    LinkConfig config;
    config.pairedPcs = loadPairedPcs(settings);
    // A player who never paired a PC gets no key pair written either.
    if (config.pairedPcs.empty()) return config;
    const auto keys = loadOrMakeLinkKeys(settings);
    // Without a key pair the link cannot authenticate, so the paired list is emptied and the link
    // stays off.
    if (!keys) {
        config.pairedPcs.clear();
        return config;
    }
    config.keys = *keys;
    // Port and address are read only when the link will run.
    config.listenPort = loadListenPort(settings);
    config.listenAddress = loadListenAddress(settings);
    return config;
}
