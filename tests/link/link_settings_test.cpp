// The link's part of the settings store: the key pair is made once and kept,
// the secret never appears readable in the stored text, the pairing list goes
// round the store, and nothing lands outside the "link" group.
#include "link/link_settings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class LinkSettings : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("HerdCaller.ini")); }
    std::unique_ptr<QSettings> open() { return std::make_unique<QSettings>(path(), QSettings::IniFormat); }
    // The store as it lies on disk.
    QByteArray storedText() {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
};

// Every readable form a 32-byte secret could take in a text store.
std::vector<QByteArray> readableForms(const CurveKey& secret) {
    const QByteArray raw(reinterpret_cast<const char*>(secret.data()), static_cast<int>(secret.size()));
    return {raw, raw.toHex(), raw.toHex().toUpper(), raw.toBase64(),
            raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
            QByteArray::fromStdString(publicKeyText(secret))};
}

TEST_F(LinkSettings, KeyPairIsMadeOnceThenReadBackTheSame) {
    const auto first = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(first);
    const auto second = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->publicKeyText, first->publicKeyText);
    EXPECT_EQ(second->secretKey, first->secretKey);
    EXPECT_EQ(publicKeyOfSecret(first->secretKey), parsePublicKeyText(first->publicKeyText));
}

TEST_F(LinkSettings, SecretNeverAppearsReadableInTheStore) {
    const auto pair = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(pair);
    savePairedPcs(*open(), {{"127.0.0.1", 47190, *parsePublicKeyText(pair->publicKeyText)}});
    const QByteArray text = storedText();
    ASSERT_TRUE(text.contains(QByteArray::fromStdString(pair->publicKeyText)));
    for (const QByteArray& form : readableForms(pair->secretKey))
        EXPECT_FALSE(text.contains(form)) << "secret readable as " << form.toStdString();
    // Nor one decoding away: no stored value, read as base64 or hex, holds it.
    const QByteArray raw = readableForms(pair->secretKey).front();
    auto settings = open();
    for (const QString& key : settings->allKeys()) {
        const QByteArray value = settings->value(key).toString().toLatin1();
        EXPECT_FALSE(QByteArray::fromBase64(value).contains(raw)) << key.toStdString();
        EXPECT_FALSE(QByteArray::fromHex(value).contains(raw)) << key.toStdString();
    }
}

TEST_F(LinkSettings, EverythingStaysInTheLinkGroup) {
    const auto pair = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(pair);
    savePairedPcs(*open(), {{"10.0.0.2", 5000, *parsePublicKeyText(pair->publicKeyText)}});
    saveListenPort(*open(), 47191);
    auto settings = open();
    EXPECT_EQ(settings->childKeys(), QStringList{});
    EXPECT_EQ(settings->childGroups(), QStringList{QStringLiteral("link")});
    settings->beginGroup(QStringLiteral("link"));
    EXPECT_EQ(settings->allKeys(), (QStringList{"listenPort", "pairedPcs/1/address", "pairedPcs/1/port",
                                                 "pairedPcs/1/publicKey", "pairedPcs/size", "publicKey",
                                                 "secretKey"}));
}

TEST_F(LinkSettings, APairThatDoesNotBelongTogetherIsReplaced) {
    const auto first = loadOrMakeLinkKeys(*open());
    const auto other = makeLinkKeyPair();
    ASSERT_TRUE(first && other);
    // A public key edited by hand, then a secret that is not a protected blob.
    open()->setValue(QStringLiteral("link/publicKey"), QString::fromStdString(other->publicKeyText));
    const auto afterEdit = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(afterEdit);
    EXPECT_NE(afterEdit->publicKeyText, first->publicKeyText);
    EXPECT_NE(afterEdit->publicKeyText, other->publicKeyText);
    EXPECT_EQ(publicKeyOfSecret(afterEdit->secretKey), parsePublicKeyText(afterEdit->publicKeyText));
    open()->setValue(QStringLiteral("link/secretKey"), QStringLiteral("AAAA"));
    const auto afterGarbage = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(afterGarbage);
    EXPECT_NE(afterGarbage->publicKeyText, afterEdit->publicKeyText);
    EXPECT_EQ(loadOrMakeLinkKeys(*open())->publicKeyText, afterGarbage->publicKeyText);
}

TEST_F(LinkSettings, PairedPcsGoRoundTheStoreAndBadEntriesAreLeftOut) {
    const CurveKey keyA = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
    const CurveKey keyB = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
    const std::vector<PairedPc> pcs = {{"192.168.1.20", 47190, keyA}, {"pc-two.lan", 1, keyB}};
    savePairedPcs(*open(), pcs);
    EXPECT_EQ(loadPairedPcs(*open()), pcs);

    struct Entry {
        const char* address;
        QVariant port;
        QString key;
    };
    const QString good = QString::fromStdString(publicKeyText(keyA));
    const Entry entries[] = {
        {"10.0.0.1", 47190, good},           // kept
        {"", 47190, good},                   // no address
        {"10.0.0.3", 0, good},               // port 0
        {"10.0.0.4", 65536, good},           // beyond the ports
        {"10.0.0.5", "http", good},          // not a number
        {"10.0.0.6", 47190, good.left(39)},  // short key
        {"10.0.0.7", 47190, good + "A"},     // long key
        {"10.0.0.8", 47190, QString(40, QLatin1Char('"'))},  // not Z85
        {" 10.0.0.9 ", 80, QStringLiteral("  ") + good},     // blanks ignored
    };
    {
        auto settings = open();
        settings->beginGroup(QStringLiteral("link"));
        settings->beginWriteArray(QStringLiteral("pairedPcs"));
        int i = 0;
        for (const Entry& entry : entries) {
            settings->setArrayIndex(i++);
            settings->setValue(QStringLiteral("address"), QString::fromLatin1(entry.address));
            settings->setValue(QStringLiteral("port"), entry.port);
            settings->setValue(QStringLiteral("publicKey"), entry.key);
        }
        settings->endArray();
    }
    EXPECT_EQ(loadPairedPcs(*open()), (std::vector<PairedPc>{{"10.0.0.1", 47190, keyA}, {"10.0.0.9", 80, keyA}}));
}

// The native build's store is a file: with the secret in it, its owner's only,
// whether the key pair makes the file or finds it open to everyone, and still
// after the store rewrites it.
TEST_F(LinkSettings, TheStoreWithTheSecretIsItsOwnersOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build keeps the secret in the registry under DPAPI";
#else
    namespace fs = std::filesystem;
    const auto mode = [&] { return fs::status(path().toStdString()).permissions() & fs::perms::all; };
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(loadOrMakeLinkKeys(*open()));
    EXPECT_EQ(mode(), ownerOnly);

    fs::permissions(path().toStdString(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const auto pair = loadOrMakeLinkKeys(*open());
    ASSERT_TRUE(pair);
    EXPECT_EQ(mode(), ownerOnly);
    savePairedPcs(*open(), {{"10.0.0.2", 5000, *parsePublicKeyText(pair->publicKeyText)}});
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_TRUE(storedText().contains(QByteArray::fromStdString(pair->publicKeyText)));
#endif
}

TEST(PcAddress, OnlyAnIpv4AddressOrAHostNamePasses) {
    const std::vector<std::string> good = {"192.168.1.20", "10.0.0.1", "255.255.255.255", "0.0.0.0", "gaming-pc",
                                           "pc-two.lan", "3com.example", "A.b-c.D", std::string(63, 'a') + ".lan"};
    const std::vector<std::string> bad = {"",           "my gaming pc", " pc",          "pc ",        "pc\t2",
                                          "256.1.1.1",  "1.2.3",        "1.2.3.4.5",    "1..2.3",     "-pc",
                                          "pc-",        "pc_2",         "pc;rm",        "pc:5000",    "::1",
                                          "[::1]",      "tcp://pc",     "pc..lan",      ".pc",        "pc.",
                                          "1.2.3.0004", std::string(64, 'a'),           "p\xc3\xa9"};
    std::vector<std::string> failedGood, passedBad;
    for (const auto& address : good)
        if (!isValidPcAddress(address)) failedGood.push_back(address);
    for (const auto& address : bad)
        if (isValidPcAddress(address)) passedBad.push_back(address);
    EXPECT_EQ(failedGood, std::vector<std::string>{});
    EXPECT_EQ(passedBad, std::vector<std::string>{});
    EXPECT_TRUE(isIpAddress("192.168.1.20"));
    EXPECT_FALSE(isIpAddress("pc-two.lan"));
}

// A bad address stored by an older version (or by hand) never reaches the
// link; the binding goes round the store, and entries without it are unbound.
TEST_F(LinkSettings, ABadStoredAddressIsLeftOutAndTheBindingGoesRound) {
    const CurveKey key = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
    {
        auto settings = open();
        settings->beginGroup(QStringLiteral("link"));
        settings->beginWriteArray(QStringLiteral("pairedPcs"));
        const char* addresses[] = {"my gaming pc", "10.0.0.2", "pc two.lan", "pc-three"};
        for (int i = 0; i < 4; ++i) {
            settings->setArrayIndex(i);
            settings->setValue(QStringLiteral("address"), QString::fromLatin1(addresses[i]));
            settings->setValue(QStringLiteral("port"), 47190);
            settings->setValue(QStringLiteral("publicKey"), QString::fromStdString(publicKeyText(key)));
        }
        settings->endArray();
    }
    EXPECT_EQ(loadPairedPcs(*open()), (std::vector<PairedPc>{{"10.0.0.2", 47190, key}, {"pc-three", 47190, key}}));

    const std::vector<PairedPc> pcs = {{"10.0.0.2", 47190, key, true}, {"pc-three", 47190, key, false}};
    savePairedPcs(*open(), pcs);
    EXPECT_EQ(loadPairedPcs(*open()), pcs);
    EXPECT_EQ(open()->value(QStringLiteral("link/pairedPcs/1/boundToAddress")).toString(), QStringLiteral("true"));
    EXPECT_FALSE(open()->contains(QStringLiteral("link/pairedPcs/2/boundToAddress")));

    // The link compares the address a connection comes from as text: a PC
    // known by its host name and stored as bound would never be let in.
    savePairedPcs(*open(), {{"pc-three", 47190, key, true}});
    EXPECT_EQ(loadPairedPcs(*open()), (std::vector<PairedPc>{{"pc-three", 47190, key, false}}));
}

TEST_F(LinkSettings, TheListenAddressGoesRoundAndEveryInterfaceIsTheDefault) {
    EXPECT_EQ(loadListenAddress(*open()), "*");
    saveListenAddress(*open(), "192.168.1.20");
    EXPECT_EQ(loadListenAddress(*open()), "192.168.1.20");
    saveListenAddress(*open(), "*");
    EXPECT_EQ(loadListenAddress(*open()), "*");
    EXPECT_FALSE(open()->contains(QStringLiteral("link/listenAddress")));
}

TEST_F(LinkSettings, NothingPairedMeansNoLinkAndNoKeyPairWritten) {
    saveListenPort(*open(), 47195);
    const LinkConfig unpaired = loadLinkConfig(*open());
    EXPECT_TRUE(unpaired.pairedPcs.empty());
    EXPECT_FALSE(open()->contains(QStringLiteral("link/secretKey")));

    const CurveKey key = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
    savePairedPcs(*open(), {{"127.0.0.1", 47196, key}});
    const LinkConfig paired = loadLinkConfig(*open());
    EXPECT_EQ(paired.pairedPcs, (std::vector<PairedPc>{{"127.0.0.1", 47196, key}}));
    EXPECT_EQ(paired.listenPort, 47195);
    EXPECT_EQ(paired.keys.publicKeyText, loadOrMakeLinkKeys(*open())->publicKeyText);
}

}  // namespace
