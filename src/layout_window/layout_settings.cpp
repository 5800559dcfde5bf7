#include "layout_window/layout_settings.h"

#include "keys/key_parser.h"

#include <QSettings>
#include <array>

namespace {

struct KindName {
    LayoutKind kind;
    const char* name;
};
constexpr std::array<KindName, 4> kindNames{{{LayoutKind::bottomStrip, "bottomStrip"},
                                             {LayoutKind::rightStrip, "rightStrip"},
                                             {LayoutKind::grid, "grid"},
                                             {LayoutKind::saved, "saved"}}};

QString kindName(LayoutKind kind) {
    for (const KindName& entry : kindNames)
        if (entry.kind == kind) return QLatin1String(entry.name);
    return QLatin1String(kindNames[0].name);
}

LayoutKind kindNamed(const QString& name) {
    for (const KindName& entry : kindNames)
        if (name == QLatin1String(entry.name)) return entry.kind;
    return LayoutKind::bottomStrip;
}

// "left,top,right,bottom" rectangles separated by ";".
QString placesText(const std::vector<platform::Rect>& places) {
    QStringList parts;
    for (const platform::Rect& r : places)
        parts << QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    return parts.join(QLatin1Char(';'));
}

std::vector<platform::Rect> placesFromText(const QString& text) {
    std::vector<platform::Rect> places;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList numbers = part.split(QLatin1Char(','));
        if (numbers.size() != 4) break;
        std::array<int, 4> values{};
        bool allNumbers = true;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[static_cast<std::size_t>(i)] = numbers[i].trimmed().toInt(&ok);
            allNumbers = allNumbers && ok;
        }
        if (!allNumbers || values[0] >= values[2] || values[1] >= values[3]) break;
        places.push_back({values[0], values[1], values[2], values[3]});
    }
    return places;
}

QString swapKeyName(int slot) { return QStringLiteral("swapKey%1").arg(slot); }

}  // namespace

QStringList defaultSwapKeyTexts() {
    QStringList texts;
    for (int slot = 1; slot <= swapKeySlots; ++slot)
        texts << (slot <= 5 ? QStringLiteral("control F%1").arg(slot) : QString());
    return texts;
}

LayoutChoices loadLayoutChoices(QSettings& settings) {
    LayoutChoices choices;
    const QStringList defaults = defaultSwapKeyTexts();
    settings.beginGroup(layoutSettingsGroup);
    choices.enabled = settings.value(QStringLiteral("enabled"), false).toBool();
    choices.options.kind = kindNamed(settings.value(QStringLiteral("layout")).toString());
    choices.options.monitor = settings.value(QStringLiteral("monitor"), 1).toInt();
    choices.options.removeFrames = settings.value(QStringLiteral("removeBorders"), false).toBool();
    choices.options.arrangeNewWindows = settings.value(QStringLiteral("arrangeNewWindows"), true).toBool();
    choices.options.pullBackMovedWindows = settings.value(QStringLiteral("pullBackMovedWindows"), false).toBool();
    choices.options.savedPlaces = placesFromText(settings.value(QStringLiteral("savedPlaces")).toString());
    choices.swapKeyTexts.clear();
    for (int slot = 1; slot <= swapKeySlots; ++slot)
        choices.swapKeyTexts << settings.value(swapKeyName(slot), defaults[slot - 1]).toString();
    settings.endGroup();
    return choices;
}

void saveLayoutChoices(QSettings& settings, const LayoutChoices& choices) {
    settings.beginGroup(layoutSettingsGroup);
    settings.setValue(QStringLiteral("enabled"), choices.enabled);
    settings.setValue(QStringLiteral("layout"), kindName(choices.options.kind));
    settings.setValue(QStringLiteral("monitor"), choices.options.monitor);
    settings.setValue(QStringLiteral("removeBorders"), choices.options.removeFrames);
    settings.setValue(QStringLiteral("arrangeNewWindows"), choices.options.arrangeNewWindows);
    settings.setValue(QStringLiteral("pullBackMovedWindows"), choices.options.pullBackMovedWindows);
    settings.setValue(QStringLiteral("savedPlaces"), placesText(choices.options.savedPlaces));
    for (int slot = 1; slot <= swapKeySlots; ++slot)
        settings.setValue(swapKeyName(slot), choices.swapKeyTexts.value(slot - 1));
    settings.endGroup();
}

SwapKeyTable parseSwapKeys(const QStringList& texts) {
    SwapKeyTable table;
    for (int slot = 0; slot < swapKeySlots && slot < texts.size(); ++slot)
        table[static_cast<std::size_t>(slot)] = parseKeyList(texts[slot]).keys;
    return table;
}

LayoutChoices withTeamLayout(LayoutChoices choices, const TeamLayout& layout) {
    const QString name = QString::fromStdString(layout.layout);
    for (const KindName& entry : kindNames)
        if (name == QLatin1String(entry.name)) {
            choices.options.kind = entry.kind;
            choices.options.monitor = layout.monitor;
        }
    for (std::size_t slot = 0; slot < layout.swapKeys.size() && slot < static_cast<std::size_t>(choices.swapKeyTexts.size());
         ++slot)
        choices.swapKeyTexts[static_cast<int>(slot)] = QString::fromStdString(layout.swapKeys[slot]);
    return choices;
}
