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

namespace {

const QString defaultBlackList = QStringLiteral(
    "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H");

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

class SettingsPersistenceTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

    template <typename Widget>
    Widget* widget(const char* name) const {
        return widgetNamed<Widget>(window.get(), name);
    }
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

    void loadingStoresTheKeysBeforeTheWindowShows() {
        window = std::make_unique<MainWindow>();
        QCOMPARE(copyPauseKey(), KeySpec{platform::VK_RETURN});
        QVERIFY(*copyKeyList() == parseKeyList(defaultBlackList).keys);
        QVERIFY(!copyKeyList()->empty());
    }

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

    void changesAreNotWrittenWhileTheWindowIsOpen() {
        window = std::make_unique<MainWindow>();
        widget<QCheckBox>("emitConfirmCheckBox")->click();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QVERIFY(!settings.contains(QStringLiteral("emitConfirm")));
    }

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
        store.write(QStringLiteral("excludedKeys"), QStringList{"SPACE", "whatever ESCAPE", "W, A, D"});
        store.write(QStringLiteral("includedKeys"), QStringList{"1", "2"});
        store.write(QStringLiteral("pauseKey"), QStringList{"alt P"});
        window = std::make_unique<MainWindow>();
        const QString blackList = QStringLiteral("SPACE\nwhatever ESCAPE\nW, A, D");
        QCOMPARE(widget<QPlainTextEdit>("excludedKeys")->toPlainText(), blackList);
        QCOMPARE(widget<QPlainTextEdit>("includedKeys")->toPlainText(), QStringLiteral("1\n2"));
        QCOMPARE(widget<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("alt P"));
        QVERIFY(*copyKeyList() == parseKeyList(blackList).keys);

        window->close();
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        QCOMPARE(settings.value(QStringLiteral("excludedKeys")).toString(), blackList);
        QCOMPARE(settings.value(QStringLiteral("includedKeys")).toString(), QStringLiteral("1\n2"));
        QCOMPARE(settings.value(QStringLiteral("pauseKey")).toString(), QStringLiteral("alt P"));
    }

    void aStoredValueWinsOverTheDefaultEvenWhenEmpty() {
        store.write(QStringLiteral("forwardKey"), QString(""));
        store.write(QStringLiteral("emitAssist"), false);
        window = std::make_unique<MainWindow>();
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->text(), QString());
        QVERIFY(!widget<QCheckBox>("emitAssistCheckBox")->isChecked());
        // The rest keeps its defaults.
        QVERIFY(widget<QCheckBox>("emitAssistRCheckBox")->isChecked());
    }
};

QTEST_MAIN(SettingsPersistenceTest)
#include "settings_persistence_test.moc"
