// Where the main window's frame goes on a screen too small for it.
#include "ui/screen_fit.h"

#include <QtTest>

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void frameWithinArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        // The window is 330 x 832 inside a frame of 8 px and a 31-px title
        // bar; the scroll bar is 17 px wide. Areas in the window's own
        // pixels: a 1080-pixel screen at 150 % has 1040 / 1.5 = 693 free.
        const QRect window(795, 104, 346, 871);
        QTest::newRow("1920 x 1080 at 100 %: fits, stays") << window << QRect(0, 0, 1920, 1040) << window;
        QTest::newRow("1920 x 1080 at 150 %: cut, widened, at the top")
            << QRect(475, -89, 346, 871) << QRect(0, 0, 1280, 693) << QRect(475, 0, 363, 693);
        QTest::newRow("1366 x 768 at 100 %") << QRect(510, -51, 346, 871) << QRect(0, 0, 1366, 728)
                                             << QRect(510, 0, 363, 728);
        QTest::newRow("a task bar at the top") << QRect(510, 0, 346, 871) << QRect(0, 40, 1366, 728)
                                               << QRect(510, 40, 363, 728);
        QTest::newRow("widened past the right edge: moved in")
            << QRect(1010, 0, 346, 871) << QRect(0, 0, 1366, 728) << QRect(1003, 0, 363, 728);
        QTest::newRow("tall enough, partly below: moved up, not cut")
            << QRect(-1000, 200, 346, 871) << QRect(-1280, 0, 1280, 984) << QRect(-1000, 113, 346, 871);
        QTest::newRow("partly left of the screen: moved right")
            << QRect(-20, 50, 346, 871) << QRect(0, 0, 1920, 1040) << QRect(0, 50, 346, 871);
        QTest::newRow("smaller than the window both ways")
            << QRect(10, 10, 346, 871) << QRect(0, 0, 320, 240) << QRect(0, 0, 320, 240);
    }
    void frameWithinArea() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(::frameWithinArea(frame, area, 17), expected);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
