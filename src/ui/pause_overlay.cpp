#include "ui/pause_overlay.h"

#include "ui/settings_bridge.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

std::unique_ptr<QWidget> createPauseOverlay() {
    // A tool-tip window stays above the game's window and takes no focus, and
    // Qt does not count it when deciding that the last window has closed.
    auto overlay = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    auto* label = new QLabel(QStringLiteral("Herdcaller PAUSED"), overlay.get());
    setTextColour(label, Qt::red);
    label->setFont(QFont(QStringLiteral("Arial"), 24, QFont::ExtraBold, false));
    label->adjustSize();
    overlay->adjustSize();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    overlay->move((screenWidth - overlay->width()) / 2, 50);
    overlay->show();
    return overlay;
}

void updatePauseOverlay(std::unique_ptr<QWidget>& overlay, bool showWhenPaused, bool paused) {
    // Whatever the order in which the two switches change: the text is up
    // exactly while both say so, and never outlives the pause.
    const bool wanted = showWhenPaused && paused;
    if (wanted && !overlay)
        overlay = createPauseOverlay();
    else if (!wanted && overlay)
        removePauseOverlay(overlay);
}

void removePauseOverlay(std::unique_ptr<QWidget>& overlay) {
    if (!overlay) return;
    overlay->close();
    overlay.reset();
}
