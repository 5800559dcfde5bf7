// A change survives the process being killed a second later, with no close
// and no end of session: the main window runs in a helper process, ticks a
// box, and is killed; a fresh window here reads the change.
#include "ui/ui.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class SettingsKillTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;

private slots:
    void initTestCase() { QVERIFY(store.isValid()); }

    void aChangeSurvivesAKillOneSecondLater() {
        store.clear();
        resetSharedState();
        const QString folder = QFileInfo(QSettings(QStringLiteral("HerdCaller"), QString()).fileName()).path();
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        helper.setProcessEnvironment(environment);
        QTemporaryDir markers;
        QVERIFY(markers.isValid());
        const QString changed = markers.filePath(QStringLiteral("changed"));
        helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_kill_helper"),
                     {changed, folder});
        QVERIFY2(helper.waitForStarted(10000), qPrintable(helper.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(changed) || helper.state() == QProcess::NotRunning, 60000);
        QCOMPARE(helper.state(), QProcess::Running);
        QTest::qWait(1000);
        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        MainWindow window;
        QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("emitConfirmCheckBox"))->isChecked());
        QCOMPARE(QSettings(QStringLiteral("HerdCaller"), QString()).value(QStringLiteral("emitConfirm")).toBool(),
                 true);
    }
};

QTEST_MAIN(SettingsKillTest)
#include "settings_kill_test.moc"
