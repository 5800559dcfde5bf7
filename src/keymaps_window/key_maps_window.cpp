/*
 * A dialog that shows the chosen team's key-map text in an editor, a table of the maps that
 * parsed, and a list of problems. textEdited re-parses and re-resolves the whole text on every
 * change, rebuilds the table and marks the ignored lines. Editing a table cell rewrites that map's
 * text line, which comes back through textEdited. refresh loads the stored text; apply stores it,
 * saves the teams when they changed and publishes. The Line column ties each row to its line in
 * the text.
 */
#include "keymaps_window/key_maps_window.h"

#include "keymaps/key_map_parser.h"
#include "keymaps/team_key_maps.h"
#include "link/link_forwarding.h"
#include "link/link_settings.h"
#include "team/team_run.h"
#include "team/team_store.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The order matches the header labels set in build; columnCount, placed last, is the number of
// columns.
enum Column { triggerColumn, kindColumn, targetsColumn, asColumn, delayColumn, lineColumn, columnCount };

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Sets the object name and returns the widget, so making and naming fit one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

const Team* team() { return currentTeam(teamRun().teams); }

QString kindText(const KeyMap& map) {
    switch (map.kind) {
    case KeyMapKind::send: return QDialog::tr("send");
    case KeyMapKind::roundRobin: return QDialog::tr("each in turn");
    case KeyMapKind::focus: return QDialog::tr("focus");
    }
    return {};
}

// In the syntax of the text, so an edited cell reads as part of a line.
QString targetsText(const KeyMap& map) {
    if (map.kind == KeyMapKind::focus) {
        switch (map.focusStep) {
        case FocusStep::next: return QStringLiteral("next");
        case FocusStep::previous: return QStringLiteral("previous");
        case FocusStep::member: return text(printKeyMapTarget(map.focusTarget));
        }
    }
    QStringList targets;
    for (const KeyMapTarget& target : map.targets) targets << text(printKeyMapTarget(target));
    QString result = targets.join(QStringLiteral(", "));
    if (map.resetKey) result += QStringLiteral(" reset ") + text(printKeySpec(*map.resetKey));
    return result;
}

QTableWidgetItem* cell(const QString& value, bool editable) {
    auto* item = new QTableWidgetItem(value);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The line a row of the table says, its kind kept.
QString rowLine(const QTableWidget& table, int row, const QString& kindWords) {
    const auto at = [&](int column) { return table.item(row, column)->text().trimmed(); };
    QString line = at(triggerColumn) + QStringLiteral(" -> ") + kindWords + at(targetsColumn);
    if (!at(asColumn).isEmpty()) line += QStringLiteral(" as ") + at(asColumn);
    if (!at(delayColumn).isEmpty()) {
        QString delay = at(delayColumn);
        if (!delay.endsWith(QStringLiteral("ms"), Qt::CaseInsensitive)) delay += QStringLiteral(" ms");
        line += QStringLiteral(" after ") + delay;
    }
    return line;
}

// The comment at the end of a map's line, from its "#", or nothing.
QString trailingComment(const QString& line) {
    const int arrow = line.indexOf(QStringLiteral("->"));
    if (arrow < 0) return {};
    bool quoted = false;
    for (int i = arrow + 2; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"')) quoted = !quoted;
        if (line[i] == QLatin1Char('#') && !quoted) return line.mid(i);
    }
    return {};
}

}  // namespace

// build comes before refresh, which fills the widgets it makes.
KeyMapsWindow::KeyMapsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("keyMapsWindow"));
    setWindowTitle(tr("Key maps"));
    build();
    resize(760, 640);
    refresh();
}

void KeyMapsWindow::build() {
    auto* layout = new QVBoxLayout(this);
    noTeamLabel = named(new QLabel(tr("Key maps belong to a team. Set up a team in the Team window (Ctrl+T) first; "
                                      "its key maps are written here.")),
                        "noTeamLabel");
    noTeamLabel->setWordWrap(true);
    layout->addWidget(noTeamLabel);

    // Holds every widget that is shown only while a team is chosen.
    teamPart = new QWidget;
    auto* teamLayout = new QVBoxLayout(teamPart);
    teamLayout->setContentsMargins(0, 0, 0, 0);
    teamLabel = named(new QLabel, "teamLabel");
    teamLayout->addWidget(teamLabel);

    auto* splitter = new QSplitter(Qt::Vertical);
    mapsTable = named(new QTableWidget(0, columnCount), "keyMapsTable");
    mapsTable->setHorizontalHeaderLabels({tr("Key"), tr("Kind"), tr("Targets"), tr("As"), tr("Delay"), tr("Line")});
    mapsTable->verticalHeader()->hide();
    mapsTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mapsTable->horizontalHeader()->setSectionResizeMode(targetsColumn, QHeaderView::Stretch);
    mapsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With AnyKeyPressed, typing on a row starts editing its cell.
    mapsTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    splitter->addWidget(mapsTable);

    textEdit = named(new QPlainTextEdit, "keyMapsTextEdit");
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit->setPlaceholderText(tr("group healers = 2, Priest\nF1 -> 2 as 1\nF5 -> each of healers reset F6\n"
                                    "F9 -> focus 3"));
    splitter->addWidget(textEdit);

    problemsList = named(new QListWidget, "problemsList");
    splitter->addWidget(problemsList);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, 1);
    teamLayout->addWidget(splitter);

    auto* buttons = new QHBoxLayout;
    messageLabel = named(new QLabel, "messageLabel");
    messageLabel->setWordWrap(true);
    applyButton = named(new QPushButton(tr("Apply")), "applyButton");
    applyButton->setAutoDefault(false);
    buttons->addWidget(messageLabel, 1);
    buttons->addWidget(applyButton);
    teamLayout->addLayout(buttons);
    layout->addWidget(teamPart);

    // Fires on each keystroke and also when refresh or replaceLine changes the text.
    connect(textEdit, &QPlainTextEdit::textChanged, this, &KeyMapsWindow::textEdited);
    connect(applyButton, &QPushButton::clicked, this, &KeyMapsWindow::apply);
    connect(mapsTable, &QTableWidget::itemChanged, this, &KeyMapsWindow::cellEdited);
    // A problem chosen in the list puts the cursor on its line.
    connect(problemsList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // UserRole holds a 1-based line; blocks count from 0.
        const QTextBlock block = textEdit->document()->findBlockByNumber(item->data(Qt::UserRole).toInt() - 1);
        if (!block.isValid()) return;
        textEdit->setTextCursor(QTextCursor(block));
        textEdit->setFocus();
    });
    // A row chosen in the table puts the cursor on its line.
    connect(mapsTable, &QTableWidget::currentCellChanged, this, [this](int row) {
        const QTableWidgetItem* line = row >= 0 ? mapsTable->item(row, lineColumn) : nullptr;
        // With no row (-1), block -1 is invalid and the cursor stays.
        const QTextBlock block = textEdit->document()->findBlockByNumber(line ? line->text().toInt() - 1 : -1);
        if (block.isValid()) textEdit->setTextCursor(QTextCursor(block));
    });
}

void KeyMapsWindow::showEvent(QShowEvent* event) {
    // Each showing reloads the stored text, so edits left unapplied before closing are replaced.
    refresh();
    QDialog::showEvent(event);
}

// Back from the Team window, where a member may have been renamed or the last
// team removed: the lines are read against the team as it is now, the text
// being typed left as it is.
void KeyMapsWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Acts only when this window becomes active, not when it loses focus.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // With no team, or with the team part still hidden after a team was set up, the whole view is
    // reloaded; otherwise the typed text is only re-resolved.
    if (!team() || !teamPart->isVisible())
        refresh();
    else
        textEdited();
}

void KeyMapsWindow::refresh() {
    const Team* chosen = team();
    noTeamLabel->setVisible(!chosen);
    teamPart->setVisible(chosen != nullptr);
    messageLabel->clear();
    if (!chosen) {
        textEdit->clear();
        return;
    }
    teamLabel->setText(tr("The key maps of %1:").arg(text(chosen->name)));
    // setPlainText would fire textChanged itself; when the text already matches, textEdited is
    // called directly so it is still resolved against the team as it is now.
    if (textEdit->toPlainText().toStdString() != chosen->keyMaps)
        textEdit->setPlainText(text(chosen->keyMaps));
    else
        textEdited();
}

// Parses twice: parsed gives a table row for every map that parsed, even one that does not
// resolve; resolved gives the problems.
void KeyMapsWindow::textEdited() {
    const std::string written = textEdit->toPlainText().toStdString();
    const ParsedKeyMaps parsed = parseKeyMaps(written);
    const KeyMapResolution resolved = resolveKeyMapText(written, team());
    // Without the blocker, each setItem would emit itemChanged and cellEdited would rewrite lines.
    const QSignalBlocker quiet(mapsTable);

    mapsTable->setRowCount(static_cast<int>(parsed.maps.size()));
    for (std::size_t i = 0; i < parsed.maps.size(); ++i) {
        const KeyMap& map = parsed.maps[i].map;
        const int row = static_cast<int>(i);
        const bool focus = map.kind == KeyMapKind::focus;
        mapsTable->setItem(row, triggerColumn, cell(text(printKeySpec(map.trigger)), true));
        mapsTable->setItem(row, kindColumn, cell(kindText(map), false));
        mapsTable->setItem(row, targetsColumn, cell(targetsText(map), true));
        // Focus maps take no "as" or delay, so those cells are read-only.
        mapsTable->setItem(row, asColumn, cell(map.sendAs ? text(printKeySpec(*map.sendAs)) : QString(), !focus));
        // A delay of 0 shows as an empty cell, which rowLine leaves out.
        mapsTable->setItem(row, delayColumn, cell(map.delayMs ? tr("%1 ms").arg(map.delayMs) : QString(), !focus));
        mapsTable->setItem(row, lineColumn, cell(QString::number(parsed.maps[i].line), false));
    }

    // Every ignored line in the list and marked in the text; a map that
    // parsed but names what the team lacks is greyed in the table too.
    problemsList->clear();
    QList<QTextEdit::ExtraSelection> marks;
    for (const KeyMapProblem& problem : resolved.problems) {
        auto* item = new QListWidgetItem(tr("Line %1: %2").arg(problem.line).arg(text(problem.reason)), problemsList);
        item->setData(Qt::UserRole, problem.line);
        const QTextBlock block = textEdit->document()->findBlockByNumber(problem.line - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.format.setBackground(QColor(255, 220, 220));
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            marks << mark;
        }
        // Rows are matched by line number; a line that did not parse has no row to grey.
        for (int row = 0; row < mapsTable->rowCount(); ++row)
            if (mapsTable->item(row, lineColumn)->text().toInt() == problem.line)
                for (int column = 0; column < columnCount; ++column)
                    mapsTable->item(row, column)->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    // Appended after the problems and never marked in the text.
    listUnpairedPcs(resolved);
    // The list is hidden when it holds nothing.
    problemsList->setVisible(problemsList->count() > 0);
    textEdit->setExtraSelections(marks);
}

// Checks only maps that resolved; one entry for each map and each unpaired PC it names.
void KeyMapsWindow::listUnpairedPcs(const KeyMapResolution& resolved) {
    // A map naming a PC that no pairing answers to stays in force (the PC may
    // be paired later), but would reach no one there: said, not marked.
    QSettings settings(QStringLiteral("HerdCaller"), QString());
    const std::vector<PairedPc> paired = loadPairedPcs(settings);
    for (const ResolvedKeyMap& map : resolved.maps)
        for (const RemoteMembers& remote : map.recipients.remote) {
            const auto named = [&](const PairedPc& pc) { return pairedPcIsNamed(pc, remote.pc); };
            if (std::any_of(paired.begin(), paired.end(), named)) continue;
            auto* item = new QListWidgetItem(
                tr("Line %1: no PC is paired as %2 (Several PCs); until one is, this line reaches no one there")
                    .arg(map.line)
                    .arg(text(remote.pc)),
                problemsList);
            item->setData(Qt::UserRole, map.line);
        }
}

void KeyMapsWindow::cellEdited(QTableWidgetItem* item) {
    const int row = item->row();
    // The row's line number, not its index, locates the text line.
    const int lineNumber = mapsTable->item(row, lineColumn)->text().toInt();
    const QString original = textEdit->document()->findBlockByNumber(lineNumber - 1).text();
    const ParsedKeyMapLine before = parseKeyMapLine(original.toStdString());
    // If the line no longer reads as a map, the edit is dropped.
    if (before.kind != ParsedKeyMapLine::Kind::map) return;
    // The kind words come from the original line because the Kind cell cannot be edited: a
    // round-robin map gets "each of ".
    const QString kindWords = before.map.kind == KeyMapKind::roundRobin ? QStringLiteral("each of ")
                              : before.map.kind == KeyMapKind::focus   ? QStringLiteral("focus ")
                                                                       : QString();
    const QString line = rowLine(*mapsTable, row, kindWords);
    const ParsedKeyMapLine after = parseKeyMapLine(line.toStdString());
    // A row that reads as a map is written as the printer writes it; one that
    // does not goes in as typed, so the text shows it and says why.
    QString written = after.kind == ParsedKeyMapLine::Kind::map ? text(printKeyMap(after.map)) : line;
    const QString comment = trailingComment(original);
    // The original comment is kept, two spaces after the new text.
    if (!comment.isEmpty()) written += QStringLiteral("  ") + comment;
    // The table is rebuilt from the text, which must not happen inside its
    // own signal.
    QTimer::singleShot(0, this, [this, lineNumber, written] { replaceLine(lineNumber, written); });
}

void KeyMapsWindow::replaceLine(int lineNumber, const QString& line) {
    // A line number past the end of the text does nothing.
    const QTextBlock block = textEdit->document()->findBlockByNumber(lineNumber - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // Selects the whole block and replaces it; the change reaches textEdited through textChanged.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
}

void KeyMapsWindow::apply() {
    if (!team()) return;
    const std::string written = textEdit->toPlainText().toStdString();
    // Stored only when the player changed something.
    if (setKeyMaps(written)) {
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        saveTeams(settings, teamRun().teams);
    }
    // Publishing and the counts below both come from the team's stored text, not from the editor.
    publishCurrentTeamKeyMaps();
    const KeyMapResolution resolved = currentTeamKeyMaps();
    // %n picks the singular or plural form from the count.
    const QString inForce = tr("%n key map(s) in force.", nullptr, static_cast<int>(resolved.maps.size()));
    messageLabel->setText(resolved.problems.empty()
                              ? inForce
                              : inForce + QLatin1Char(' ') +
                                    tr("%n line(s) ignored until fixed.", nullptr, static_cast<int>(resolved.problems.size())));
}
