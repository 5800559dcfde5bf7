#include "ui/display_scaling.h"

#include <QApplication>

void setUpDisplayScaling() {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    // Qt 5 rounds the factor by default: at 150 % the window doubled and ran
    // off a 1080-pixel screen, and at 125 % it stayed at 1 while the fonts
    // grew a quarter, too big for the form's fixed rows and groups. Unrounded,
    // fonts and geometry scale together.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
