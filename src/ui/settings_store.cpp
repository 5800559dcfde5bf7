#include "ui/settings_store.h"

#include "ui/form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <span>

const QString defaultExcludedKeys = QStringLiteral(
    "MOUSEWHEEL\n"
    "whatever ESCAPE\n"
    "whatever ENTER\n"
    "SPACE\n"
    "/\n"
    "W, A, D\n"
    "B, C, U, P, K, N, Y\n"
    "L, M, J, O, T, I, H");
const QString defaultIncludedKeys = QStringLiteral("SPACE");
const QString defaultPauseKey = QStringLiteral("ENTER");
const QString defaultForwardKey = QStringLiteral("W");

namespace {

struct CheckBoxKey {
    const char* key;
    bool defaultValue;
    QCheckBox* Ui::UI::*checkBox;
};

// In the order they are read and written. Note the two stems that differ:
// "emitSingleClickMod" is the click-with-modifier box, "emitSingleClick" the
// double-click one.
constexpr CheckBoxKey featureKeys[] = {
    {"emitAssist", true, &Ui::UI::emitAssistCheckBox},
    {"emitAssistR", true, &Ui::UI::emitAssistRCheckBox},
    {"emitIWT", true, &Ui::UI::emitIWTCheckBox},
    {"emitConfirm", false, &Ui::UI::emitConfirmCheckBox},
    {"emitUpKey", false, &Ui::UI::emitUpKeyCheckBox},
    {"emitSingleClickMod", true, &Ui::UI::emitClickWithModCheckBox},
    {"emitSingleClick", true, &Ui::UI::emitSingleClickCheckBox},
    {"emitSetView", false, &Ui::UI::emitSetViewCheckBox},
    {"emitFollow", true, &Ui::UI::emitFollowCheckBox},
};

constexpr CheckBoxKey programKeys[] = {
    {"tripleAssist", false, &Ui::UI::tripleAssistCheckBox},
    {"showPause", true, &Ui::UI::showPauseCheckBox},
    {"windowedClicks", false, &Ui::UI::windowedClicksCheckBox},
    {"imitateAltTab", false, &Ui::UI::imitateAltTabCheckBox},
};

// A key text as stored. A multi-string registry value (a list of lines, as
// a hand edit or another tool may leave it) comes back from QSettings as a
// string list, which converts to an empty text: the field would show nothing
// and the next close would write the emptiness back over the player's keys.
// Its lines joined by line feeds are the same keys, one per line.
QString readKeyText(QSettings& settings, const char* key, const QString& defaultText) {
    const QVariant value = settings.value(QLatin1String(key), defaultText);
    if (value.userType() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char('\n'));
    return value.toString();
}

template <std::size_t count>
void loadCheckBoxes(QSettings& settings, Ui::UI& form, const CheckBoxKey (&keys)[count]) {
    for (const CheckBoxKey& entry : keys)
        (form.*entry.checkBox)->setChecked(settings.value(QLatin1String(entry.key), entry.defaultValue).toBool());
}

template <std::size_t count>
void saveCheckBoxes(QSettings& settings, const Ui::UI& form, const CheckBoxKey (&keys)[count]) {
    for (const CheckBoxKey& entry : keys)
        settings.setValue(QLatin1String(entry.key), (form.*entry.checkBox)->isChecked());
}

}  // namespace

void loadFormFromSettings(QSettings& settings, Ui::UI& form) {
    loadCheckBoxes(settings, form, featureKeys);
    form.pauseKeyLineEdit->setText(readKeyText(settings, "pauseKey", defaultPauseKey));
    form.forwardKeyLineEdit->setText(readKeyText(settings, "forwardKey", defaultForwardKey));
    const bool blackListMode = settings.value(QStringLiteral("blackListMode"), true).toBool();
    form.blackRadioButton->setChecked(blackListMode);
    form.whiteRadioButton->setChecked(!blackListMode);
    form.excludedKeys->setPlainText(readKeyText(settings, "excludedKeys", defaultExcludedKeys));
    form.includedKeys->setPlainText(readKeyText(settings, "includedKeys", defaultIncludedKeys));
    loadCheckBoxes(settings, form, programKeys);
}

void saveFormToSettings(QSettings& settings, const Ui::UI& form) {
    saveCheckBoxes(settings, form, featureKeys);
    settings.setValue(QStringLiteral("pauseKey"), form.pauseKeyLineEdit->text());
    settings.setValue(QStringLiteral("forwardKey"), form.forwardKeyLineEdit->text());
    settings.setValue(QStringLiteral("blackListMode"), form.blackRadioButton->isChecked());
    settings.setValue(QStringLiteral("excludedKeys"), form.excludedKeys->toPlainText());
    settings.setValue(QStringLiteral("includedKeys"), form.includedKeys->toPlainText());
    saveCheckBoxes(settings, form, programKeys);
    settings.setValue(QStringLiteral("lastVersion"), QLatin1String(programVersion));
}

void onEveryStoredChange(const Ui::UI& form, QObject* context, const std::function<void()>& changed) {
    for (const auto& keys : {std::span<const CheckBoxKey>(featureKeys), std::span<const CheckBoxKey>(programKeys)})
        for (const CheckBoxKey& entry : keys)
            QObject::connect(form.*entry.checkBox, &QCheckBox::toggled, context, changed);
    QObject::connect(form.blackRadioButton, &QRadioButton::toggled, context, changed);
    QObject::connect(form.pauseKeyLineEdit, &QLineEdit::textChanged, context, changed);
    QObject::connect(form.forwardKeyLineEdit, &QLineEdit::textChanged, context, changed);
    QObject::connect(form.excludedKeys, &QPlainTextEdit::textChanged, context, changed);
    QObject::connect(form.includedKeys, &QPlainTextEdit::textChanged, context, changed);
}
