// The "Key maps" window: the chosen team's key maps as a table (trigger,
// kind, targets, as, delay, line; a cell edited there goes back into the
// text as its line) and as the text the player writes, each
// line that is ignored listed with its number and the reason and marked in
// the text, and each line naming a PC that is not paired listed too. Apply
// keeps the text with the team in the settings store and puts the maps in
// force. Without a team it says that key maps belong to one and offers
// nothing else. The main window stays as it is.
#pragma once

#include <QDialog>

struct KeyMapResolution;

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

class KeyMapsWindow : public QDialog {
    Q_OBJECT

public:
    explicit KeyMapsWindow(QWidget* parent = nullptr);

    // Shows the chosen team's stored text afresh (opened, or another team chosen).
    void refresh();
    // What Apply does.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    // The table and the marks follow the text as it is typed.
    void textEdited();
    // Lines whose paired PCs no pairing answers to, in the problems list.
    void listUnpairedPcs(const KeyMapResolution& resolved);
    // A cell of the table changed by the player: its row goes back into the
    // text as a line.
    void cellEdited(QTableWidgetItem* item);
    void replaceLine(int lineNumber, const QString& line);

    QLabel* noTeamLabel = nullptr;
    QWidget* teamPart = nullptr;
    QLabel* teamLabel = nullptr;
    QTableWidget* mapsTable = nullptr;
    QPlainTextEdit* textEdit = nullptr;
    QListWidget* problemsList = nullptr;
    QPushButton* applyButton = nullptr;
    QLabel* messageLabel = nullptr;
};
