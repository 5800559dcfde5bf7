// From the form to the shared broadcast settings: the key fields are parsed,
// coloured and stored as they change; the switches, the list mode and the
// forward key reach the shared settings at the next timer tick.
#include "ui/settings_bridge.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include "keys/key_parser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

// Registers KeySpec as a metatype so the data rows can hold it in a QTest column and QFETCH can
// read it back.
Q_DECLARE_METATYPE(KeySpec)

namespace {

// Key codes that the expected KeySpec values are built from, one per key name the rows type into
// the fields.
constexpr std::int32_t keyA = 0x41, keyB = 0x42, keyE = 0x45, keyP = 0x50, keyW = 0x57, keyEnter = 0x0D,
                       keySpace = 0x20;

// Builds the spec the parser is expected to give for a key typed with modifier words: the code,
// those modifiers and the last flag cleared.
KeySpec withModifiers(std::int32_t code, ModifierSet modifiers) { return {code, modifiers, false}; }
// Builds the spec the "whatever" prefix is expected to give: no modifiers and the last flag set,
// as the "whatever E" row checks.
KeySpec whatever(std::int32_t code) { return {code, {}, true}; }

}  // namespace

// Each test starts with a cleared store, reset shared state and a fresh MainWindow that has
// already ticked once. The shared settings therefore already hold the first-start values before
// the test changes anything.
class SettingsBridgeTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    // Owned here, and replaced by tests that write the store first because a window reads its
    // values when it is built. Resetting it in cleanup means the next init builds against a
    // cleared store.
    std::unique_ptr<MainWindow> window;

    // Every lookup goes through the window held right now, so after a test replaces window the
    // helper finds the new window's widgets.
    template <typename Widget>
    Widget* widget(const char* name) const {
        return widgetNamed<Widget>(window.get(), name);
    }

    // Not a slot, so QtTest does not run it on its own; the pause and forward _data slots both
    // call it, which gives both fields the same rows. In the invalid rows the key column is never
    // compared, because the tests check against the field's fallback instead.
    void singleKeyFieldData() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<KeySpec>("key");
        QTest::newRow("one named key") << "SPACE" << true << KeySpec{keySpace};
        // The modifier word comes before the key name, and it yields the key code with modifierAlt
        // and no "whatever" flag.
        QTest::newRow("a key with a modifier") << "alt P" << true << withModifiers(keyP, {modifierAlt});
        QTest::newRow("a key with any modifier") << "whatever E" << true << whatever(keyE);
        QTest::newRow("a key code") << "0x41" << true << KeySpec{keyA};
        // A comma or a line break separates two keys, and a single-key field rejects both forms.
        QTest::newRow("two keys") << "ENTER, SPACE" << false << KeySpec{};
        QTest::newRow("two keys on two lines") << "A\nB" << false << KeySpec{};
        // A modifier word with no key, an empty text and an unknown name are the three other ways
        // a text fails.
        QTest::newRow("only a modifier word") << "alt" << false << KeySpec{};
        QTest::newRow("empty") << "" << false << KeySpec{};
        QTest::newRow("an unknown name") << "FOO" << false << KeySpec{};
    }

private slots:
    // If the temporary store cannot be set up, every later test would read and write the real one,
    // so the run stops here.
    void initTestCase() { QVERIFY(store.isValid()); }
    // The store is cleared and the shared state reset before the window is built, so the window
    // loads first-start values into clean shared state. The tick then publishes the switches and
    // options it loaded.
    void init() {
        store.clear();
        resetSharedState();
        window = std::make_unique<MainWindow>();
        tick(*window);
    }
    void cleanup() { window.reset(); }

    // Both brushes are checked in all three colour groups, for a label and a line edit. Setting
    // black after red shows that a later call replaces an earlier colour rather than only setting
    // the first one.
    void setTextColourColoursTextAndWindowTextInEveryGroup() {
        QLabel label;
        QLineEdit lineEdit;
        for (QWidget* target : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&lineEdit)}) {
            for (Qt::GlobalColor colour : {Qt::red, Qt::black}) {
                setTextColour(target, colour);
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    QCOMPARE(target->palette().brush(group, QPalette::Text), QBrush(colour, Qt::SolidPattern));
                    QCOMPARE(target->palette().brush(group, QPalette::WindowText), QBrush(colour, Qt::SolidPattern));
                }
            }
        }
    }

    void pauseKeyField_data() { singleKeyFieldData(); }
    // The edit is parsed at once: the colour and the pause key change without a tick. A text that
    // fails falls back to ENTER here only because ENTER was the last valid key.
    void pauseKeyField() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(KeySpec, key);
        auto* field = widget<QLineEdit>("pauseKeyLineEdit");
        QCOMPARE(copyPauseKey(), KeySpec{keyEnter});
        field->setText(text);
        QCOMPARE(textColour(field), QColor(valid ? Qt::black : Qt::red));
        // At once, without a tick; a text that is not one valid key keeps ENTER.
        QCOMPARE(copyPauseKey(), valid ? key : KeySpec{keyEnter});
    }

    // The fallback is the last key that parsed, not the default. After SPACE, the broken "SPACE,
    // A" keeps SPACE in force, and retyping SPACE only turns the field black again.
    void pauseKeyFieldRecoversWhenTheTypingIsDone() {
        auto* field = widget<QLineEdit>("pauseKeyLineEdit");
        field->setText(QStringLiteral("SPACE"));
        field->setText(QStringLiteral("SPACE, A"));
        QCOMPARE(textColour(field), QColor(Qt::red));
        QCOMPARE(copyPauseKey(), KeySpec{keySpace});
        field->setText(QStringLiteral("SPACE"));
        QCOMPARE(textColour(field), QColor(Qt::black));
        QCOMPARE(copyPauseKey(), KeySpec{keySpace});
    }

    void forwardKeyField_data() { singleKeyFieldData(); }
    // Unlike the pause key, the forward key is part of ProgramOptions. The colour changes at once,
    // but the shared value stays W until tick publishes the options.
    void forwardKeyField() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(KeySpec, key);
        auto* field = widget<QLineEdit>("forwardKeyLineEdit");
        QCOMPARE(copyProgramOptions().forwardKey, KeySpec{keyW});
        field->setText(text);
        QCOMPARE(textColour(field), QColor(valid ? Qt::black : Qt::red));
        // The forward key travels with the options: at the next tick.
        QCOMPARE(copyProgramOptions().forwardKey, KeySpec{keyW});
        tick(*window);
        QCOMPARE(copyProgramOptions().forwardKey, valid ? key : KeySpec{keyW});
    }

    // A stored forward text that fails, with no kept copy, leaves no forward key at all rather
    // than the default W. The window is rebuilt because the one from init loaded before the store
    // was written.
    void noForwardKeyUntilOneParses() {
        store.write(QStringLiteral("forwardKey"), QStringLiteral("alt"));
        window = std::make_unique<MainWindow>();
        tick(*window);
        QCOMPARE(copyProgramOptions().forwardKey, KeySpec{});
        QCOMPARE(textColour(widget<QLineEdit>("forwardKeyLineEdit")), QColor(Qt::red));
    }

    // A list keeps every entry that parses and drops the rest, and it takes effect at once without
    // a tick. With "A, FOO, B", A and B are in force and the field is red; fixing the text only
    // changes the colour.
    void aListWithABadEntryIsRedAndTheRestIsInForceAtOnce() {
        auto* editor = widget<QPlainTextEdit>("excludedKeys");
        editor->setPlainText(QStringLiteral("A, FOO, B"));
        QCOMPARE(textColour(editor), QColor(Qt::red));
        QVERIFY(*copyKeyList() == (KeySpecList{{keyA}, {keyB}}));
        editor->setPlainText(QStringLiteral("A, B"));
        QCOMPARE(textColour(editor), QColor(Qt::black));
        QVERIFY(*copyKeyList() == (KeySpecList{{keyA}, {keyB}}));
    }

    // A red field says in its tooltip which entries are wrong and why; a
    // field that parses has none.
    void aRedFieldNamesItsWrongEntries() {
        // The list tooltip has one line per bad entry, in text order, then a closing line. A, B
        // and the final B parse, so they are absent from it.
        auto* editor = widget<QPlainTextEdit>("excludedKeys");
        QCOMPARE(editor->toolTip(), QString());
        editor->setPlainText(QStringLiteral("A, F99\ncontrol B C, alt,\nB"));
        QCOMPARE(editor->toolTip(), QStringLiteral("F99 is not a key name.\n"
                                                   "\"control B C\" names two keys; separate them by a comma.\n"
                                                   "\"alt\" names no key, only modifiers.\n"
                                                   "These entries are ignored; the others are in use."));
        editor->setPlainText(QStringLiteral("A, B"));
        QCOMPARE(editor->toolTip(), QString());

        // A single-key field's second line names the key in force, here the default ENTER. An
        // empty text gets its own first line.
        auto* pause = widget<QLineEdit>("pauseKeyLineEdit");
        QCOMPARE(pause->toolTip(), QString());
        pause->setText(QStringLiteral("Foo"));
        QCOMPARE(pause->toolTip(), QStringLiteral("Foo is not a key name.\nIn use meanwhile: ENTER"));
        pause->setText(QString());
        QCOMPARE(pause->toolTip(), QStringLiteral("No key given.\nIn use meanwhile: ENTER"));
        pause->setText(QStringLiteral("F5"));
        QCOMPARE(pause->toolTip(), QString());

        // With an unparsable stored forward key and nothing kept, the tooltip says no key is in
        // use. It is already set on construction, with no tick.
        store.write(QStringLiteral("forwardKey"), QStringLiteral("F13"));
        window = std::make_unique<MainWindow>();
        QCOMPARE(widget<QLineEdit>("forwardKeyLineEdit")->toolTip(),
                 QStringLiteral("F13 is not a key name.\nNo key is in use until one parses."));
    }

    // In the default black-list mode the included list is hidden, and editing it neither changes
    // the keys in force nor turns red, even with the bad entry FOO.
    void editingTheHiddenListChangesNothing() {
        auto* hidden = widget<QPlainTextEdit>("includedKeys");
        const KeySpecList blackList = *copyKeyList();
        hidden->setPlainText(QStringLiteral("E, FOO"));
        QVERIFY(*copyKeyList() == blackList);
        QCOMPARE(textColour(hidden), QColor(Qt::black));
    }

    // Clicking a radio button swaps which editor shows, and it swaps the key list in force at
    // once. The blackListMode flag only follows at the next tick.
    void switchingToTheWhiteListAndBack() {
        auto* blackList = widget<QPlainTextEdit>("excludedKeys");
        auto* whiteList = widget<QPlainTextEdit>("includedKeys");
        const QString blackText = blackList->toPlainText();
        const KeySpecList blackKeys = *copyKeyList();

        // The key list becomes the white list's default text, SPACE. The black list's text is kept
        // untouched for the way back.
        widget<QRadioButton>("whiteRadioButton")->click();
        QVERIFY(blackList->isHidden());
        QVERIFY(!whiteList->isHidden());
        QVERIFY(*copyKeyList() == (KeySpecList{{keySpace}}));
        QVERIFY(isBlackListMode());  // the mode follows at the next tick
        tick(*window);
        QVERIFY(!isBlackListMode());
        QCOMPARE(blackList->toPlainText(), blackText);

        // Edits to the visible white list take effect at once, like edits to the black list.
        whiteList->setPlainText(QStringLiteral("B"));
        QVERIFY(*copyKeyList() == (KeySpecList{{keyB}}));

        // Back in black-list mode, the keys are the ones in force before the switch, because the
        // black text was never changed.
        widget<QRadioButton>("blackRadioButton")->click();
        QVERIFY(!blackList->isHidden());
        QVERIFY(whiteList->isHidden());
        QVERIFY(*copyKeyList() == blackKeys);
        tick(*window);
        QVERIFY(isBlackListMode());
    }

    // Clicking each switch in turn: its own field, and no other, changes at
    // the next tick. This also catches a box wired to the wrong field.
    void everySwitchReachesItsFieldAtTheNextTick() {
        // Pairs an object name with the change one click should make to the expected copies of
        // both structures. whiteRadioButton sets the mode to false rather than toggling it,
        // because it runs once and starts from black-list mode.
        struct Switch {
            const char* button;
            std::function<void(FeatureSwitches&, ProgramOptions&)> flip;
        };
        const Switch switches[] = {
            {"emitAssistCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitAssist = !s.emitAssist; }},
            {"emitAssistRCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitAssistR = !s.emitAssistR; }},
            {"emitIWTCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitIWT = !s.emitIWT; }},
            {"emitConfirmCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitConfirm = !s.emitConfirm; }},
            {"emitUpKeyCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitUpKey = !s.emitUpKey; }},
            {"emitClickWithModCheckBox",
             [](FeatureSwitches& s, ProgramOptions&) { s.emitSingleClickMod = !s.emitSingleClickMod; }},
            {"emitSingleClickCheckBox",
             [](FeatureSwitches& s, ProgramOptions&) { s.emitSingleClick = !s.emitSingleClick; }},
            {"emitSetViewCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitSetView = !s.emitSetView; }},
            {"emitFollowCheckBox", [](FeatureSwitches& s, ProgramOptions&) { s.emitFollow = !s.emitFollow; }},
            {"whiteRadioButton", [](FeatureSwitches& s, ProgramOptions&) { s.blackListMode = false; }},
            {"tripleAssistCheckBox", [](FeatureSwitches&, ProgramOptions& o) { o.tripleAssist = !o.tripleAssist; }},
            {"windowedClicksCheckBox",
             [](FeatureSwitches&, ProgramOptions& o) { o.windowedClicks = !o.windowedClicks; }},
            {"imitateAltTabCheckBox", [](FeatureSwitches&, ProgramOptions& o) { o.imitateAltTab = !o.imitateAltTab; }},
            // Not a broadcast setting: it only governs the overlay.
            {"showPauseCheckBox", [](FeatureSwitches&, ProgramOptions&) {}},
        };
        // The expected values are snapshotted on each round, so the changes from earlier rounds
        // are part of the baseline. Only the current entry's change is applied on top.
        for (const Switch& entry : switches) {
            FeatureSwitches expectedSwitches = copyFeatureSwitches();
            ProgramOptions expectedOptions = copyProgramOptions();
            auto* button = widget<QAbstractButton>(entry.button);
            // Fails the round with the object name if no such button exists, before click would
            // use a null pointer.
            QVERIFY2(button, entry.button);
            button->click();
            // Before the tick, nothing shared has changed, in either structure.
            QVERIFY2(copyFeatureSwitches() == expectedSwitches, entry.button);
            QVERIFY2(copyProgramOptions() == expectedOptions, entry.button);
            tick(*window);
            // The flip is applied only to the copies. Every other field must then match, which
            // catches a box that changes a neighbour's field.
            entry.flip(expectedSwitches, expectedOptions);
            QVERIFY2(copyFeatureSwitches() == expectedSwitches,
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(QLatin1String(entry.button), describe(copyFeatureSwitches()),
                                         describe(expectedSwitches))));
            QVERIFY2(copyProgramOptions() == expectedOptions,
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(QLatin1String(entry.button), describe(copyProgramOptions()),
                                         describe(expectedOptions))));
        }
    }

    // The shared state is reset after init's tick, so the new window's own first tick must publish
    // the loaded values. Before that tick, the switches equal a default-constructed
    // FeatureSwitches.
    void theFirstTickPublishesTheLoadedSwitches() {
        resetSharedState();
        window = std::make_unique<MainWindow>();
        QCOMPARE(copyFeatureSwitches(), FeatureSwitches{});
        tick(*window);
        // The true fields match the first-start box values, and black-list mode is on.
        FeatureSwitches loaded;
        loaded.emitAssist = loaded.emitAssistR = loaded.emitIWT = true;
        loaded.emitSingleClickMod = loaded.emitSingleClick = loaded.emitFollow = true;
        loaded.blackListMode = true;
        QVERIFY2(copyFeatureSwitches() == loaded, qPrintable(describe(copyFeatureSwitches())));
        // The expectation is a default-constructed ProgramOptions with only the forward key set.
        // Every other option that the first start loads must therefore equal its
        // default-constructed value.
        ProgramOptions options;
        options.forwardKey = KeySpec{keyW};
        QVERIFY2(copyProgramOptions() == options, qPrintable(describe(copyProgramOptions())));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SettingsBridgeTest)
#include "settings_bridge_test.moc"
