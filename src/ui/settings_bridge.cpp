#include "ui/settings_bridge.h"

#include "keys/key_parser.h"
#include "ui/key_field_notes.h"
#include "ui/last_valid_keys.h"
#include "ui/settings_store.h"
#include "ui/form.h"
#include "ui/ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

void setTextColour(QWidget* widget, Qt::GlobalColor colour) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(colour, Qt::SolidPattern));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    widget->setPalette(palette);
}

std::optional<KeySpec> parseSingleKey(const QString& text) {
    const KeyListParseResult result = parseKeyList(text);
    if (result.hasInvalidEntry || result.keys.size() != 1) return std::nullopt;
    return result.keys.front();
}

FeatureSwitches formFeatureSwitches(const Ui::UI& form) {
    FeatureSwitches switches;
    switches.emitAssist = form.emitAssistCheckBox->isChecked();
    switches.emitAssistR = form.emitAssistRCheckBox->isChecked();
    switches.emitIWT = form.emitIWTCheckBox->isChecked();
    switches.emitConfirm = form.emitConfirmCheckBox->isChecked();
    switches.emitUpKey = form.emitUpKeyCheckBox->isChecked();
    switches.emitSingleClickMod = form.emitClickWithModCheckBox->isChecked();
    switches.emitSingleClick = form.emitSingleClickCheckBox->isChecked();
    switches.emitSetView = form.emitSetViewCheckBox->isChecked();
    switches.emitFollow = form.emitFollowCheckBox->isChecked();
    switches.blackListMode = form.blackRadioButton->isChecked();
    return switches;
}

ProgramOptions formProgramOptions(const Ui::UI& form, const KeySpec& forwardKey) {
    ProgramOptions options;
    options.forwardKey = forwardKey;
    options.tripleAssist = form.tripleAssistCheckBox->isChecked();
    options.windowedClicks = form.windowedClicksCheckBox->isChecked();
    options.imitateAltTab = form.imitateAltTabCheckBox->isChecked();
    return options;
}

void MainWindow::publishSettings() {
    storeSwitchesAndOptions(formFeatureSwitches(*ui), formProgramOptions(*ui, pendingForwardKey));
}

void MainWindow::textChanged() {
    // The radio button decides which list is in force, not the editor that
    // sent the signal: editing the hidden list changes nothing.
    QPlainTextEdit* editor = ui->blackRadioButton->isChecked() ? ui->excludedKeys : ui->includedKeys;
    KeyListParseResult result = parseKeyList(editor->toPlainText());
    setTextColour(editor, result.hasInvalidEntry ? Qt::red : Qt::black);
    editor->setToolTip(keyListNote(result));
    // The entries that parsed are in force even when others did not.
    storeKeyList(std::move(result.keys));
}

void MainWindow::modeToggled() {
    showActiveKeyList();
    textChanged();
}

void MainWindow::pauseTextChanged() {
    const QString text = ui->pauseKeyLineEdit->text();
    const std::optional<KeySpec> key = parseSingleKey(text);
    setTextColour(ui->pauseKeyLineEdit, key ? Qt::black : Qt::red);
    if (key) {
        storePauseKey(*key);
        pauseKeyInForce = text.trimmed();
    }
    ui->pauseKeyLineEdit->setToolTip(singleKeyFieldNote(parseKeyList(text), pauseKeyInForce));
}

void MainWindow::forwardTextChanged() {
    const QString text = ui->forwardKeyLineEdit->text();
    const std::optional<KeySpec> key = parseSingleKey(text);
    setTextColour(ui->forwardKeyLineEdit, key ? Qt::black : Qt::red);
    if (key) {
        pendingForwardKey = *key;
        forwardKeyInForce = text.trimmed();
    }
    ui->forwardKeyLineEdit->setToolTip(singleKeyFieldNote(parseKeyList(text), forwardKeyInForce));
}

void MainWindow::putLastValidKeysInForce() {
    // A stored text that does not parse would leave no key in force at all:
    // the key of the previous run stands in until the field parses. With none
    // kept, a pause key that names a wrong key falls back to its default (a
    // typo must not send chat to the minions), while an empty one still means
    // no pause key, as it always has; the forward key stays unset, as on a
    // first start.
    const QString pauseText = ui->pauseKeyLineEdit->text();
    if (!parseSingleKey(pauseText)) {
        const QString fallback = pauseText.trimmed().isEmpty() ? QString() : defaultPauseKey;
        pauseKeyInForce = lastValidKeyText(settings, "pauseKey", fallback);
        if (const std::optional<KeySpec> key = parseSingleKey(pauseKeyInForce)) storePauseKey(*key);
        pauseTextChanged();
    }
    if (!parseSingleKey(ui->forwardKeyLineEdit->text())) {
        forwardKeyInForce = lastValidKeyText(settings, "forwardKey", QString());
        if (const std::optional<KeySpec> key = parseSingleKey(forwardKeyInForce)) pendingForwardKey = *key;
        forwardTextChanged();
    }
}

void MainWindow::saveLastValidKeys() {
    keepLastValidKeyText(settings, "pauseKey", ui->pauseKeyLineEdit->text(), pauseKeyInForce);
    keepLastValidKeyText(settings, "forwardKey", ui->forwardKeyLineEdit->text(), forwardKeyInForce);
}

void MainWindow::showActiveKeyList() {
    const bool blackListMode = ui->blackRadioButton->isChecked();
    ui->excludedKeys->setVisible(blackListMode);
    ui->includedKeys->setVisible(!blackListMode);
}
