/*
 * Builds and runs a dialog that edits the chosen team held by teamRun(): its members and their
 * launch settings, the games, the window titles and which team is chosen. build() lays out the
 * widgets and wires each control to a call into the team code, then usually to changed(), which
 * writes the teams to the settings store and rebuilds every widget from teamRun() through
 * refresh(). While widgets are being filled, the refreshing flag is set so that their own change
 * signals do not write back. A 200 ms timer calls tick(), which steps queued launches and updates
 * the State column and the window list.
 */
#include "team_window/team_window.h"

#include "keymaps/team_key_maps.h"
#include "platform/platform.h"
#include "team/team_run.h"
#include "team/team_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order matches the header labels in build() and the cells array in refreshMembers().
// columnCount comes last, so it equals the number of columns, six, and sizes both the table and
// that array.
enum Column { numberColumn, nameColumn, stateColumn, programColumn, argumentsColumn, folderColumn, columnCount };

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string utf8(const QString& text) { return text.toStdString(); }

// Auto-default is turned off so that pressing Enter in one of the dialog's line edits does not
// click whichever button last had focus.
QPushButton* button(const char* label, const char* name) {
    auto* b = new QPushButton(QDialog::tr(label));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Returns the same pointer, so a widget can be made, named and stored in one expression; the
// object names let other code find each widget with findChild.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// For example, member number 3 named "Mage" gives "3 Mage".
QString memberLabel(const Member& member) {
    return QStringLiteral("%1 %2").arg(member.number).arg(text(member.name));
}

// For example, a class "Game" with no executable and the may-lead role gives "class Game - may
// lead"; when both fields are set they are joined by ", ".
QString gameText(const GameEntry& game) {
    QStringList parts;
    if (!game.windowClass.empty()) parts << QDialog::tr("class %1").arg(text(game.windowClass));
    if (!game.executable.empty()) parts << QDialog::tr("executable %1").arg(text(game.executable));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" - ") +
           (game.role == GameRole::mayLead ? QDialog::tr("may lead") : QDialog::tr("minion only"));
}

// Whose window it is comes first: clients of one game often share their
// title, and the handle tells a player nothing.
QString windowText(platform::WindowId window, const QString& owner) {
    // The class name is read into a fixed buffer, and the handle is shown in hex, so owner "2
    // Mage" gives text such as "2 Mage: 0x1a2b SomeClass "Title"".
    char className[platform::classNameBufferSize];
    platform::windowClassName(window, className, sizeof className);
    return QStringLiteral("%1: 0x%2 %3 \"%4\"")
        .arg(owner)
        .arg(window, 0, 16)
        .arg(QString::fromLatin1(className))
        .arg(text(platform::windowTitle(window)));
}

// Null when no team is chosen, for example before the first team is made; callers check it before
// using it.
const Team* team() { return currentTeam(teamRun().teams); }

}  // namespace

// refresh() has to come after build(), because it fills the widgets that build() makes. The timer
// is a child of the dialog, so it stops when the dialog is destroyed.
TeamWindow::TeamWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("teamWindow"));
    setWindowTitle(tr("Team"));
    build();
    resize(760, 640);
    refresh();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TeamWindow::tick);
    timer->start(200);
}

void TeamWindow::build() {
    auto* layout = new QVBoxLayout(this);

    // The team chosen, and the others.
    auto* teamRow = new QHBoxLayout;
    teamBox = named(new QComboBox, "teamComboBox");
    // Sized when the window first shows, often before the first team exists:
    // room for a name such as "Raid night" all the same.
    teamBox->setMinimumContentsLength(16);
    teamNameField = named(new QLineEdit, "teamNameLineEdit");
    teamNameField->setPlaceholderText(tr("Team name"));
    auto* newTeamButton = button("New", "newTeamButton");
    auto* renameTeamButton = button("Rename", "renameTeamButton");
    auto* deleteTeamButton = button("Delete", "deleteTeamButton");
    auto* exportButton = button("Export...", "exportButton");
    // Alt+I, as Launch team has Alt+T: the import needs no click either.
    auto* importButton = button("&Import...", "importButton");
    teamRow->addWidget(new QLabel(tr("Team:")));
    for (QWidget* w : std::initializer_list<QWidget*>{teamBox, teamNameField, newTeamButton, renameTeamButton,
                                                      deleteTeamButton, exportButton, importButton})
        teamRow->addWidget(w);
    layout->addLayout(teamRow);

    // The members.
    auto* membersBox = new QGroupBox(tr("Members"));
    auto* membersLayout = new QVBoxLayout(membersBox);
    // The table starts with no rows; refreshMembers() sets the row count from the team.
    membersTable = named(new QTableWidget(0, columnCount), "membersTable");
    membersTable->setHorizontalHeaderLabels(
        {tr("#"), tr("Name"), tr("State"), tr("Program"), tr("Arguments"), tr("Working folder")});
    // One whole row at a time, so currentRow() names exactly one member for selectedMember().
    membersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    membersTable->setSelectionMode(QAbstractItemView::SingleSelection);
    membersTable->verticalHeader()->hide();
    membersTable->horizontalHeader()->setStretchLastSection(true);
    membersLayout->addWidget(membersTable);
    auto* memberRow = new QHBoxLayout;
    memberNameField = named(new QLineEdit, "memberNameLineEdit");
    memberNameField->setPlaceholderText(tr("Name"));
    auto* addMemberButton = button("Add", "addMemberButton");
    auto* removeMemberButton = button("Remove", "removeMemberButton");
    auto* identifyButton = button("Identify", "identifyButton");
    auto* programButton = button("Program...", "programButton");
    for (QWidget* w : std::initializer_list<QWidget*>{memberNameField, addMemberButton, removeMemberButton,
                                                      identifyButton, programButton})
        memberRow->addWidget(w);
    membersLayout->addLayout(memberRow);
    auto* windowRow = new QHBoxLayout;
    windowBox = named(new QComboBox, "windowComboBox");
    auto* assignButton = button("Give to member", "assignWindowButton");
    // The window the player picks flashes, so they see which client it is
    // before giving it to a member.
    connect(windowBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // Item data holds the window id that refreshWindows() stores; an item without one reads as
        // 0 and is skipped.
        if (const auto window = windowBox->itemData(index).toULongLong()) platform::flashWindow(window);
    });
    windowRow->addWidget(new QLabel(tr("Window:")));
    windowRow->addWidget(windowBox, 1);
    windowRow->addWidget(assignButton);
    membersLayout->addLayout(windowRow);
    auto* launchRow = new QHBoxLayout;
    auto* launchButton = button("Launch", "launchButton");
    // Alt+T: a player who keeps the keyboard (and a scripted test) needs no click.
    auto* launchTeamButton = button("Launch &team", "launchTeamButton");
    delayBox = named(new QSpinBox, "launchDelaySpinBox");
    // This is only a starting value; refresh() then shows the chosen team's delay. The change
    // handlers are connected at the end of build(), so setting values here reaches none of them.
    delayBox->setRange(0, maxLaunchDelaySeconds);
    delayBox->setValue(Team{}.launchDelaySeconds);
    delayBox->setSuffix(tr(" s"));
    launchRow->addWidget(launchButton);
    launchRow->addWidget(launchTeamButton);
    launchRow->addWidget(new QLabel(tr("one after another, every")));
    launchRow->addWidget(delayBox);
    launchRow->addStretch();
    membersLayout->addLayout(launchRow);
    layout->addWidget(membersBox);

    // The games whose windows count.
    auto* gamesBox = new QGroupBox(tr("Games"));
    auto* gamesLayout = new QVBoxLayout(gamesBox);
    gamesList = named(new QListWidget, "gamesList");
    gamesLayout->addWidget(gamesList);
    auto* gameRow = new QHBoxLayout;
    gameClassField = named(new QLineEdit, "gameClassLineEdit");
    gameClassField->setPlaceholderText(tr("Window class"));
    gameExecutableField = named(new QLineEdit, "gameExecutableLineEdit");
    gameExecutableField->setPlaceholderText(tr("Executable, e.g. game.exe"));
    gameRoleBox = named(new QComboBox, "gameRoleComboBox");
    // Index 0 must stay "may lead": the Add handler maps currentIndex() == 0 to GameRole::mayLead.
    gameRoleBox->addItems({tr("may lead"), tr("minion only")});
    auto* addGameButton = button("Add", "addGameButton");
    auto* removeGameButton = button("Remove", "removeGameButton");
    for (QWidget* w : std::initializer_list<QWidget*>{gameClassField, gameExecutableField, gameRoleBox, addGameButton,
                                                      removeGameButton})
        gameRow->addWidget(w);
    gamesLayout->addLayout(gameRow);
    layout->addWidget(gamesBox);

    // Window titles.
    auto* titleRow = new QHBoxLayout;
    titlesBox = named(new QCheckBox(tr("Give each client its member's title:")), "titlesCheckBox");
    titlePatternField = named(new QLineEdit, "titlePatternLineEdit");
    titlePatternField->setToolTip(tr("%n is the member's number, %name its name."));
    titleRow->addWidget(titlesBox);
    titleRow->addWidget(titlePatternField);
    layout->addLayout(titleRow);

    messageLabel = named(new QLabel, "messageLabel");
    messageLabel->setWordWrap(true);
    // Selectable, so the player can copy a launch failure or an import problem.
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(messageLabel);

    // activated is emitted only on the player's choice and not on setCurrentIndex in
    // refreshTeams(), so a refresh never switches teams. Choosing the team already current, or a
    // switch that fails, changes nothing.
    connect(teamBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) == teamRun().teams.current) return;
        if (!switchTeam(static_cast<std::size_t>(index))) return;
        say(QString());  // what was said was of the other team
        changed();
        emit teamSwitched();
    });
    connect(newTeamButton, &QPushButton::clicked, this, [this] {
        QString name = teamNameField->text().trimmed();
        // With two teams stored and no name typed, the new team is called "Team 3".
        if (name.isEmpty()) name = tr("Team %1").arg(teamRun().teams.teams.size() + 1);
        say(QString());
        // The store is written only when newTeam reports a change; the window is refreshed either
        // way.
        changed(newTeam(utf8(name)));
    });
    connect(renameTeamButton, &QPushButton::clicked, this, [this] {
        const QString name = teamNameField->text().trimmed();
        // An empty name is ignored without a message.
        if (!name.isEmpty()) changed(renameTeam(utf8(name)));
    });
    connect(deleteTeamButton, &QPushButton::clicked, this, [this] {
        if (!team()) return;
        say(QString());
        // Removes the chosen team, not the one shown in the name field.
        changed(removeTeam(teamRun().teams.current));
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("Export team"), QString(), tr("Team files (*.txt)"));
        if (!path.isEmpty()) exportTeamTo(path);
    });
    connect(importButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Import team"), QString(), tr("Team files (*.txt)"));
        if (!path.isEmpty()) importTeamFrom(path);
    });

    // itemChanged also fires while refreshMembers() fills the table; memberEdited returns early
    // while refreshing is set.
    connect(membersTable, &QTableWidget::itemChanged, this, &TeamWindow::memberEdited);
    connect(addMemberButton, &QPushButton::clicked, this, [this] {
        QString name = memberNameField->text().trimmed();
        // With no team, the first default name is "Member 1"; otherwise it is one more than the
        // member count, for example "Member 4" after three members.
        if (name.isEmpty()) name = tr("Member %1").arg(team() ? team()->members.size() + 1 : 1);
        addTeamMember(utf8(name));
        memberNameField->clear();
        // The result of addTeamMember is not checked, so the store is written each time.
        changed();
    });
    connect(removeMemberButton, &QPushButton::clicked, this, [this] {
        // selectedMember() returns 0 when no row is chosen, which makes this a no-op.
        if (const int number = selectedMember()) changed(removeTeamMember(number));
    });
    connect(identifyButton, &QPushButton::clicked, this, [this] {
        const int number = selectedMember();
        if (number && !identifyMember(number)) say(tr("%1 is not running.").arg(number));
    });
    connect(programButton, &QPushButton::clicked, this, [this] {
        const int number = selectedMember();
        const Member* member = team() && number ? memberByNumber(*team(), number) : nullptr;
        if (!member) return;
        const QString path = QFileDialog::getOpenFileName(this, tr("Program of %1").arg(memberLabel(*member)),
                                                          QString(), tr("Programs (*.exe)"));
        if (path.isEmpty()) return;
        // Copies the member's launch settings so that only the program changes; separators are
        // made native, for example "C:/Games/x.exe" becomes "C:\Games\x.exe" on Windows.
        LaunchSettings launch = member->launch;
        launch.program = utf8(QDir::toNativeSeparators(path));
        changed(setMemberLaunch(number, launch));
    });
    connect(assignButton, &QPushButton::clicked, this, [this] {
        const int number = selectedMember();
        const auto window = windowBox->currentData().toULongLong();
        // A window id of 0 means the window box is empty or its item carries no id.
        if (!number || window == 0) return;
        reassignWindow(window, number);
        // Refreshes without writing the settings store, since the teams as stored are not changed
        // here.
        changed(false);
    });
    connect(launchButton, &QPushButton::clicked, this, &TeamWindow::launchSelected);
    connect(launchTeamButton, &QPushButton::clicked, this, &TeamWindow::launchTeam);

    connect(addGameButton, &QPushButton::clicked, this, [this] {
        const GameEntry entry{utf8(gameClassField->text().trimmed()), utf8(gameExecutableField->text().trimmed()),
                              gameRoleBox->currentIndex() == 0 ? GameRole::mayLead : GameRole::minionOnly};
        // say returns void, so return say(...) both shows the message and leaves the lambda.
        if (!isUsableGameEntry(entry)) return say(tr("Give the game's window class, its executable, or both."));
        if (!addGame(entry)) return say(tr("That game is in the list already."));
        gameClassField->clear();
        gameExecutableField->clear();
        changed();
    });
    connect(removeGameButton, &QPushButton::clicked, this, [this] {
        const int row = gamesList->currentRow();
        // currentRow() is -1 when no game is selected.
        if (row >= 0) changed(removeGame(static_cast<std::size_t>(row)));
    });

    // Stored with the team only when the player changes it.
    connect(delayBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int seconds) {
        // Only store() is needed, not a refresh, because the spin box already shows the new value.
        // setLaunchDelay returning false skips the write.
        if (!refreshing && setLaunchDelay(seconds)) store();
    });
    connect(titlesBox, &QCheckBox::toggled, this, [this](bool on) {
        // refresh() calls setChecked, which emits toggled; this check stops that from being taken
        // as the player's change.
        if (refreshing) return;
        setTitlesEnabled(on);
        changed();
    });
    connect(titlePatternField, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when focus leaves the field, so an unchanged pattern is not
        // stored again.
        if (refreshing || utf8(titlePatternField->text()) == teamRun().teams.titles.pattern) return;
        setTitlePattern(utf8(titlePatternField->text()));
        changed();
    });
}

void TeamWindow::tick() {
    // stepLaunches returns the launches made in this step, if any, and report() shows each one;
    // the states and the window list are then redrawn.
    report(stepLaunches(sequence, platform::tickCount(), runningTeamActions()));
    refreshStates();
    refreshWindows();
}

// With teamsChanged false only the widgets are redrawn, for changes that are not written to the
// settings store.
void TeamWindow::changed(bool teamsChanged) {
    if (teamsChanged) store();
    refresh();
}

void TeamWindow::store() {
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    saveTeams(settings, teamRun().teams);
    // A member renamed, added or removed, or another team chosen, can change
    // what the key maps name.
    publishCurrentTeamKeyMaps();
    // addTeamActions listens for this and shows the "Switch team" submenu once a team exists.
    emit teamsStored();
}

void TeamWindow::refresh() {
    // Filling the spin box, check box, pattern field and table emits their change signals; with
    // refreshing set, each handler ignores them.
    refreshing = true;
    refreshTeams();
    refreshMembers();
    refreshGames();
    refreshWindows();
    delayBox->setValue(team() ? team()->launchDelaySeconds : Team{}.launchDelaySeconds);
    titlesBox->setChecked(teamRun().teams.titles.enabled);
    titlePatternField->setText(text(teamRun().teams.titles.pattern));
    refreshing = false;
}

void TeamWindow::refreshTeams() {
    const Teams& teams = teamRun().teams;
    teamBox->clear();
    for (const Team& t : teams.teams) teamBox->addItem(text(t.name));
    // An empty list has no current index to show. For example, three teams with current 1 show the
    // second name.
    if (!teams.teams.empty()) teamBox->setCurrentIndex(static_cast<int>(teams.current));
}

void TeamWindow::refreshMembers() {
    // The previous value is saved and restored, not cleared, because refresh() calls this with the
    // flag already set and must keep it set until it has finished.
    const bool wasRefreshing = refreshing;
    refreshing = true;
    const int selected = membersTable->currentRow();
    const Team* t = team();
    membersTable->setRowCount(t ? static_cast<int>(t->members.size()) : 0);
    for (int row = 0; t && row < static_cast<int>(t->members.size()); ++row) {
        const Member& member = t->members[static_cast<std::size_t>(row)];
        // The State cell starts empty; refreshStates() below fills it.
        const QString cells[columnCount] = {QString::number(member.number), text(member.name), QString(),
                                            text(member.launch.program), text(member.launch.arguments),
                                            text(member.launch.workingFolder)};
        for (int column = 0; column < columnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The number and state cells cannot be edited; memberEdited would ignore them anyway
            // through its default case.
            if (column == numberColumn || column == stateColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            membersTable->setItem(row, column, item);
        }
    }
    // The selection is kept by row index. If the table has shrunk below that row, no selection is
    // restored.
    if (selected >= 0 && selected < membersTable->rowCount()) membersTable->selectRow(selected);
    refreshStates();
    membersTable->resizeColumnsToContents();
    refreshing = wasRefreshing;
}

void TeamWindow::refreshStates() {
    const bool wasRefreshing = refreshing;
    refreshing = true;
    const std::vector<MemberRow> rows = memberRows();
    for (int row = 0; row < membersTable->rowCount(); ++row) {
        // Rows map to member numbers as row + 1, the same mapping memberEdited uses.
        const int number = row + 1;
        QString state = tr("not running");
        for (const MemberRow& r : rows)
            if (r.number == number && r.running) state = tr("running");
        // A member that is not running but is in the launch sequence shows as "starting"; a
        // running member always shows "running".
        if (state != tr("running") && isStarting(sequence, number)) state = tr("starting");
        // The text is set only when it differs, so the 200 ms timer does not emit itemChanged on
        // every tick.
        if (QTableWidgetItem* item = membersTable->item(row, stateColumn); item && item->text() != state)
            item->setText(state);
    }
    refreshing = wasRefreshing;
}

void TeamWindow::refreshGames() {
    gamesList->clear();
    // With no team chosen, the default game set is shown.
    const GameSet games = team() ? team()->games : defaultGameSet();
    for (const GameEntry& game : games) gamesList->addItem(gameText(game));
}

void TeamWindow::refreshWindows() {
    // The members' windows first, then the ones no member has; rebuilt only
    // when what it shows changes (an owner, a title), so the player's choice
    // stays put.
    std::vector<std::pair<platform::WindowId, QString>> windows;
    for (const MemberRow& row : memberRows()) {
        const QString owner = QStringLiteral("%1 %2").arg(row.number).arg(text(row.name));
        if (row.running) windows.emplace_back(row.window, windowText(row.window, owner));
    }
    for (platform::WindowId window : offeredWindows())
        windows.emplace_back(window, windowText(window, tr("no member")));
    // If nothing has changed, the box is left untouched, so an open popup and the player's choice
    // survive each tick.
    if (windows == shownWindows) return;
    shownWindows = windows;
    const QVariant chosen = windowBox->currentData();
    windowBox->clear();
    for (const auto& [window, label] : windows) windowBox->addItem(label, QVariant::fromValue<qulonglong>(window));
    // The choice is restored by window id. If that window is gone, the box stays at its first item
    // after the rebuild.
    if (const int index = windowBox->findData(chosen); index >= 0) windowBox->setCurrentIndex(index);
}

// Returns the member's number, not the row; 0 means no valid row is chosen.
int TeamWindow::selectedMember() const {
    const int row = membersTable->currentRow();
    const Team* t = team();
    return t && row >= 0 && row < static_cast<int>(t->members.size()) ? t->members[static_cast<std::size_t>(row)].number
                                                                      : 0;
}

void TeamWindow::memberEdited(QTableWidgetItem* item) {
    if (refreshing || !team()) return;
    const Member* member = memberByNumber(*team(), item->row() + 1);
    if (!member) return;
    // Name, program and folder are trimmed, but arguments keep the text exactly as typed, spaces
    // included.
    const std::string value = utf8(item->text().trimmed());
    LaunchSettings launch = member->launch;
    bool edited = false;
    switch (item->column()) {
    case nameColumn: edited = renameMember(member->number, value); break;
    case programColumn: launch.program = value; break;
    case argumentsColumn: launch.arguments = utf8(item->text()); break;
    case folderColumn: launch.workingFolder = value; break;
    default: return;
    }
    // Program, arguments and folder all go through the one setMemberLaunch call with the copied
    // launch settings.
    if (item->column() != nameColumn) edited = setMemberLaunch(member->number, launch);
    // Stored, but the table is not rebuilt: the item that changed is still
    // inside its own signal, and it already shows what was typed.
    if (edited) store();
}

void TeamWindow::launchSelected() {
    const int number = selectedMember();
    if (!number) return say(tr("Choose the member to launch."));
    // An empty result means the member is already running, as the message says; otherwise the
    // single result is reported like a timer step.
    const auto result = launchNow(sequence, number, platform::tickCount(), runningTeamActions());
    if (!result) return say(tr("%1 is running already.").arg(number));
    report({*result});
    refreshStates();
}

void TeamWindow::launchTeam() {
    std::vector<int> numbers;
    if (const Team* t = team())
        for (const Member& member : t->members) numbers.push_back(member.number);
    // The delay in seconds is turned into milliseconds, so 5 s becomes 5000. If every member is
    // running, nothing is queued.
    queueLaunches(sequence, numbers, static_cast<std::uint32_t>(delayBox->value()) * 1000u, runningTeamActions());
    if (sequence.queued.empty()) return say(tr("Every member is running."));
    say(QString());
    // tick() runs at once, so the first launch does not wait for the timer.
    tick();
}

void TeamWindow::report(const std::vector<LaunchResult>& results) {
    for (const LaunchResult& result : results) {
        const Member* member = team() ? memberByNumber(*team(), result.number) : nullptr;
        const QString who = member ? memberLabel(*member) : QString::number(result.number);
        // A process id of 0 means the launch failed, and failure holds the reason.
        say(result.processId ? tr("%1 started.").arg(who)
                             : tr("%1 could not be started: %2").arg(who, text(result.failure)));
    }
}

void TeamWindow::say(const QString& message) { messageLabel->setText(message); }

bool TeamWindow::exportTeamTo(const QString& path) {
    QFile file(path);
    // A missing team and a file that cannot be opened give the same message. Truncate discards the
    // file's old content.
    if (!team() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say(tr("The team could not be written to %1.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const std::string content = exportCurrentTeam();
    // The write counts only when every byte was written.
    const bool written = file.write(content.data(), static_cast<qint64>(content.size())) ==
                         static_cast<qint64>(content.size());
    say(written ? tr("Team written to %1.").arg(QDir::toNativeSeparators(path))
                : tr("The team could not be written to %1.").arg(QDir::toNativeSeparators(path)));
    return written;
}

bool TeamWindow::importTeamFrom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        say(tr("%1 could not be read.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const QByteArray content = file.readAll();
    // importTeam reports the lines it skipped instead of failing, so the import is accepted even
    // when some lines are ignored.
    const std::vector<TeamFileProblem> problems = importTeam(std::string_view(content.constData(), content.size()));
    changed();
    // The imported team becomes the chosen one, so listeners are told of a team switch as well.
    emit teamSwitched();
    QStringList lines{tr("Team imported: launch it when you are ready.")};
    for (const TeamFileProblem& problem : problems)
        lines << tr("Line %1 ignored: %2").arg(problem.line).arg(text(problem.reason));
    say(lines.join(QLatin1Char('\n')));
    return true;
}
