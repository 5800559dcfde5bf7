// The program's only window: the switches, the key fields and the help texts.
// It loads the stored choices into the form, turns edits into the shared
// broadcast settings, shows every 200 ms how many game windows run and, while
// broadcasting is paused, a "Herdcaller PAUSED" overlay, and saves the choices
// when it closes (and when the desktop session ends with it still open).
#pragma once

#include "keys/key_spec.h"

#include <QMainWindow>
#include <QSettings>
#include <memory>

namespace Ui {
class UI;
}
struct HelpText;
class QCloseEvent;
class QTimerEvent;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The check boxes, the list mode and the forward key reach the shared
    // settings; the first step of every timer tick.
    void publishSettings();

private slots:
    // Editing (settings_bridge.cpp).
    void textChanged();
    void modeToggled();
    void pauseTextChanged();
    void forwardTextChanged();
    // Help boxes.
    void helpButtonPressed();
    void helpTripleAssistButtonPressed();
    void helpClickWithModButtonPressed();
    void helpWindowedClicksPressed();
    void helpImitateAltTabPressed();

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectForm();
    void loadSettings();
    void saveSettings();
    void showHelp(const HelpText& help);
    // Which list editor is in force follows the radio buttons.
    void showActiveKeyList();
    // Start-up and saving of the "lastValid" group (settings_bridge.cpp).
    void putLastValidKeysInForce();
    void saveLastValidKeys();

    std::unique_ptr<Ui::UI> ui;
    QSettings settings;
    std::unique_ptr<QWidget> pauseOverlay;
    // The last valid key of the forward key field; no key until one parses.
    KeySpec pendingForwardKey;
    // The texts of the pause and forward keys in force: what the field said
    // when it last parsed, kept while it does not.
    QString pauseKeyInForce;
    QString forwardKeyInForce;
};
