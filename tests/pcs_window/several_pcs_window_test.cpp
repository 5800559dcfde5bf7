// The "Several PCs" window: the stored public key shown and copied, pairing
// and unpairing stored at once (and refused for bad input), the running link's
// state and counters, and no secret key in any text the window holds.
#include "link/link_settings.h"
#include "link/paired_link.h"
#include "pcs_window/several_pcs_menu.h"
#include "pcs_window/several_pcs_window.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Opens the settings scope the window and the link code use, with only the organization name
// given, so a test can read back what the window has written.
QSettings store() { return QSettings(QStringLiteral("HerdCaller"), QString()); }

// Reads the paired list through loadPairedPcs, the same loader a later start of the link uses, so
// the tests check what was stored rather than what the table shows.
std::vector<PairedPc> storedPcs() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    return loadPairedPcs(settings);
}

// Gives a key in the text form the window shows in its fields and table rows.
QString keyText(const CurveKey& key) { return QString::fromStdString(publicKeyText(key)); }

// The next question box is answered with `answer` as soon as it shows.
void answerNextQuestion(QMessageBox::StandardButton answer) {
    // A zero timer fires on the next pass of an event loop. The click that opens the question
    // blocks inside the box's own modal loop, and that loop runs this timer, so the box is the
    // active modal widget by then. Call this before the click, never after. If no box was shown,
    // qFatal ends the whole run rather than leaving the test waiting.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) qFatal("no question was asked");
        box->button(answer)->click();
    });
}

// Every text a player could see or copy out of the window.
QStringList everyText(const QWidget& window) {
    // Collects the window's own title and tooltip, then, for every descendant widget, its tooltip,
    // status tip and accessible name, plus the text that labels, line edits (with placeholders),
    // buttons and tables carry.
    QStringList texts{window.windowTitle(), window.toolTip()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->statusTip() << widget->accessibleName();
        if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (auto* field = qobject_cast<const QLineEdit*>(widget)) texts << field->text() << field->placeholderText();
        if (auto* button = qobject_cast<const QPushButton*>(widget)) texts << button->text();
        // tableRows gives one string per row, with the cells joined by '|'. The expected rows
        // elsewhere in this file have that shape.
        if (auto* table = qobject_cast<const QTableWidget*>(widget)) texts << tableRows(*table);
    }
    // The clipboard is included because the copy button writes to it, and a key copied out leaves
    // the window that way.
    texts << QApplication::clipboard()->text();
    return texts;
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it.
class SeveralPcsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporarySettingsStore> settingsStore;
    // A second endpoint started inside the test to act as the other PC. It stays null in tests
    // that start none.
    LinkEndpoint* otherPc = nullptr;

    // Looks a widget up by its object name. A missing name ends the run with that name, instead of
    // failing later on a null dereference.
    template <typename Widget>
    static Widget* child(const QWidget& window, const char* name) {
        Widget* widget = widgetNamed<Widget>(&window, name);
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }

    // Types the three pairing fields and clicks Add, as the player would. The window's answer is
    // then read from messageLabel.
    void pair(SeveralPcsWindow& window, const QString& address, const QString& port, const QString& key) {
        child<QLineEdit>(window, "addressField")->setText(address);
        child<QLineEdit>(window, "portField")->setText(port);
        child<QLineEdit>(window, "keyField")->setText(key);
        QTest::mouseClick(child<QPushButton>(window, "addPcButton"), Qt::LeftButton);
    }

private slots:
    // Each test gets a fresh, empty temporary settings store and reset shared state, so no key
    // pair, paired PC or listen setting carries over from an earlier test.
    void init() {
        settingsStore = std::make_unique<TemporarySettingsStore>();
        QVERIFY(settingsStore->isValid());
        settingsStore->clear();
        resetSharedState();
    }
    // The paired link is stopped before the helper endpoint, and the store is dropped last, so the
    // ports and settings a test used are released before the next test's init.
    void cleanup() {
        stopPairedLink();
        stopLink(otherPc);
        otherPc = nullptr;
        settingsStore.reset();
    }

    // 40 characters is the Z85 text of a 32-byte key. The shown key must equal the one under
    // link/publicKey, so the window displays the stored key rather than one it made up for the
    // view.
    void showsTheStoredPublicKeyAndCopiesIt() {
        SeveralPcsWindow window;
        const QString shown = child<QLineEdit>(window, "publicKeyField")->text();
        QCOMPARE(shown.size(), 40);
        QCOMPARE(shown, store().value(QStringLiteral("link/publicKey")).toString());
        QVERIFY(child<QLineEdit>(window, "publicKeyField")->isReadOnly());
        // The clipboard is cleared first, so the comparison below proves that the copy button
        // wrote the key.
        QApplication::clipboard()->clear();
        QTest::mouseClick(child<QPushButton>(window, "copyKeyButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), shown);
        // The same pair on the next opening.
        SeveralPcsWindow again;
        QCOMPARE(child<QLineEdit>(again, "publicKeyField")->text(), shown);
    }

    // Every row uses a valid, freshly made public key and a valid value wherever the row does not
    // break one, so each row checks exactly one refusal and its message.
    void badPairingsAreRefusedAndNothingIsStored_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // makeLinkKeyPair returns something dereferenced with ->, and only its public key text is
        // used here.
        const QString key = QString::fromStdString(makeLinkKeyPair()->publicKeyText);
        QTest::newRow("no address") << "" << "47190" << key << "Give the other PC's address.";
        const QString badAddress = "The address is an IP address such as 192.168.1.20 or a host name such as "
                                   "gaming-pc: letters, digits, hyphens and dots, no spaces.";
        QTest::newRow("address with spaces") << "my gaming pc" << "47190" << key << badAddress;
        QTest::newRow("address with a port") << "10.0.0.2:47190" << "47190" << key << badAddress;
        QTest::newRow("address not IPv4") << "10.0.0.256" << "47190" << key << badAddress;
        QTest::newRow("address with a scheme") << "tcp://10.0.0.2" << "47190" << key << badAddress;
        QTest::newRow("port 0") << "10.0.0.2" << "0" << key << "The port is a number from 1 to 65535.";
        QTest::newRow("port too big") << "10.0.0.2" << "65536" << key << "The port is a number from 1 to 65535.";
        // The port text must parse as a number in 1..65535, so 0, 65536 and a word all get the
        // same message.
        QTest::newRow("port not a number") << "10.0.0.2" << "http" << key << "The port is a number from 1 to 65535.";
        QTest::newRow("short key") << "10.0.0.2" << "47190" << key.left(39)
                                   << "The public key is the 40 characters the other PC shows.";
        // Forty double quotes have the right length but hold a character outside the Z85 alphabet,
        // so the length check alone cannot pass them.
        QTest::newRow("not Z85") << "10.0.0.2" << "47190" << QString(40, QLatin1Char(' ') ).replace(' ', '"')
                                 << "The public key is the 40 characters the other PC shows.";
    }
    void badPairingsAreRefusedAndNothingIsStored() {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, key);
        QFETCH(QString, message);
        SeveralPcsWindow window;
        pair(window, address, port, key);
        // A refusal leaves its reason in messageLabel and stores nothing: both the stored list and
        // the table stay empty.
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), message);
        QCOMPARE(storedPcs(), std::vector<PairedPc>{});
        QCOMPARE(child<QTableWidget>(window, "pcTable")->rowCount(), 0);
    }

    // Pairing with this PC's own key is refused, even though that key is well formed.
    void ownKeyIsRefused() {
        SeveralPcsWindow window;
        pair(window, QStringLiteral("10.0.0.2"), QStringLiteral("47190"),
             child<QLineEdit>(window, "publicKeyField")->text());
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("That is this PC's own key: give the other PC's."));
        QCOMPARE(storedPcs(), std::vector<PairedPc>{});
    }

    // The link restarts with each change: it listens on this test's own port,
    // below the ports the system hands out for other tests' connections
    // (Linux from 32768, Windows from 49152), which could hold it meanwhile.
    static void listenOnLoopback(std::uint16_t port) {
        // Written before the window or the link reads them. sync() flushes the values so every
        // QSettings object opened later sees them.
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        settings.setValue(QStringLiteral("link/listenAddress"), QStringLiteral("127.0.0.1"));
        saveListenPort(settings, port);
        settings.sync();
    }

    // Trimming is visible here. The first address is stored without its spaces. The second pairing
    // succeeds despite the leading space on its key; otherwise its 41 characters would have drawn
    // the key message. The third pairing repeats the second exactly and is refused as already
    // paired.
    void pairingAndRemovingAreStoredAtOnce() {
        const CurveKey a = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        const CurveKey b = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        listenOnLoopback(27213);
        SeveralPcsWindow window;
        pair(window, QStringLiteral(" 192.168.1.20 "), QStringLiteral("47190"), keyText(a));
        pair(window, QStringLiteral("pc-two.lan"), QStringLiteral("5000"), QStringLiteral(" ") + keyText(b));
        pair(window, QStringLiteral("pc-two.lan"), QStringLiteral("5000"), keyText(b));
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("That PC is paired already."));
        // Added by its IP address, a PC is bound to it; by a host name, not.
        QCOMPARE(storedPcs(), (std::vector<PairedPc>{{"192.168.1.20", 47190, a, true}, {"pc-two.lan", 5000, b}}));
        // Nothing listens at either address: linked, and not connected
        // ("connecting" at first, "no answer" once it has tried long enough).
        const QString later = QStringLiteral("not connected");
        // Folds the two passing states into one, because which of them shows depends on how long
        // the link has tried by the time the table is read.
        const auto notConnected = [](QStringList shown) {
            for (QString& row : shown)
                row.replace(QStringLiteral("|connecting|"), QStringLiteral("|not connected|"))
                    .replace(QStringLiteral("|no answer|"), QStringLiteral("|not connected|"));
            return shown;
        };
        // Rows read address|port|key|state|, with an empty last cell: column 4 holds only a check
        // box.
        QCOMPARE(notConnected(tableRows(*child<QTableWidget>(window, "pcTable"))),
                 (QStringList{"192.168.1.20|47190|" + keyText(a) + "|" + later + "|",
                              "pc-two.lan|5000|" + keyText(b) + "|" + later + "|"}));
        // Column 4 is the binding. Its check box follows the fourth field of the stored PairedPc.
        QCOMPARE(child<QTableWidget>(window, "pcTable")->item(0, 4)->checkState(), Qt::Checked);
        QCOMPARE(child<QTableWidget>(window, "pcTable")->item(1, 4)->checkState(), Qt::Unchecked);
        // The binding is the player's to change, and stored at once; the link
        // compares addresses as text, so a PC known by its host name cannot
        // be bound to it.
        child<QTableWidget>(window, "pcTable")->item(0, 4)->setCheckState(Qt::Unchecked);
        QCOMPARE(storedPcs(), (std::vector<PairedPc>{{"192.168.1.20", 47190, a, false}, {"pc-two.lan", 5000, b}}));
        child<QTableWidget>(window, "pcTable")->item(0, 4)->setCheckState(Qt::Checked);
        QCOMPARE(storedPcs(), (std::vector<PairedPc>{{"192.168.1.20", 47190, a, true}, {"pc-two.lan", 5000, b}}));
        // The host-name row's box is disabled, so the player cannot bind a PC the link could not
        // match by address.
        QVERIFY(!(child<QTableWidget>(window, "pcTable")->item(1, 4)->flags() & Qt::ItemIsEnabled));

        // Remove asks first; No keeps the PC.
        child<QTableWidget>(window, "pcTable")->selectRow(0);
        answerNextQuestion(QMessageBox::No);
        QTest::mouseClick(child<QPushButton>(window, "removePcButton"), Qt::LeftButton);
        QCOMPARE(storedPcs().size(), 2u);
        answerNextQuestion(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(window, "removePcButton"), Qt::LeftButton);
        QCOMPARE(storedPcs(), (std::vector<PairedPc>{{"pc-two.lan", 5000, b}}));
        QCOMPARE(notConnected(tableRows(*child<QTableWidget>(window, "pcTable"))),
                 (QStringList{"pc-two.lan|5000|" + keyText(b) + "|" + later + "|"}));

        // A fresh window reads the same list back.
        SeveralPcsWindow again;
        // A second window built from the same store shows rows identical to the first window's
        // table.
        QCOMPARE(tableRows(*child<QTableWidget>(again, "pcTable")), tableRows(*child<QTableWidget>(window, "pcTable")));
    }

    // Pairing a PC starts the link at once, without restarting Herdcaller;
    // removing the last one ends it.
    void pairingStartsTheLinkAndRemovingTheLastEndsIt() {
        // Nothing is paired yet, so the window opens with no paired link running; pairing is what
        // starts it.
        const LinkKeyPair other = *makeLinkKeyPair();
        listenOnLoopback(27214);
        SeveralPcsWindow window;
        window.show();
        // This PC's key is read back from the window and given to the helper endpoint, so that
        // endpoint accepts this PC.
        const CurveKey own = *parsePublicKeyText(child<QLineEdit>(window, "publicKeyField")->text().toStdString());
        // listenPort 0 lets the system choose a free port; linkStatus reports the one it chose,
        // and that port is what this side pairs with.
        otherPc = startLink({.keys = other,
                             .listenAddress = "127.0.0.1",
                             .listenPort = 0,
                             .pairedPcs = {{"127.0.0.1", 9, own}}});
        QVERIFY(otherPc);
        QVERIFY(!pairedLink());
        pair(window, QStringLiteral("127.0.0.1"), QString::number(linkStatus(*otherPc).listenPort),
             QString::fromStdString(other.publicKeyText));
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("Paired. The link to it has started."));
        QVERIFY(pairedLink());
        // The connection is set up asynchronously, so column 3 is polled for up to 5000 ms until
        // it reads connected.
        QTRY_COMPARE_WITH_TIMEOUT(child<QTableWidget>(window, "pcTable")->item(0, 3)->text(),
                                  QStringLiteral("connected"), 5000);
        QCOMPARE(child<QLabel>(window, "linkLabel")->text(),
                 QStringLiteral("Listening on port 27214 for the paired PCs."));

        child<QTableWidget>(window, "pcTable")->selectRow(0);
        answerNextQuestion(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(window, "removePcButton"), Qt::LeftButton);
        // Removing the only PC stops the link, and linkLabel returns to its off text.
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("Removed. The link to it has ended."));
        QVERIFY(!pairedLink());
        QCOMPARE(child<QLabel>(window, "linkLabel")->text(),
                 QStringLiteral("The link is off: it starts once a PC is paired."));
    }

    void showsTheRunningLinksStateAndCounters() {
        // loadOrMakeLinkKeys reads the same store the window uses, so the helper endpoint is
        // paired with the key the window will show.
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        const LinkKeyPair own = *loadOrMakeLinkKeys(settings);
        const LinkKeyPair other = *makeLinkKeyPair();
        otherPc = startLink({.keys = other,
                             .listenAddress = "127.0.0.1",
                             .listenPort = 0,
                             .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(own.publicKeyText)}}});
        QVERIFY(otherPc);
        const PairedPc otherAsPaired{"127.0.0.1", linkStatus(*otherPc).listenPort,
                                     *parsePublicKeyText(other.publicKeyText)};
        // Here the paired list and listen settings are written directly, and the link is started
        // before any window exists. The window must therefore pick up a link that is already
        // running.
        savePairedPcs(settings, {otherAsPaired});
        settings.setValue(QStringLiteral("link/listenAddress"), QStringLiteral("127.0.0.1"));
        saveListenPort(settings, 27212);
        settings.sync();
        startPairedLink();
        QVERIFY(pairedLink());

        SeveralPcsWindow window;
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(child<QTableWidget>(window, "pcTable")->item(0, 3)->text(),
                                  QStringLiteral("connected"), 5000);
        QCOMPARE(child<QLabel>(window, "linkLabel")->text(),
                 QStringLiteral("Listening on port 27212 for the paired PCs."));
        // Sends one key-down record (0x0100) and one key-up record (0x0101). The expected text
        // counts 2 sent, and 0 received, since the helper endpoint sends nothing back.
        sendToPairedPcs(*pairedLink(), {.message = 0x0100, .wParam = 0x41});
        sendToPairedPcs(*pairedLink(), {.message = 0x0101, .wParam = 0x41});
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(window, "countersLabel")->text(),
                                  QStringLiteral("Records sent: 2, received: 0. Dropped: 0 malformed, 0 overflow. "
                                                 "Refused connections: 0."),
                                  5000);
    }

    // The window is opened through its menu action, as the player opens it. It is then given a
    // pairing and a copied key, so that its table and the clipboard hold text when the check runs.
    void noSecretKeyInAnyText() {
        listenOnLoopback(27215);
        auto main = std::make_unique<QWidget>();
        QAction* action = addSeveralPcsAction(*main);
        QCOMPARE(action->text(), QStringLiteral("Several PCs..."));
        action->trigger();
        // The action creates the window as a child of main, so findChild reaches it, and
        // destroying main destroys it too.
        auto* window = main->findChild<SeveralPcsWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        pair(*window, QStringLiteral("10.0.0.2"), QStringLiteral("47190"),
             QString::fromStdString(makeLinkKeyPair()->publicKeyText));
        QTest::mouseClick(child<QPushButton>(*window, "copyKeyButton"), Qt::LeftButton);
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        const LinkKeyPair own = *loadOrMakeLinkKeys(settings);
        // The 32 raw secret bytes. Below they are written out in every form a leak would likely
        // take: Z85 text, lower and upper hex, Base64 and the raw bytes read as Latin-1.
        const QByteArray raw(reinterpret_cast<const char*>(own.secretKey.data()), 32);
        const QStringList forbidden{QString::fromStdString(publicKeyText(own.secretKey)),
                                    QString::fromLatin1(raw.toHex()), QString::fromLatin1(raw.toHex().toUpper()),
                                    QString::fromLatin1(raw.toBase64()), QString::fromLatin1(raw)};
        const QStringList texts = everyText(*window);
        // The public key must be found among the texts. This proves the collection worked, so
        // finding no secret is not just the result of collecting nothing.
        QVERIFY(texts.contains(QString::fromStdString(own.publicKeyText)));
        for (const QString& text : texts)
            for (const QString& secret : forbidden) QVERIFY2(!text.contains(secret), "a text of the window holds the secret key");
    }
    // A bad entry stored by an older version (an address with spaces) is
    // left out and said; a good PC added beside it links.
    void aGoodPcBesideABadStoredOneLinks() {
        const LinkKeyPair other = *makeLinkKeyPair();
        // The entry is written in QSettings array layout (a 1-based index and a size), which
        // bypasses the checks that savePairedPcs or the window would make.
        settingsStore->write(QStringLiteral("link/pairedPcs/1/address"), QStringLiteral("my gaming pc"));
        settingsStore->write(QStringLiteral("link/pairedPcs/1/port"), 47190);
        settingsStore->write(QStringLiteral("link/pairedPcs/1/publicKey"), QString::fromStdString(other.publicKeyText));
        settingsStore->write(QStringLiteral("link/pairedPcs/size"), 1);
        listenOnLoopback(27216);
        startPairedLink();
        // The only stored entry is invalid and is left out, so no valid PC remains and no link
        // starts.
        QVERIFY(!pairedLink());

        SeveralPcsWindow window;
        window.show();
        // The window says how many stored entries it left out, and it lists none of them.
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("Stored PCs left out: 1, whose address, port or key is not valid. "
                                "The others link as usual."));
        QCOMPARE(child<QTableWidget>(window, "pcTable")->rowCount(), 0);
        const CurveKey own = *parsePublicKeyText(child<QLineEdit>(window, "publicKeyField")->text().toStdString());
        otherPc = startLink({.keys = other,
                             .listenAddress = "127.0.0.1",
                             .listenPort = 0,
                             .pairedPcs = {{"127.0.0.1", 9, own}}});
        QVERIFY(otherPc);
        pair(window, QStringLiteral("127.0.0.1"), QString::number(linkStatus(*otherPc).listenPort),
             QString::fromStdString(other.publicKeyText));
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("Paired. The link to it has started."));
        QVERIFY(pairedLink());
        // After the good pairing the link holds one PC: the invalid stored entry stays out of it.
        QCOMPARE(linkedPcs(*pairedLink()).size(), 1u);
        QTRY_COMPARE_WITH_TIMEOUT(child<QTableWidget>(window, "pcTable")->item(0, 3)->text(),
                                  QStringLiteral("connected"), 5000);
    }

    // Each paired PC's own state, from a given link state: the endpoint's
    // state of each connection, and a refusal from the PC's address.
    void eachPcShowsItsOwnState() {
        const CurveKey a = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        const CurveKey b = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        const CurveKey c = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        const CurveKey d = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        // No link runs in this test. showLinkStatus is fed a status built by hand, row for row
        // with these four PCs.
        const std::vector<PairedPc> pcs = {
            {"10.0.0.1", 47190, a}, {"10.0.0.2", 47190, b}, {"10.0.0.3", 47190, c}, {"10.0.0.4", 47190, d}};
        {
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            savePairedPcs(settings, pcs);
        }
        SeveralPcsWindow window;
        LinkStatus status;
        status.pairedPcStates = {PairedPcState::connected, PairedPcState::connecting, PairedPcState::noAnswer,
                                 PairedPcState::noAnswer};
        status.refusedPeers = {{publicKeyText(b), "10.0.0.4", 2}};
        window.showLinkStatus(status, pcs, true);
        const auto states = [&] {
            QStringList texts;
            for (int row = 0; row < 4; ++row) texts << child<QTableWidget>(window, "pcTable")->item(row, 3)->text();
            return texts;
        };
        QCOMPARE(states(),
                 (QStringList{"connected", "connecting", "no answer", "refused: its key is not paired here"}));
        // An endpoint that tells only connected or not.
        status = LinkStatus{};
        // When the status holds only connected flags, each false flag shows as not connected
        // instead of a finer state.
        status.pairedPcConnected = {true, false, false, false};
        window.showLinkStatus(status, pcs, true);
        QCOMPARE(states(), (QStringList{"connected", "not connected", "not connected", "not connected"}));
        // A link started with another list than the window's.
        window.showLinkStatus(status, {pcs[1]}, true);
        QCOMPARE(states(), (QStringList{"not linked", "connected", "not linked", "not linked"}));
    }

    // A connection refused because its key is not paired shows the key's
    // first characters, and one button fills in the pairing.
    void aRefusedKeyIsOfferedForPairing() {
        const LinkKeyPair stranger = *makeLinkKeyPair();
        listenOnLoopback(27217);
        SeveralPcsWindow window;
        // isVisibleTo is used because the window is never shown. The refused group stays hidden
        // until a status carries a refusal.
        QVERIFY(!child<QGroupBox>(window, "refusedGroup")->isVisibleTo(&window));
        LinkStatus status;
        status.refusedPeers = {{stranger.publicKeyText, "10.0.0.9", 3}};
        window.showLinkStatus(status, {}, false);
        QVERIFY(child<QGroupBox>(window, "refusedGroup")->isVisibleTo(&window));
        // The refused row shows the address, the first 8 key characters followed by "...", and the
        // number carried in the refusal entry.
        QCOMPARE(tableRows(*child<QTableWidget>(window, "refusedTable")),
                 QStringList{"10.0.0.9|" + QString::fromStdString(stranger.publicKeyText).left(8) + "...|3"});
        // Not shown, the window has laid out no room for a mouse click there.
        child<QPushButton>(window, "pairRefusedButton")->click();
        QCOMPARE(child<QLineEdit>(window, "addressField")->text(), QStringLiteral("10.0.0.9"));
        QCOMPARE(child<QLineEdit>(window, "keyField")->text(), QString::fromStdString(stranger.publicKeyText));
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("Its address and key are filled in: check the port it listens on, then Add."));
        // The port field still holds its default, so 47190 is stored. The entry is bound because
        // it was added by IP address.
        QTest::mouseClick(child<QPushButton>(window, "addPcButton"), Qt::LeftButton);
        QCOMPARE(storedPcs(),
                 (std::vector<PairedPc>{{"10.0.0.9", 47190, *parsePublicKeyText(stranger.publicKeyText), true}}));
    }

    // A port that cannot be opened is said here with the system's reason,
    // never "it starts once a PC is paired" while one is; another port,
    // chosen here, brings the link up.
    void aPortThatCannotBeOpenedIsSaidAndAnotherCanBeChosen() {
        const LinkKeyPair other = *makeLinkKeyPair();
        // The helper endpoint takes a system-chosen port. That same port is then stored as this
        // PC's listen port, so the paired link cannot open it.
        otherPc = startLink({.keys = *makeLinkKeyPair(),
                             .listenAddress = "127.0.0.1",
                             .listenPort = 0,
                             .pairedPcs = {{"127.0.0.1", 9, *parsePublicKeyText(other.publicKeyText)}}});
        QVERIFY(otherPc);
        const std::uint16_t taken = linkStatus(*otherPc).listenPort;
        {
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            savePairedPcs(settings, {{"127.0.0.1", 9, *parsePublicKeyText(other.publicKeyText)}});
        }
        // A paired PC is stored first, so the failure cannot be mistaken for the link being off
        // merely because nothing is paired.
        listenOnLoopback(taken);
        startPairedLink();
        QVERIFY(!pairedLink());

        // The system's reason, as the link had it.
        const QString reason = QString::fromStdString(pairedLinkStartError());
        QVERIFY2(reason.startsWith(QStringLiteral("cannot listen on tcp://127.0.0.1:%1: ").arg(taken)),
                 qPrintable(reason));
        SeveralPcsWindow window;
        QCOMPARE(child<QLabel>(window, "linkLabel")->text(),
                 QStringLiteral("The link is off: its port could not be opened (%1). Choose another port or "
                                "interface above, or end the program that holds it.")
                     .arg(reason));
        // The fields show the stored port and interface, so the player can see which settings
        // failed.
        QCOMPARE(child<QLineEdit>(window, "listenPortField")->text(), QString::number(taken));
        QCOMPARE(child<QComboBox>(window, "listenAddressBox")->currentText(), QStringLiteral("127.0.0.1"));

        // Port 0 is refused at Apply, and the stored port stays the taken one.
        child<QLineEdit>(window, "listenPortField")->setText(QStringLiteral("0"));
        QTest::mouseClick(child<QPushButton>(window, "applyListenButton"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("The port is a number from 1 to 65535."));
        QCOMPARE(store().value(QStringLiteral("link/listenPort")).toUInt(), taken);

        // A free port is stored and the link restarts on it at once, without restarting the
        // program.
        child<QLineEdit>(window, "listenPortField")->setText(QStringLiteral("27218"));
        QTest::mouseClick(child<QPushButton>(window, "applyListenButton"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("The link listens there now."));
        QVERIFY(pairedLink());
        QCOMPARE(store().value(QStringLiteral("link/listenPort")).toUInt(), 27218u);
        QCOMPARE(child<QLabel>(window, "linkLabel")->text(),
                 QStringLiteral("Listening on port 27218 for the paired PCs."));
    }

    // Every interface by default, or one of this PC's addresses; this PC's
    // addresses for the other PC leave out the loopback, which it cannot reach.
    void theInterfaceIsChosenAndThisPcsAddressesAreShown() {
        SeveralPcsWindow window;
        auto* box = child<QComboBox>(window, "listenAddressBox");
        // With no listen address stored, the box shows every interface, and the port field shows
        // 47190.
        QCOMPARE(box->currentText(), QStringLiteral("every interface"));
        QCOMPARE(child<QLineEdit>(window, "listenPortField")->text(), QStringLiteral("47190"));
        const int loopback = box->findText(QStringLiteral("127.0.0.1"));
        // Index 0 is every interface, so the loopback entry must come after it.
        QVERIFY(loopback > 0);
        QVERIFY(child<QLabel>(window, "ownAddressesLabel")->text().startsWith(QStringLiteral("This PC's addresses")));
        QVERIFY(!child<QLabel>(window, "ownAddressesLabel")->text().contains(QStringLiteral("127.0.0.1")));

        box->setCurrentIndex(loopback);
        child<QLineEdit>(window, "listenPortField")->setText(QStringLiteral("27219"));
        QTest::mouseClick(child<QPushButton>(window, "applyListenButton"), Qt::LeftButton);
        // No PC is paired, so Apply only stores the choice and starts no link.
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("Stored. The link listens there once a PC is paired."));
        QCOMPARE(store().value(QStringLiteral("link/listenAddress")).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(store().value(QStringLiteral("link/listenPort")).toUInt(), 27219u);
        box->setCurrentIndex(0);
        QTest::mouseClick(child<QPushButton>(window, "applyListenButton"), Qt::LeftButton);
        // Choosing every interface removes the listenAddress key rather than storing a text for
        // it. The next window then falls back to its default, and the port keeps its stored value.
        QVERIFY(!store().contains(QStringLiteral("link/listenAddress")));
        SeveralPcsWindow again;
        QCOMPARE(child<QComboBox>(again, "listenAddressBox")->currentText(), QStringLiteral("every interface"));
        QCOMPARE(child<QLineEdit>(again, "listenPortField")->text(), QStringLiteral("27219"));
    }
    // Without a mouse: Alt+P reaches the paired PCs, Down the second, Alt+R
    // asks, Y removes it.
    void aPcIsRemovedFromTheKeyboard() {
        const CurveKey a = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        const CurveKey b = *parsePublicKeyText(makeLinkKeyPair()->publicKeyText);
        {
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            savePairedPcs(settings, {{"pc-one", 47190, a}, {"pc-two", 47190, b}});
        }
        listenOnLoopback(27220);
        SeveralPcsWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Alt+P must move focus to the paired-PC table; the focus check right after confirms it.
        QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QTableWidget>(window, "pcTable")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // A mnemonic clicks its button a moment later, and the question then
        // waits in a loop of its own: Y is pressed from a timer once it shows.
        QTimer answer;
        // Polls every 10 ms until the question is the active modal widget, stops the timer so Y is
        // pressed only once, then presses Y in the question itself.
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            if (QWidget* question = QApplication::activeModalWidget()) {
                answer.stop();
                QTest::keyClick(question, Qt::Key_Y);
            }
        });
        answer.start(10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        // QTRY_COMPARE keeps processing events while it waits, which lets the mnemonic's delayed
        // click and the question's own loop run.
        QTRY_COMPARE(child<QLabel>(window, "messageLabel")->text(),
                     QStringLiteral("Removed. The link to it has ended."));
        // Down selected the second row, so pc-two is the entry removed.
        QCOMPARE(storedPcs(), (std::vector<PairedPc>{{"pc-one", 47190, a}}));
    }
};

// QTEST_MAIN supplies main() with a QApplication and runs the slots. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SeveralPcsWindowTest)
#include "several_pcs_window_test.moc"
