#include "keymaps_window/key_maps_window.h"

#include "keymaps/key_map_parser.h"
#include "keymaps/team_key_maps.h"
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
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

enum Column { triggerColumn, kindColumn, targetsColumn, asColumn, delayColumn, lineColumn, columnCount };

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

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

QString targetsText(const KeyMap& map) {
    if (map.kind == KeyMapKind::focus) {
        switch (map.focusStep) {
        case FocusStep::next: return QDialog::tr("next member");
        case FocusStep::previous: return QDialog::tr("previous member");
        case FocusStep::member: return text(printKeyMapTarget(map.focusTarget));
        }
    }
    QStringList targets;
    for (const KeyMapTarget& target : map.targets) targets << text(printKeyMapTarget(target));
    QString result = targets.join(QStringLiteral(", "));
    if (map.resetKey) result += QDialog::tr(" (reset: %1)").arg(text(printKeySpec(*map.resetKey)));
    return result;
}

QTableWidgetItem* cell(const QString& value) {
    auto* item = new QTableWidgetItem(value);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

KeyMapsWindow::KeyMapsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("keyMapsWindow"));
    setWindowTitle(tr("Key maps"));
    build();
    resize(760, 560);
    refresh();
}

void KeyMapsWindow::build() {
    auto* layout = new QVBoxLayout(this);
    noTeamLabel = named(new QLabel(tr("Key maps belong to a team. Set up a team in the Team window (Ctrl+T) first; "
                                      "its key maps are written here.")),
                        "noTeamLabel");
    noTeamLabel->setWordWrap(true);
    layout->addWidget(noTeamLabel);

    teamPart = new QWidget;
    auto* teamLayout = new QVBoxLayout(teamPart);
    teamLayout->setContentsMargins(0, 0, 0, 0);
    teamLabel = named(new QLabel, "teamLabel");
    teamLayout->addWidget(teamLabel);

    auto* splitter = new QSplitter(Qt::Vertical);
    mapsTable = named(new QTableWidget(0, columnCount), "keyMapsTable");
    mapsTable->setHorizontalHeaderLabels({tr("Key"), tr("Kind"), tr("Targets"), tr("As"), tr("Delay"), tr("Line")});
    mapsTable->verticalHeader()->hide();
    mapsTable->horizontalHeader()->setSectionResizeMode(targetsColumn, QHeaderView::Stretch);
    mapsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mapsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->addWidget(mapsTable);

    textEdit = named(new QPlainTextEdit, "keyMapsTextEdit");
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit->setPlaceholderText(tr("group healers = 2, Priest\nF1 -> 2 as 1\nF5 -> each of healers reset F6\n"
                                    "F9 -> focus 3"));
    QFont font = textEdit->font();
    font.setStyleHint(QFont::Monospace);
    font.setFamily(QStringLiteral("monospace"));
    textEdit->setFont(font);
    splitter->addWidget(textEdit);

    problemsList = named(new QListWidget, "problemsList");
    splitter->addWidget(problemsList);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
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

    connect(textEdit, &QPlainTextEdit::textChanged, this, &KeyMapsWindow::textEdited);
    connect(applyButton, &QPushButton::clicked, this, &KeyMapsWindow::apply);
    // A problem chosen in the list puts the cursor on its line.
    connect(problemsList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QTextBlock block = textEdit->document()->findBlockByNumber(item->data(Qt::UserRole).toInt() - 1);
        if (!block.isValid()) return;
        textEdit->setTextCursor(QTextCursor(block));
        textEdit->setFocus();
    });
    // A row chosen in the table does the same for its line.
    connect(mapsTable, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) {
        const QTableWidgetItem* line = mapsTable->item(item->row(), lineColumn);
        const QTextBlock block = textEdit->document()->findBlockByNumber(line ? line->text().toInt() - 1 : -1);
        if (!block.isValid()) return;
        textEdit->setTextCursor(QTextCursor(block));
        textEdit->setFocus();
    });
}

void KeyMapsWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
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
    if (textEdit->toPlainText().toStdString() != chosen->keyMaps)
        textEdit->setPlainText(text(chosen->keyMaps));
    else
        textEdited();
}

void KeyMapsWindow::textEdited() {
    const std::string written = textEdit->toPlainText().toStdString();
    const ParsedKeyMaps parsed = parseKeyMaps(written);
    const KeyMapResolution resolved = resolveKeyMapText(written, team());

    mapsTable->setRowCount(static_cast<int>(parsed.maps.size()));
    for (std::size_t i = 0; i < parsed.maps.size(); ++i) {
        const KeyMap& map = parsed.maps[i].map;
        const int row = static_cast<int>(i);
        mapsTable->setItem(row, triggerColumn, cell(text(printKeySpec(map.trigger))));
        mapsTable->setItem(row, kindColumn, cell(kindText(map)));
        mapsTable->setItem(row, targetsColumn, cell(targetsText(map)));
        mapsTable->setItem(row, asColumn, cell(map.sendAs ? text(printKeySpec(*map.sendAs)) : QString()));
        mapsTable->setItem(row, delayColumn, cell(map.delayMs ? tr("%1 ms").arg(map.delayMs) : QString()));
        mapsTable->setItem(row, lineColumn, cell(QString::number(parsed.maps[i].line)));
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
        for (int row = 0; row < mapsTable->rowCount(); ++row)
            if (mapsTable->item(row, lineColumn)->text().toInt() == problem.line)
                for (int column = 0; column < columnCount; ++column)
                    mapsTable->item(row, column)->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    problemsList->setVisible(!resolved.problems.empty());
    textEdit->setExtraSelections(marks);
}

void KeyMapsWindow::apply() {
    if (!team()) return;
    const std::string written = textEdit->toPlainText().toStdString();
    // Stored only when the player changed something.
    if (setKeyMaps(written)) {
        QSettings settings(QStringLiteral("HerdCaller"), QString());
        saveTeams(settings, teamRun().teams);
    }
    publishCurrentTeamKeyMaps();
    const KeyMapResolution resolved = currentTeamKeyMaps();
    const QString inForce = tr("%n key map(s) in force.", nullptr, static_cast<int>(resolved.maps.size()));
    messageLabel->setText(resolved.problems.empty()
                              ? inForce
                              : inForce + QLatin1Char(' ') +
                                    tr("%n line(s) ignored until fixed.", nullptr, static_cast<int>(resolved.problems.size())));
}
