// The "Team" window over the running team on the simulated desktop: opening
// it changes nothing; members, games, titles and teams edited and stored;
// a team imported from a file fills the table and starts nothing; Launch
// team starts the members not running one after another with the delay,
// says why a client could not start, and shows a launched client running as
// its member; Identify and giving a window to a member.
#include "platform/sim/sim_desktop.h"
#include "team/team_run.h"
#include "team/team_store.h"
#include "team_window/team_menu.h"
#include "team_window/team_window.h"
#include "ui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// Reads the teams through a QSettings opened with organization "HerdCaller" and no application
// name; the tests compare it with the window to show each edit is written through without a save
// step.
Teams storedTeams() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    return loadTeams(settings);
}

// One [team], one [game] and three [member] sections. Tank's arguments quote a name with a space,
// and Mage's program sits on another drive under an accented folder with no arguments; that
// program is the one failStarts makes fail later.
const char* const raidFile =
    "[team]\nname = Raid\n\n"
    "[game]\nclass = GxWindowClass\nrole = may lead\n\n"
    "[member]\nname = Healer\nprogram = C:\\Games\\Wow\\Wow.exe\narguments = -name Healer\n\n"
    "[member]\nname = Tank\nprogram = C:\\Games\\Wow\\Wow.exe\narguments = -name \"Big Tank\"\n\n"
    "[member]\nname = Mage\nprogram = D:\\Zoë\\Wow.exe\n";

}  // namespace

// QtTest runs each private slot as one test, with init before it and cleanup after it.
class TeamWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporarySettingsStore> settingsStore;
    // One folder per test object, so it is shared by all tests; writeFile truncates its file each
    // time.
    QTemporaryDir files;

    template <typename Widget>
    static Widget* child(const QWidget& window, const char* name) {
        // Looks the widget up by object name; qFatal aborts the whole run, so a renamed widget
        // fails loudly instead of handing back null.
        Widget* widget = widgetNamed<Widget>(&window, name);
        if (!widget) qFatal("no widget %s", name);
        return widget;
    }
    static void click(const QWidget& window, const char* name) {
        QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
    }
    static QString message(const QWidget& window) { return child<QLabel>(window, "messageLabel")->text(); }
    // Each row is a string of cells joined by "|": number, name, state, program, arguments and
    // folder, as the comparisons below show.
    static QStringList table(const QWidget& window) { return tableRows(*child<QTableWidget>(window, "membersTable")); }
    static void select(const QWidget& window, int row) { child<QTableWidget>(window, "membersTable")->selectRow(row); }

    QString writeFile(const char* content) {
        // Always the same name, with a space in it, so each import also goes through a path
        // containing a space.
        const QString path = files.filePath(QStringLiteral("raid team.txt"));
        QFile file(path);
        // The result of open is not checked; a failure only shows up later, when the import fails.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    // Virtual time passes, then the main window's tick and the team window's.
    static void pass(TeamWindow& window, std::uint32_t ms) {
        // The clock moves first so that due timers see the new time; tickTeam then matches windows
        // to members, and window.tick shows the result. In the other order the window would show
        // the state one tick late.
        sim::advance(ms);
        tickTeam();
        window.tick();
    }

    // A started client shows its window at once.
    void clientsShowWindows() {
        sim::setOnStart([](std::uint32_t process, const std::string&) {
            // The window handle follows from the process id: process 1000 gets window 0x100 +
            // 1000, so the tests below can find or remove a member's window from its process.
            const platform::WindowId window = 0x100 + process;
            sim::addWindow(window, "GxWindowClass", {});
            sim::setWindowProcess(window, process, "Wow.exe");
            sim::setWindowTitleQuietly(window, "World of Warcraft");
        });
    }

private slots:
    // Each test gets a fresh, cleared settings store and reset shared team state, so no test sees
    // another's teams.
    void init() {
        settingsStore = std::make_unique<TemporarySettingsStore>();
        QVERIFY(settingsStore->isValid());
        settingsStore->clear();
        resetSharedState();
        QVERIFY(files.isValid());
    }
    void cleanup() { settingsStore.reset(); }

    void openingTheWindowChangesNothing() {
        TeamWindow window;
        pass(window, 200);
        // No team yet: an empty table, yet the games list already holds three default entries.
        QCOMPARE(table(window), QStringList{});
        QCOMPARE(listItems(*child<QListWidget>(window, "gamesList")),
                 (QStringList{"class GxWindowClass - may lead", "class GxWindowClassD3d - may lead",
                              "class triuiScreen - minion only"}));
        QCOMPARE(child<QComboBox>(window, "teamComboBox")->count(), 0);
        QVERIFY(!child<QCheckBox>(window, "titlesCheckBox")->isChecked());
        // Opening writes nothing: no "teams/size" key, no key at all in the application's
        // settings, and an empty trace shows no window was touched.
        QCOMPARE(settingsStore->storedText(QStringLiteral("teams/size")), QString());
        QVERIFY(QSettings(QStringLiteral("HerdCaller"), QString()).allKeys().isEmpty());
        QCOMPARE(sim::traceText(), std::string());
    }

    void membersAreEditedAndStored() {
        TeamWindow window;
        child<QLineEdit>(window, "memberNameLineEdit")->setText(QStringLiteral("Healer"));
        click(window, "addMemberButton");
        // The second click, with no other name typed, yields the default "Member 2", numbered by
        // its row.
        click(window, "addMemberButton");
        QCOMPARE(table(window), (QStringList{"1|Healer|not running|||", "2|Member 2|not running|||"}));
        auto* members = child<QTableWidget>(window, "membersTable");
        // Cells are edited in place. Column 1 is the name, 3 the program, 4 the arguments and 5
        // the folder; column 2 is the running state and is left alone.
        members->item(1, 1)->setText(QStringLiteral("Tank"));
        members->item(1, 3)->setText(QStringLiteral("C:\\Program Files\\Game\\game.exe"));
        members->item(1, 4)->setText(QStringLiteral("-name \"Big Tank\""));
        members->item(1, 5)->setText(QStringLiteral("D:\\Saves Zoë"));
        QCOMPARE(table(window), (QStringList{"1|Healer|not running|||",
                                             "2|Tank|not running|C:\\Program Files\\Game\\game.exe|-name \"Big "
                                             "Tank\"|D:\\Saves Zoë"}));
        // The edits are already stored: one team with two members, with the launch settings
        // exactly as typed.
        Teams stored = storedTeams();
        QCOMPARE(stored.teams.size(), std::size_t{1});
        QCOMPARE(stored.teams[0].members.size(), std::size_t{2});
        QVERIFY(stored.teams[0].members[1].launch ==
                (LaunchSettings{"C:\\Program Files\\Game\\game.exe", "-name \"Big Tank\"", "D:\\Saves Zoë"}));
        select(window, 0);
        // Removing row 0 renumbers Tank as member 1, both in the table and in the store.
        click(window, "removeMemberButton");
        QCOMPARE(table(window).size(), 1);
        QVERIFY(table(window)[0].startsWith(QStringLiteral("1|Tank|")));
        QCOMPARE(storedTeams().teams[0].members.size(), std::size_t{1});
    }

    void anImportedTeamStartsNothingAndLaunchesWithTheDelay() {
        TeamWindow window;
        QVERIFY(window.importTeamFrom(writeFile(raidFile)));
        pass(window, 200);
        // Import fills the table and selects the imported team; the trace has no "start", and the
        // store holds exactly that one team.
        QCOMPARE(table(window), (QStringList{"1|Healer|not running|C:\\Games\\Wow\\Wow.exe|-name Healer|",
                                             "2|Tank|not running|C:\\Games\\Wow\\Wow.exe|-name \"Big Tank\"|",
                                             "3|Mage|not running|D:\\Zoë\\Wow.exe||"}));
        QCOMPARE(child<QComboBox>(window, "teamComboBox")->currentText(), QStringLiteral("Raid"));
        QCOMPARE(sim::traceText().find("start"), std::string::npos);
        QCOMPARE(storedTeams().teams.size(), std::size_t{1});

        clientsShowWindows();
        // Every other program starts and shows its window at once; Mage's fails with this system
        // message.
        sim::failStarts("D:\\Zoë\\Wow.exe", "The system cannot find the path specified.");
        child<QSpinBox>(window, "launchDelaySpinBox")->setValue(3);
        // Kept with the team: a window opened later starts at the player's delay.
        QCOMPARE(storedTeams().teams[0].launchDelaySeconds, 3);
        // A temporary second TeamWindow shows that the stored delay, not a default, is what a new
        // window starts with.
        QCOMPARE(child<QSpinBox>(TeamWindow(), "launchDelaySpinBox")->value(), 3);
        // Cleared so that the "start" lines below come only from Launch.
        sim::clearTrace();
        click(window, "launchTeamButton");
        // The first member starts at once on the click, at t=200 after the earlier pass.
        QCOMPARE(message(window), QStringLiteral("1 Healer started."));
        pass(window, 2999);
        // With a 3-second delay the next start is due at 200 + 3000 = 3200; at 3199 nothing has
        // started, and the last millisecond brings Tank.
        pass(window, 1);
        QCOMPARE(message(window), QStringLiteral("2 Tank started."));
        pass(window, 2999);
        QCOMPARE(message(window), QStringLiteral("2 Tank started."));
        pass(window, 1);
        // The third start is due at 6200; a failed start is reported with the system's reason, and
        // the launching stops at the end of the list.
        QCOMPARE(message(window),
                 QStringLiteral("3 Mage could not be started: The system cannot find the path specified."));
        // The command line puts the program path in quotes before the arguments, and the working
        // folder is the program's own folder when none is set.
        QCOMPARE(QString::fromStdString(sim::traceText()).split('\n').filter(QStringLiteral("start")),
                 (QStringList{"t=200 start 1000 C:\\Games\\Wow\\Wow.exe line=\"C:\\Games\\Wow\\Wow.exe\" -name "
                              "Healer folder=C:\\Games\\Wow",
                              "t=3200 start 1004 C:\\Games\\Wow\\Wow.exe line=\"C:\\Games\\Wow\\Wow.exe\" -name "
                              "\"Big Tank\" folder=C:\\Games\\Wow",
                              "t=6200 start-failed D:\\Zoë\\Wow.exe The system cannot find the path specified."}));
        pass(window, 200);
        // The windows of processes 1000 and 1004 are now shown as running for Healer and Tank;
        // Mage stays not running.
        QCOMPARE(table(window), (QStringList{"1|Healer|running|C:\\Games\\Wow\\Wow.exe|-name Healer|",
                                             "2|Tank|running|C:\\Games\\Wow\\Wow.exe|-name \"Big Tank\"|",
                                             "3|Mage|not running|D:\\Zoë\\Wow.exe||"}));

        // The tank's client closes; Launch brings it back as the tank.
        sim::removeWindow(0x100 + 1004);
        pass(window, 200);
        QVERIFY(table(window)[1].startsWith(QStringLiteral("2|Tank|not running|")));
        select(window, 1);
        // Launch acts on the selected member only.
        click(window, "launchButton");
        QCOMPARE(message(window), QStringLiteral("2 Tank started."));
        pass(window, 200);
        // The relaunched process 1008 shows window 0x100 + 1008 and is matched to Tank by that
        // process id.
        QCOMPARE(memberRows()[1], (MemberRow{2, "Tank", true, 0x100 + 1008}));
        // A second click on a member that is running starts nothing and says so.
        click(window, "launchButton");
        QCOMPARE(message(window), QStringLiteral("2 is running already."));
    }

    void exportWritesTheTeamFile() {
        TeamWindow window;
        QVERIFY(window.importTeamFrom(writeFile(raidFile)));
        const QString path = files.filePath(QStringLiteral("exported.txt"));
        // The exported file holds exactly the bytes exportCurrentTeam returns.
        QVERIFY(window.exportTeamTo(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), exportCurrentTeam());
        // A path into a folder that does not exist makes the export return false.
        QVERIFY(!window.exportTeamTo(files.filePath(QStringLiteral("no such folder/x.txt"))));
    }

    void identifyAndGiveAWindowToAMember() {
        TeamWindow window;
        QVERIFY(window.importTeamFrom(writeFile(raidFile)));
        // A game window by its class, but from Other.exe, which is no member's program, so no
        // member claims it.
        sim::addWindow(0x40, "GxWindowClass", {});
        sim::setWindowProcess(0x40, 77, "Other.exe");
        pass(window, 200);
        select(window, 0);
        click(window, "identifyButton");
        // Identify on a member without a window reports that and flashes nothing.
        QCOMPARE(message(window), QStringLiteral("1 is not running."));
        auto* windows = child<QComboBox>(window, "windowComboBox");
        QCOMPARE(windows->count(), 1);
        // The list shows each game window together with its member, or "no member".
        QVERIFY(windows->itemText(0).startsWith(QStringLiteral("no member: 0x40 GxWindowClass")));
        // Picking a window in the list flashes it.
        sim::clearTrace();
        // The list emits activated only on a user pick, so it is emitted here by hand; the flash
        // is traced at t=200, the clock after one pass.
        emit windows->activated(0);
        QCOMPARE(sim::traceText(), std::string("t=200 flash 0x40\n"));
        select(window, 1);
        // The selected row, Tank, gets the window chosen in the list; after the next pass Tank
        // shows as running, and the list names it.
        click(window, "assignWindowButton");
        pass(window, 200);
        QVERIFY(table(window)[1].startsWith(QStringLiteral("2|Tank|running|")));
        QVERIFY(windows->itemText(0).startsWith(QStringLiteral("2 Tank: 0x40 GxWindowClass")));
        sim::clearTrace();
        click(window, "identifyButton");
        // Identify now flashes the member's window, at t=400 after the second pass.
        QCOMPARE(sim::traceText(), std::string("t=400 flash 0x40\n"));
    }

    void gamesTitlesAndTeams() {
        TeamWindow window;
        child<QLineEdit>(window, "gameClassLineEdit")->setText(QStringLiteral("MyGameWindow"));
        child<QComboBox>(window, "gameRoleComboBox")->setCurrentIndex(1);
        // Role index 1 shows as "minion only".
        click(window, "addGameButton");
        child<QLineEdit>(window, "gameExecutableLineEdit")->setText(QStringLiteral("other.exe"));
        click(window, "addGameButton");
        // A click with neither a class nor an executable adds nothing and explains why.
        click(window, "addGameButton");
        QCOMPARE(message(window), QStringLiteral("Give the game's window class, its executable, or both."));
        auto* games = child<QListWidget>(window, "gamesList");
        // mid(3) skips the three default games.
        QCOMPARE(listItems(*games).mid(3), (QStringList{"class MyGameWindow - minion only", "executable other.exe - minion only"}));
        games->setCurrentRow(0);
        click(window, "removeGameButton");
        // Removing the first default leaves four games, and the store holds the same four.
        QCOMPARE(listItems(*games).size(), 4);
        QCOMPARE(storedTeams().teams.at(0).games.size(), std::size_t{4});

        child<QCheckBox>(window, "titlesCheckBox")->setChecked(true);
        auto* pattern = child<QLineEdit>(window, "titlePatternLineEdit");
        pattern->setText(QStringLiteral("%name (%n)"));
        // setText does not emit editingFinished, so it is emitted by hand; only then is the
        // pattern stored.
        emit pattern->editingFinished();
        QCOMPARE(storedTeams().titles, (TitleOptions{true, "%name (%n)"}));

        auto* teams = child<QComboBox>(window, "teamComboBox");
        auto* name = child<QLineEdit>(window, "teamNameLineEdit");
        name->setText(QStringLiteral("Alts"));
        // Typing a name already shows a message before any click; its text is not checked here.
        QVERIFY(!message(window).isEmpty());
        click(window, "newTeamButton");
        QCOMPARE(message(window), QString());  // it was about the other team
        name->setText(QStringLiteral("Mains"));
        click(window, "renameTeamButton");
        QCOMPARE(teams->count(), 2);
        QCOMPARE(teams->itemText(1), QStringLiteral("Mains"));
        // The new, renamed team is current and has the three default games, not the four of the
        // first team.
        QCOMPARE(listItems(*games).size(), 3);  // a new team has the default games
        teams->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand to switch as a
        // user would; the first team shows its four games again.
        emit teams->activated(0);
        QCOMPARE(listItems(*games).size(), 4);
        // Deleting the current first team leaves only Mains, in the combo box and in the store.
        click(window, "deleteTeamButton");
        QCOMPARE(teams->count(), 1);
        QCOMPARE(storedTeams().teams.size(), std::size_t{1});
        QCOMPARE(storedTeams().teams[0].name, std::string("Mains"));
    }

    void theContextMenuOpensIt() {
        QWidget main;
        // addTeamActions adds its actions to the widget and returns them; the first opens the
        // window.
        QAction* action = addTeamActions(main).first();
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
        QVERIFY(main.actions().contains(action));
        action->trigger();
        // The window is a child of the widget, so findChild finds it.
        auto* window = main.findChild<TeamWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        window->close();
        action->trigger();
        // Triggering again after close reuses that one window instead of making a second.
        QCOMPARE(main.findChildren<TeamWindow*>().size(), 1);
    }

    // "Switch team" is hidden until a team is stored; its submenu names the
    // stored teams as they are when it opens, and choosing one switches to
    // it and stores the choice.
    void theContextMenuSwitchesTeam() {
        QWidget main;
        const QList<QAction*> actions = addTeamActions(main);
        // The second action is "Switch team".
        QAction* switchAction = actions.value(1);
        QVERIFY(switchAction);
        QCOMPARE(main.actions(), actions);
        QVERIFY(!switchAction->isVisible());
        // With no stored team it is hidden and has no submenu yet.
        QVERIFY(!switchAction->menu());

        actions.first()->trigger();
        auto* window = main.findChild<TeamWindow*>();
        QVERIFY(window);
        child<QLineEdit>(*window, "teamNameLineEdit")->setText(QStringLiteral("Alts"));
        click(*window, "newTeamButton");
        // Storing the first team makes it visible at once.
        QVERIFY(switchAction->isVisible());
        child<QLineEdit>(*window, "teamNameLineEdit")->setText(QStringLiteral("Mains"));
        click(*window, "newTeamButton");

        QMenu* menu = switchAction->menu();
        QVERIFY(menu);
        // The submenu is filled when aboutToShow is emitted; it is emitted by hand because the
        // menu is never shown. The checked entry, marked " *" below, is the current team.
        emit menu->aboutToShow();
        const auto entries = [menu] {
            QStringList result;
            for (const QAction* entry : menu->actions())
                result << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
            return result;
        };
        // Mains, created last, is current.
        QCOMPARE(entries(), (QStringList{QStringLiteral("Alts"), QStringLiteral("Mains *")}));
        // Choosing Alts switches the running teams, the store and the window's combo box to index
        // 0.
        menu->actions().at(0)->trigger();
        QCOMPARE(teamRun().teams.current, std::size_t{0});
        QCOMPARE(storedTeams().current, std::size_t{0});
        QCOMPARE(child<QComboBox>(*window, "teamComboBox")->currentIndex(), 0);
        emit menu->aboutToShow();
        QCOMPARE(entries(), (QStringList{QStringLiteral("Alts *"), QStringLiteral("Mains")}));
    }
};

// QTEST_MAIN provides main, which runs the slots; the moc include is needed because a class with
// Q_OBJECT is defined in this file.
QTEST_MAIN(TeamWindowTest)
#include "team_window_test.moc"
