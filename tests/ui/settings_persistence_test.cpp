// The settings store: the defaults of a first start, loading a previous run's
// values, and what closing the window (or the end of the desktop session)
// writes.
#include "ui/ui.h"
#include "ui_test_support.h"

#include "keys/key_parser.h"
#include "platform/platform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSessionManager>
#include <QSettings>
#include <QtTest>
#include <memory>
#include <new>

// Needed for the KeySpec column in the unparsable-key rows.
Q_DECLARE_METATYPE(KeySpec)

namespace {

// The exact first-start text of the excluded list: entries on separate lines, some lines holding
// several comma-separated entries, and some with the "whatever" prefix. Tests compare both the
// editor and the store against it.
const QString defaultBlackList = QStringLiteral(
    "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H");

// One boolean setting: its store key, the object name of its box, and its first-start value. The
// table below drives the default, restart and closing tests, so adding a box means adding a row
// there.
struct CheckBoxSetting {
    const char* key;
    const char* checkBox;
    bool defaultValue;
};

// The boolean keys with their boxes and first-start values, in store order.
const CheckBoxSetting checkBoxSettings[] = {
    {"emitAssist", "emitAssistCheckBox", true},
    {"emitAssistR", "emitAssistRCheckBox", true},
    {"emitIWT", "emitIWTCheckBox", true},
    {"emitConfirm", "emitConfirmCheckBox", false},
    {"emitUpKey", "emitUpKeyCheckBox", false},
    {"emitSingleClickMod", "emitClickWithModCheckBox", true},
    {"emitSingleClick", "emitSingleClickCheckBox", true},
    {"emitSetView", "emitSetViewCheckBox", false},
    {"emitFollow", "emitFollowCheckBox", true},
    {"tripleAssist", "tripleAssistCheckBox", false},
    {"showPause", "showPauseCheckBox", true},
    {"windowedClicks", "windowedClicksCheckBox", false},
    {"imitateAltTab", "imitateAltTabCheckBox", false},
};

}  // namespace

// init clears the store and resets shared state but builds no window. Each test can therefore
// write stored values first and then construct the window that reads them.
class SettingsPersistenceTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    // Built by each test; cleanup destroys it.
    std::unique_ptr<MainWindow> window;

    template <typename Widget>
    Widget* widget(const char* name) const {
        return widgetNamed<Widget>(window.get(), name);
    }
    // Closing is what writes the store (see closingWritesEveryKeyAndTheVersion), so the new window
    // loads the values the old one held.
    void restart() {
        window->close();
        window = std::make_unique<MainWindow>();
    }

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }
    void init() {
        store.clear();
        resetSharedState();
    }
    void cleanup() { window.reset(); }

    // With a cleared store, every box shows its table value. The list mode is black, so only the
    // excluded editor is visible.
    void firstStartShowsTheDefaults() {
        window = std::make_unique<MainWindow>();
        for (const CheckBoxSetting& setting : checkBoxSettings)
            QVERIFY2(widget<QCheckBox>(setting.checkBox)->isChecked() == setting.defaultValue, setting.checkBox);
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("ENTER"));
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->text(), QStringLiteral("W"));
        QVERIFY(widget<QRadioButton>("blackRadioButton")->isChecked());
        QVERIFY(!widget<QRadioButton>("whiteRadioButton")->isChecked());
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->toPlainText(), defaultBlackList);
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->toPlainText(), QStringLiteral("SPACE"));
        QVERIFY(!widget<QPlainTextEdit>("excludedKeys")->isHidden());
        QVERIFY(widget<QPlainTextEdit>("includedKeys")->isHidden());
    }

    // The pause key and the key list reach the shared state while the window is being built, with
    // no tick. The non-empty check guards against a default text that failed to parse, which would
    // leave an empty list.
    void loadingStoresTheKeysBeforeTheWindowShows() {
        window = std::make_unique<MainWindow>();
        QCOMPARE(copyPauseKey(), KeySpec{platform::VK_RETURN});
        QVERIFY(*copyKeyList() == parseKeyList(defaultBlackList).keys);
        QVERIFY(!copyKeyList()->empty());
    }

    // A stored false mode checks the white radio button, shows only the included editor, and puts
    // the included text's keys in force.
    void aStoredWhiteListModeShowsTheWhiteList() {
        store.write(QStringLiteral("blackListMode"), false);
        store.write(QStringLiteral("includedKeys"), QStringLiteral("alt A\nSPACE"));
        window = std::make_unique<MainWindow>();
        QVERIFY(widget<QRadioButton>("whiteRadioButton")->isChecked());
        QVERIFY(!widget<QRadioButton>("blackRadioButton")->isChecked());
        QVERIFY(widget<QPlainTextEdit>("excludedKeys")->isHidden());
        QVERIFY(!widget<QPlainTextEdit>("includedKeys")->isHidden());
        QVERIFY(*copyKeyList() == parseKeyList(QStringLiteral("alt A\nSPACE")).keys);
    }

    // Since init clears the store, one click on each box moves it from its default. After the
    // restart, each box must show the opposite of its default value.
    void everyChoiceSurvivesARestart() {
        window = std::make_unique<MainWindow>();
        for (const CheckBoxSetting& setting : checkBoxSettings) widget<QCheckBox>(setting.checkBox)->click();
        widget<QLineEdit>("pauseKeyLineEdit")->setText(QStringLiteral("alt P"));
        widget<QLineEdit>("forwardKeyLineEdit")->setText(QStringLiteral("E"));
        widget<QPlainTextEdit>("excludedKeys")->setPlainText(QStringLiteral("F1, F2"));
        widget<QPlainTextEdit>("includedKeys")->setPlainText(QStringLiteral("1\n2\nwhatever LCONTROL"));
        widget<QRadioButton>("whiteRadioButton")->click();

        restart();
        for (const CheckBoxSetting& setting : checkBoxSettings)
            QVERIFY2(widget<QCheckBox>(setting.checkBox)->isChecked() == !setting.defaultValue, setting.checkBox);
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("alt P"));
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->text(), QStringLiteral("E"));
        // Both lists come back, also the one the mode hides.
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->toPlainText(), QStringLiteral("F1, F2"));
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->toPlainText(), QStringLiteral("1\n2\nwhatever LCONTROL"));
        QVERIFY(widget<QRadioButton>("whiteRadioButton")->isChecked());
        QVERIFY(widget<QPlainTextEdit>("excludedKeys")->isHidden());
    }

    // Empty stored texts come back empty rather than being replaced by defaults. The pause key
    // stays ENTER, unlike an empty stored text with nothing kept, because ENTER was in force when
    // the field was emptied.
    void emptiedKeyFieldsComeBackEmpty() {
        window = std::make_unique<MainWindow>();
        widget<QLineEdit>("pauseKeyLineEdit")->clear();
        widget<QLineEdit>("forwardKeyLineEdit")->clear();
        widget<QPlainTextEdit>("excludedKeys")->clear();
        widget<QPlainTextEdit>("includedKeys")->clear();
        restart();
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QString());
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->text(), QString());
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->toPlainText(), QString());
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->toPlainText(), QString());
        // An empty key field names no key: it is red and the key in force stays.
        QCOMPARE(textColour(widget<QLineEdit>("pauseKeyLineEdit")), QColor(Qt::red));
        QCOMPARE(copyPauseKey(), KeySpec{platform::VK_RETURN});
    }

    // The stored keys are the six named ones plus one per table row, 19 in all, with no lastValid
    // entries because every field parses. Both lists are sorted, so the order of the write does
    // not matter.
    void closingWritesEveryKeyAndTheVersion() {
        window = std::make_unique<MainWindow>();
        window->close();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QStringList keys = settings.allKeys();
        keys.sort();
        QStringList expected = {"blackListMode", "excludedKeys", "forwardKey", "includedKeys", "lastVersion",
                                "pauseKey"};
        for (const CheckBoxSetting& setting : checkBoxSettings) expected << QLatin1String(setting.key);
        expected.sort();
        QCOMPARE(keys, expected);
        // The version text is written on every close, and a loaded store never supplies it.
        QCOMPARE(settings.value(QStringLiteral("lastVersion")).toString(), QStringLiteral("2.4d"));
        for (const CheckBoxSetting& setting : checkBoxSettings)
            QVERIFY2(settings.value(QLatin1String(setting.key)).toBool() == setting.defaultValue, setting.key);
        QCOMPARE(settings.value(QStringLiteral("pauseKey")).toString(), QStringLiteral("ENTER"));
        QCOMPARE(settings.value(QStringLiteral("forwardKey")).toString(), QStringLiteral("W"));
        QCOMPARE(settings.value(QStringLiteral("blackListMode")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("excludedKeys")).toString(), defaultBlackList);
        QCOMPARE(settings.value(QStringLiteral("includedKeys")).toString(), QStringLiteral("SPACE"));
        // Synced: the values are in the backing store, not only in this process's cache.
        QCOMPARE(store.storedText(QStringLiteral("lastVersion")), QStringLiteral("2.4d"));
        QCOMPARE(store.storedText(QStringLiteral("emitAssist")), QStringLiteral("true"));
    }

    // This check runs straight after the click, well inside the half-second delay that
    // aChangeReachesTheStoreSoonWithoutAClose shows for writes.
    void changesAreNotWrittenWhileTheWindowIsOpen() {
        window = std::make_unique<MainWindow>();
        widget<QCheckBox>("emitConfirmCheckBox")->click();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QVERIFY(!settings.contains(QStringLiteral("emitConfirm")));
    }

    // The handler connected to commitDataRequest must write the store while the window stays open.
    // This covers a session that ends without the window closing.
    void theEndOfTheSessionSavesWithTheWindowOpen() {
#ifdef QT_NO_SESSIONMANAGER
        QSKIP("this Qt has no session management");
#else
        window = std::make_unique<MainWindow>();
        widget<QCheckBox>("emitConfirmCheckBox")->click();
        widget<QLineEdit>("pauseKeyLineEdit")->setText(QStringLiteral("F5"));
        // Qt offers no way to make a session manager; the window's handler
        // never touches it, so any storage stands in for one here.
        alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
        // Emits the signal directly, which reaches the window's handler as a real end of session
        // would.
        emit qApp->commitDataRequest(*std::launder(reinterpret_cast<QSessionManager*>(manager)));
        QCOMPARE(store.storedText(QStringLiteral("emitConfirm")), QStringLiteral("true"));
        QCOMPARE(store.storedText(QStringLiteral("pauseKey")), QStringLiteral("F5"));
        QCOMPARE(store.storedText(QStringLiteral("lastVersion")), QStringLiteral("2.4d"));
#endif
    }

    // A key text stored as a list of lines (a multi-string registry value)
    // is those lines joined by line feeds, and closing writes it back as that
    // text rather than as the empty text a list converts to.
    void aKeyTextStoredAsALineListIsReadAsItsLines() {
        // A one-item list, as for pauseKey, reads as just that line.
        store.write(QStringLiteral("excludedKeys"), QStringList{"SPACE", "whatever ESCAPE", "W, A, D"});
        store.write(QStringLiteral("includedKeys"), QStringList{"1", "2"});
        store.write(QStringLiteral("pauseKey"), QStringList{"alt P"});
        window = std::make_unique<MainWindow>();
        const QString blackList = QStringLiteral("SPACE\nwhatever ESCAPE\nW, A, D");
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->toPlainText(), blackList);
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->toPlainText(), QStringLiteral("1\n2"));
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("alt P"));
        // The joined text is parsed like typed text, so the keys in force match the editor.
        QVERIFY(*copyKeyList() == parseKeyList(blackList).keys);

        window->close();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QCOMPARE(settings.value(QStringLiteral("excludedKeys")).toString(), blackList);
        QCOMPARE(settings.value(QStringLiteral("includedKeys")).toString(), QStringLiteral("1\n2"));
        QCOMPARE(settings.value(QStringLiteral("pauseKey")).toString(), QStringLiteral("alt P"));
    }

    // An empty stored text and a stored false both count as values. Only the keys absent from the
    // store fall back to their defaults.
    void aStoredValueWinsOverTheDefaultEvenWhenEmpty() {
        store.write(QStringLiteral("forwardKey"), QString(""));
        store.write(QStringLiteral("emitAssist"), false);
        window = std::make_unique<MainWindow>();
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->text(), QString());
        QVERIFY(!widget<QCheckBox>("emitAssistCheckBox")->isChecked());
        // The rest keeps its defaults.
        QVERIFY(widget<QCheckBox>("emitAssistRCheckBox")->isChecked());
    }

    // A stored pause or forward key that does not parse: the key that was in
    // force (kept beside it); with none kept, ENTER for a pause key naming a
    // wrong key, no key for an empty one (as before) and no forward key;
    // the field still shows what was typed, red, and says what is used.
    void anUnparsableStoredKeyLeavesTheLastValidKeyInForce_data() {
        // stored is the pauseKey text, kept is the lastValid copy (an invalid QVariant means none
        // is written), and note is the expected tooltip. An empty note means the field is valid
        // and black.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("kept");
        QTest::addColumn<KeySpec>("pauseKey");
        QTest::addColumn<QString>("note");
        QTest::newRow("nothing kept") << "F99" << QVariant() << KeySpec{platform::VK_RETURN}
                                      << "F99 is not a key name.\nIn use meanwhile: ENTER";
        QTest::newRow("a kept key") << "F99" << QVariant(QStringLiteral("alt P"))
                                    << KeySpec{0x50, {modifierAlt}, false}
                                    << "F99 is not a key name.\nIn use meanwhile: alt P";
        // When the kept copy fails to parse as well, the pause key falls back to ENTER, the same
        // as with nothing kept.
        QTest::newRow("a kept text that does not parse either")
            << "ENTER, SPACE" << QVariant(QStringLiteral("F13")) << KeySpec{platform::VK_RETURN}
            << "One key only: this field takes a single key.\nIn use meanwhile: ENTER";
        QTest::newRow("an empty field, nothing kept: no pause key, as before")
            << "" << QVariant() << KeySpec{} << "No key given.\nNo key is in use until one parses.";
        QTest::newRow("an empty field with a kept key") << "" << QVariant(QStringLiteral("F6")) << KeySpec{0x75}
                                                        << "No key given.\nIn use meanwhile: F6";
        // A stored key that parses is used, and the kept copy is ignored.
        QTest::newRow("a valid stored key wins") << "F5" << QVariant(QStringLiteral("F6")) << KeySpec{0x74}
                                                  << QString();
    }
    // The kept copy lives under the lastValid group, beside the stored text. The field always
    // shows the stored text, even when a different key is in force.
    void anUnparsableStoredKeyLeavesTheLastValidKeyInForce() {
        QFETCH(QString, stored);
        QFETCH(QVariant, kept);
        QFETCH(KeySpec, pauseKey);
        QFETCH(QString, note);
        store.write(QStringLiteral("pauseKey"), stored);
        if (kept.isValid()) store.write(QStringLiteral("lastValid/pauseKey"), kept);
        window = std::make_unique<MainWindow>();
        auto* field = widget<QLineEdit>("pauseKeyLineEdit");
        QCOMPARE(field->text(), stored);
        QCOMPARE(copyPauseKey(), pauseKey);
        QCOMPARE(field->toolTip(), note);
        QCOMPARE(textColour(field), QColor(note.isEmpty() ? Qt::black : Qt::red));
    }

    // Typed valid, then broken, then a restart in a fresh process: the same
    // keys are in force as before it; once the fields parse again the kept
    // copies go.
    void theKeysInForceSurviveARestartWhileTheirFieldsDoNotParse() {
        // F5 and then F99 leave F5 in force, and E and then alt leave E in force. Closing writes
        // the broken texts as typed and the keys in force as kept copies.
        window = std::make_unique<MainWindow>();
        auto* pause = widget<QLineEdit>("pauseKeyLineEdit");
        auto* forward = widget<QLineEdit>("forwardKeyLineEdit");
        pause->setText(QStringLiteral("F5"));
        pause->setText(QStringLiteral("F99"));
        forward->setText(QStringLiteral("E"));
        forward->setText(QStringLiteral("alt"));
        window->close();
        QCOMPARE(store.storedText(QStringLiteral("pauseKey")), QStringLiteral("F99"));
        QCOMPARE(store.storedText(QStringLiteral("forwardKey")), QStringLiteral("alt"));
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QCOMPARE(settings.value(QStringLiteral("lastValid/pauseKey")).toString(), QStringLiteral("F5"));
        QCOMPARE(settings.value(QStringLiteral("lastValid/forwardKey")).toString(), QStringLiteral("E"));

        // Resetting the shared state makes this like a fresh process. The tick is needed for the
        // forward key, which travels with the options, while the pause key is already there after
        // construction.
        resetSharedState();
        window = std::make_unique<MainWindow>();
        tick(*window);
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("F99"));
        QCOMPARE(copyPauseKey(), KeySpec{0x74});
        QCOMPARE(copyProgramOptions().forwardKey, KeySpec{0x45});
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->toolTip(),
                 QStringLiteral("\"alt\" names no key, only modifiers.\nIn use meanwhile: E"));

        // Once both fields parse again, closing removes the kept copies. sync makes this QSettings
        // object, which read the store earlier, re-read it.
        widget<QLineEdit>("pauseKeyLineEdit")->setText(QStringLiteral("F6"));
        widget<QLineEdit>("forwardKeyLineEdit")->setText(QStringLiteral("R"));
        window->close();
        settings.sync();
        QVERIFY(!settings.contains(QStringLiteral("lastValid/pauseKey")));
        QVERIFY(!settings.contains(QStringLiteral("lastValid/forwardKey")));
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->toolTip(), QString());
    }

    // Written half a second after a change, without closing; starting and
    // loading write nothing.
    void aChangeReachesTheStoreSoonWithoutAClose() {
        // The 800 ms wait is longer than the write delay, so an empty version shows that building
        // and loading the window started no write. The two changes that follow are written
        // together within a second.
        window = std::make_unique<MainWindow>();
        QTest::qWait(800);
        QCOMPARE(store.storedText(QStringLiteral("lastVersion")), QString());
        widget<QCheckBox>("emitConfirmCheckBox")->click();
        widget<QLineEdit>("pauseKeyLineEdit")->setText(QStringLiteral("F7"));
        QTRY_COMPARE_WITH_TIMEOUT(store.storedText(QStringLiteral("emitConfirm")), QStringLiteral("true"), 1000);
        QCOMPARE(store.storedText(QStringLiteral("pauseKey")), QStringLiteral("F7"));
        QCOMPARE(QSettings(QStringLiteral("HerdCaller"), QString()).value(QStringLiteral("emitConfirm")).toBool(),
                 true);
        // A later change gets its own write.
        widget<QPlainTextEdit>("excludedKeys")->setPlainText(QStringLiteral("F1"));
        QTRY_COMPARE_WITH_TIMEOUT(store.storedText(QStringLiteral("excludedKeys")), QStringLiteral("F1"), 1000);
    }
};

QTEST_MAIN(SettingsPersistenceTest)
#include "settings_persistence_test.moc"
