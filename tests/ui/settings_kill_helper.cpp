// The main window in a process of its own, for a test that kills it: it
// points the settings store at the folder it is given (where the store is a
// file), ticks "Emit Confirm", says "changed" and runs until it is killed.
#include "ui/ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc > 1) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    MainWindow window;
    window.findChild<QCheckBox*>(QStringLiteral("emitConfirmCheckBox"))->click();
    std::puts("changed");
    std::fflush(stdout);
    return application.exec();
}
