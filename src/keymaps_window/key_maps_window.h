// The "Key maps" window: the chosen team's key maps as a table (trigger,
// kind, targets, as, delay, line) and as the text the player writes, each
// line that is ignored listed with its number and the reason and marked in
// the text. Apply keeps the text with the team in the settings store and puts
// the maps in force. Without a team it says that key maps belong to one and
// offers nothing else. The main window stays as it is.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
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

private:
    void build();
    // The table and the marks follow the text as it is typed.
    void textEdited();

    QLabel* noTeamLabel = nullptr;
    QWidget* teamPart = nullptr;
    QLabel* teamLabel = nullptr;
    QTableWidget* mapsTable = nullptr;
    QPlainTextEdit* textEdit = nullptr;
    QListWidget* problemsList = nullptr;
    QPushButton* applyButton = nullptr;
    QLabel* messageLabel = nullptr;
};
