// The "Key maps" window over the chosen team on the simulated desktop:
// without a team it offers nothing; a line that does not parse or names what
// the team lacks is listed with its number and reason and marked, the table
// shows the others, and Apply keeps the text with the team and puts the
// other lines in force; Apply with nothing changed writes nothing; the
// action is shown only while a team is.
#include "keymaps/key_map_publish.h"
#include "keymaps/key_map_resolve.h"
#include "keymaps_window/key_maps_menu.h"
#include "keymaps_window/key_maps_window.h"
#include "link/link_settings.h"
#include "team/team_run.h"
#include "team/team_store.h"
#include "team_window/team_window.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextBlock>
#include <QtTest>
#include <memory>

namespace {

// Reads the teams back from the settings the window writes, so a test sees what Apply stored
// rather than the team run's copy.
Teams storedTeams() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    return loadTeams(settings);
}

// One team of three members: Healer is 1, Tank is 2 and Mage is 3, so their mask bits are 0b1,
// 0b10 and 0b100.
Teams raid() {
    Teams teams;
    teams.teams.resize(1);
    teams.teams[0].name = "Raid";
    for (const char* name : {"Healer", "Tank", "Mage"}) addMember(teams.teams[0], name);
    return teams;
}

}  // namespace

class KeyMapsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporarySettingsStore> settingsStore;

    // Looks a widget up by object name and stops the whole run with qFatal if none is found, so a
    // renamed widget fails loudly instead of crashing on null.
    template <typename Widget>
    static Widget* child(const QWidget& window, const char* name) {
        Widget* widget = widgetNamed<Widget>(&window, name);
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }
    static QPlainTextEdit* editor(const QWidget& window) { return child<QPlainTextEdit>(window, "keyMapsTextEdit"); }

private slots:
    // Runs before each test with a fresh settings store emptied of keys, the shared team state
    // reset and no maps in force, so no test sees another test's team or maps.
    void init() {
        settingsStore = std::make_unique<TemporarySettingsStore>();
        QVERIFY(settingsStore->isValid());
        settingsStore->clear();
        resetSharedState();
        publishKeyMaps({});
    }
    // Drops the settings store and clears the published maps, which outlive the windows a test
    // creates.
    void cleanup() {
        settingsStore.reset();
        publishKeyMaps({});
    }

    void withoutATeamItSaysKeyMapsBelongToOne() {
        KeyMapsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(child<QLabel>(window, "noTeamLabel")->isVisible());
        QVERIFY(child<QLabel>(window, "noTeamLabel")->text().startsWith(QStringLiteral("Key maps belong to a team.")));
        QVERIFY(!editor(window)->isVisible());
        QVERIFY(!child<QPushButton>(window, "applyButton")->isVisible());
        // Apply without a team must neither write a setting nor put any maps in force.
        window.apply();
        QVERIFY(QSettings(QStringLiteral("HerdCaller"), QString()).allKeys().isEmpty());
        QVERIFY(publishedKeyMaps()->maps.empty());
    }

    void aBadLineIsShownWithItsReasonAndTheOthersApply() {
        startTeams(raid());
        KeyMapsWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!child<QLabel>(window, "noTeamLabel")->isVisible());
        const QString text = QStringLiteral(
            "group casters = 3\n"
            "F1 -> 2 as 1   # the tank's 1\n"
            "F2 -> Priest\n"
            "F3 -> each of casters, 1 after 20 ms reset F4\n"
            "F5 ->\n"
            "F9 -> focus next\n");
        editor(window)->setPlainText(text);

        QCOMPARE(listItems(*child<QListWidget>(window, "problemsList")),
                 (QStringList{"Line 3: no member or group is called \"Priest\"",
                              "Line 5: say who gets the key: members, a group, \"minions\" or \"all but main\""}));
        QList<int> marked;
        // The extraSelections cursors give 0-based block numbers; adding 1 turns them into the
        // text's line numbers.
        for (const QTextEdit::ExtraSelection& mark : editor(window)->extraSelections())
            marked << mark.cursor.block().blockNumber() + 1;
        QCOMPARE(marked, (QList<int>{3, 5}));
        QCOMPARE(tableRows(*child<QTableWidget>(window, "keyMapsTable")),
                 (QStringList{"F1|send|2|1||2", "F2|send|Priest|||3", "F3|each in turn|casters, 1 reset F4||20 ms|4",
                              "F9|focus|next|||6"}));
        QVERIFY2(publishedKeyMaps()->maps.empty(), "nothing in force before Apply");

        QTest::mouseClick(child<QPushButton>(window, "applyButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(storedTeams().teams.at(0).keyMaps), text);
        const Team& team = teamRun().teams.teams[0];
        const std::vector<ResolvedKeyMap> expected = resolveKeyMapText(text.toStdString(), &team).maps;
        QCOMPARE(expected.size(), std::size_t{3});
        QVERIFY(publishedKeyMaps()->maps == expected);
        QCOMPARE(publishedKeyMaps()->maps[0].line, 2);
        QCOMPARE(publishedKeyMaps()->maps[0].recipients.members, 0b10u);
        QCOMPARE(publishedKeyMaps()->maps[1].recipients.members, 0b101u);
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(),
                 QStringLiteral("3 key map(s) in force. 2 line(s) ignored until fixed."));

        // Opened again, the window shows what the team keeps.
        KeyMapsWindow again;
        // A new window loads the kept text and finds its two problems again, without another
        // Apply.
        QCOMPARE(editor(again)->toPlainText(), text);
        QCOMPARE(child<QListWidget>(again, "problemsList")->count(), 2);
    }

    // A line naming a PC that is not paired is said, not ignored: the PC may
    // be paired later, and the map is in force.
    void aPcThatIsNotPairedIsSaid() {
        startTeams(raid());
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        savePairedPcs(settings, {{.address = "192.168.1.20", .port = 27015}});
        KeyMapsWindow window;
        editor(window)->setPlainText(QStringLiteral("F1 -> 2 on 192.168.1.20\nF2 -> 2 on 192.168.1.20:27015\n"
                                                    "F3 -> 2 on 192.168.1.21\nF4 -> 2 on 192.168.1.20:27016\n"));
        QCOMPARE(listItems(*child<QListWidget>(window, "problemsList")),
                 (QStringList{"Line 3: no PC is paired as 192.168.1.21 (Several PCs); until one is, this line reaches "
                              "no one there",
                              "Line 4: no PC is paired as 192.168.1.20:27016 (Several PCs); until one is, this line "
                              "reaches no one there"}));
        // Unpaired PCs are listed but not marked in the editor, and all four maps are still put in
        // force.
        QVERIFY(editor(window)->extraSelections().isEmpty());
        window.apply();
        QCOMPARE(publishedKeyMaps()->maps.size(), std::size_t{4});
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("4 key map(s) in force."));
    }

    // A cell edited in the table goes back into the text as its line, in the
    // printer's spelling, its comment kept; a cell that spoils the line goes
    // in as typed and is reported.
    void tableEditsAreWrittenBackAsText() {
        startTeams(raid());
        KeyMapsWindow window;
        editor(window)->setPlainText(QStringLiteral("# healer\nF1 -> 2 as 1   # the tank's 1\nf5 -> each of 1,3\n"));
        auto* table = child<QTableWidget>(window, "keyMapsTable");
        QCOMPARE(tableRows(*table), (QStringList{"F1|send|2|1||2", "F5|each in turn|1, 3|||3"}));
        table->item(0, 3)->setText(QStringLiteral("shift 2"));
        // QTRY_COMPARE polls while processing events, so a write-back that arrives queued is still
        // seen. The edited line keeps its comment behind two spaces.
        QTRY_COMPARE(editor(window)->toPlainText(),
                     QStringLiteral("# healer\nF1 -> 2 as shift 2  # the tank's 1\nf5 -> each of 1,3\n"));
        table->item(1, 4)->setText(QStringLiteral("30"));
        // Editing any cell rewrites its whole line in the printer's spelling, so f5 becomes F5 and
        // 1,3 becomes 1, 3.
        QTRY_COMPARE(editor(window)->toPlainText(),
                     QStringLiteral("# healer\nF1 -> 2 as shift 2  # the tank's 1\nF5 -> each of 1, 3 after 30 ms\n"));
        table->item(1, 2)->setText(QStringLiteral("1, Mage reset F6"));
        // The reset typed into the targets cell moves behind the delay in the written line.
        QTRY_COMPARE(editor(window)->toPlainText(),
                     QStringLiteral("# healer\nF1 -> 2 as shift 2  # the tank's 1\nF5 -> each of 1, Mage after 30 ms reset F6\n"));
        QCOMPARE(tableRows(*table), (QStringList{"F1|send|2|shift 2||2", "F5|each in turn|1, Mage reset F6||30 ms|3"}));
        table->item(0, 0)->setText(QStringLiteral("F13"));
        QTRY_COMPARE(editor(window)->toPlainText(),
                     QStringLiteral("# healer\nF13 -> 2 as shift 2  # the tank's 1\nF5 -> each of 1, Mage after 30 ms reset F6\n"));
        QCOMPARE(listItems(*child<QListWidget>(window, "problemsList")), QStringList{"Line 2: \"F13\" is not a key name"});
        QCOMPARE(tableRows(*table), QStringList{"F5|each in turn|1, Mage reset F6||30 ms|3"});
    }

    // What the Team window changes puts the maps in force afresh: a member
    // renamed, another team chosen.
    void theTeamWindowsChangesPutTheMapsInForce() {
        Teams teams = raid();
        teams.teams[0].keyMaps = "F1 -> Tank\nF2 -> 3";
        // The copy keeps Raid's three members; only its name and key maps change.
        teams.teams.push_back(teams.teams[0]);
        teams.teams[1].name = "Duo";
        teams.teams[1].keyMaps = "F3 -> minions";
        startTeams(teams);
        TeamWindow window;
        child<QTableWidget>(window, "membersTable")->item(1, 1)->setText(QStringLiteral("Warrior"));
        QCOMPARE(storedTeams().teams.at(0).members.at(1).name, std::string("Warrior"));
        QCOMPARE(publishedKeyMaps()->maps.size(), std::size_t{1});
        QCOMPARE(publishedKeyMaps()->maps[0].line, 2);
        QCOMPARE(publishedKeyMaps()->maps[0].recipients.members, 0b100u);

        // Choosing Duo in the combo box switches the team run and puts Duo's minions map in force
        // in place of Raid's.
        emit child<QComboBox>(window, "teamComboBox")->activated(1);
        QCOMPARE(teamRun().teams.current, std::size_t{1});
        QCOMPARE(publishedKeyMaps()->maps.size(), std::size_t{1});
        QVERIFY(publishedKeyMaps()->maps[0].recipients.minions);
    }

    // At start-up the stored team's maps are put in force; with no team, none.
    void theStoredMapsAreInForceFromTheStart() {
        {
            // A main window over an empty store publishes no maps.
            MainWindow window;
            QVERIFY(publishedKeyMaps()->maps.empty());
        }
        Teams teams = raid();
        teams.teams[0].keyMaps = "F1 -> Tank\nF2 -> nobody\nE -> minions";
        {
            // The settings object lives in its own scope, so it is destroyed and its changes
            // written before the next main window reads the store.
            QSettings settings(QStringLiteral("HerdCaller"), QString());
            saveTeams(settings, teams);
        }
        MainWindow window;
        // F2 names nobody and is dropped, so the two maps are F1 for Tank, bit 0b10, and E for
        // minions.
        QCOMPARE(publishedKeyMaps()->maps.size(), std::size_t{2});
        QCOMPARE(publishedKeyMaps()->maps[0].recipients.members, 0b10u);
        QVERIFY(publishedKeyMaps()->maps[1].recipients.minions);
    }

    void applyWithNothingChangedWritesNothing() {
        startTeams(raid());
        KeyMapsWindow window;
        // The window opens on the empty text the team already keeps, so Apply changes nothing and
        // writes no key.
        QTest::mouseClick(child<QPushButton>(window, "applyButton"), Qt::LeftButton);
        QVERIFY(QSettings(QStringLiteral("HerdCaller"), QString()).allKeys().isEmpty());
        QCOMPARE(child<QLabel>(window, "messageLabel")->text(), QStringLiteral("0 key map(s) in force."));
    }

    void theActionIsShownWhileATeamIsAndOpensTheWindow() {
        QWidget main;
        QAction switchTeam(&main);
        switchTeam.setVisible(false);
        // The new action's visibility follows that of the action passed in: it is hidden while
        // that action is hidden and shown once it is shown.
        QAction* action = addKeyMapsAction(main, switchTeam);
        QCOMPARE(action->text(), QStringLiteral("Key maps..."));
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QVERIFY(!action->isVisible());
        switchTeam.setVisible(true);
        QVERIFY(action->isVisible());
        action->trigger();
        // Triggering the action creates the window under main, which is how findChild finds it.
        auto* window = main.findChild<KeyMapsWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        startTeams(raid());
        setKeyMaps("F1 -> 1");
        // refreshKeyMapsWindow brings the open window's editor up to the text just kept with the
        // team.
        refreshKeyMapsWindow(main);
        QCOMPARE(editor(*window)->toPlainText(), QStringLiteral("F1 -> 1"));
    }
};

QTEST_MAIN(KeyMapsWindowTest)
#include "key_maps_window_test.moc"
