// The main window in a process of its own, for a test that kills it: it
// points the settings store at the folder it is given (where the store is a
// file), ticks "Emit Confirm", creates the marker file it is given and runs
// until it is killed. A file rather than a line of output: Wine does not pass
// a Windows program's output through QProcess's pipe reliably.
#include "ui/ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSettings>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) return 2;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[2]));
    MainWindow window;
    window.findChild<QCheckBox*>(QStringLiteral("emitConfirmCheckBox"))->click();
    QFile marker(QString::fromLocal8Bit(argv[1]));
    if (!marker.open(QIODevice::WriteOnly)) return 3;
    marker.close();
    return application.exec();
}
