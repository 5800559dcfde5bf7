#include "ui/settings_autosave.h"

#include "ui/settings_store.h"

#include <QTimer>

void saveShortlyAfterEachChange(QObject& owner, const Ui::UI& form, std::function<void()> save) {
    auto* timer = new QTimer(&owner);
    timer->setSingleShot(true);
    timer->setInterval(settingsSaveDelayMs);
    QObject::connect(timer, &QTimer::timeout, &owner, std::move(save));
    // Not restarted by later changes: a player who keeps editing still has
    // everything written every half second.
    onEveryStoredChange(form, timer, [timer] {
        if (!timer->isActive()) timer->start();
    });
}
