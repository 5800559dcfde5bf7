// The main window at the display scales players use: 100, 125, 150, 175 and
// 200 %. Each run of this program is one scale, given as the display's DPI
// in HERDCALLER_TEST_DPI (96 per 100 %).
//
// The scale is the display's own, not a factor imposed on Qt: the program
// sets QT_FONT_DPI to that DPI before the application exists, so Qt's screen
// reports the logical DPI that Windows reports at that setting (on the
// offscreen platform here, and on the Windows one under Wine alike), and Qt
// derives its scale factor from it exactly as on a player's desktop, through
// the program's own rounding policy. QT_SCALE_FACTOR would not do: it is an
// extra factor on top, never rounded, and leaves the logical DPI at 96, so a
// window that doubles at 150 % or whose fonts grow at 125 % would pass.
//
// The application font is Windows' dialog font, which Qt 5 uses on Windows:
// "MS Shell Dlg 2" at 8 pt. Where that family is missing (Linux), the font
// system picks a stand-in, DejaVu Sans here, which runs wider than Windows'
// Tahoma: text that fits here fits there.
#include "ui/display_scaling.h"
#include "ui/form.h"
#include "ui/screen_fit.h"
#include "ui/ui.h"
#include "ui_test_support.h"

#include "platform/sim/sim_desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>
#include <memory>

namespace {

int displayDpi = 96;

// The form's own widgets, not the parts Qt builds inside some of them (the
// list editors' viewports and scroll bars, named "qt_..." or not at all).
QList<QWidget*> formWidgets(const QMainWindow& window) {
    QList<QWidget*> widgets;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) widgets << widget;
    }
    return widgets;
}

// The names of the form's widgets as it builds them on a bare window: the
// rows of the tables below.
QStringList formWidgetNames(bool (*wanted)(const QWidget*)) {
    QMainWindow bare;
    Ui::UI form;
    form.setupUi(&bare);
    QStringList names;
    for (const QWidget* widget : formWidgets(bare))
        if (wanted(widget)) names << widget->objectName();
    return names;
}

bool showsText(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

bool sitsInAGroup(const QWidget* widget) {
    // The bare containers that carry the form layouts are not drawn; their rows are.
    if (QLatin1String(widget->metaObject()->className()) == QLatin1String("QWidget")) return false;
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<const QGroupBox*>(parent)) return true;
    return false;
}

const QGroupBox* enclosingGroup(const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* group = qobject_cast<const QGroupBox*>(parent)) return group;
    return nullptr;
}

// The part of a group box inside its frame line and below its title.
QRect insideOfGroup(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = group->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QStyle* style = group->style();
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    QRect inside = frame.adjusted(option.lineWidth, option.lineWidth, -option.lineWidth, -option.lineWidth);
    inside.setTop(std::max(inside.top(), title.bottom() + 1));
    return inside;
}

QString describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString describe(const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

class DisplayScalingTest : public QObject {
    Q_OBJECT

    TemporarySettingsStore store;
    std::unique_ptr<MainWindow> window;

    QWidget* named(const QString& name) const { return window->findChild<QWidget*>(name); }
    QScrollArea* scrollArea() const { return window->findChild<QScrollArea*>(); }

private slots:
    void initTestCase() {
        QVERIFY(store.isValid());
        store.clear();
        resetSharedState();
        // Three game windows, so the status label shows its real text.
        for (platform::WindowId id : {0x10, 0x20, 0x30}) sim::addWindow(id, "GxWindowClass", {0, 0, 800, 600});
        window = std::make_unique<MainWindow>();
        showWithinScreen(*window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        tick(*window);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { window.reset(); }

    // Unrounded: 1.25 at 125 %, not 1 with fonts a quarter larger; 1.5 at
    // 150 %, not 2. Fonts keep their size in the window's own pixels.
    void theScaleIsTheDisplays() {
        const QScreen* screen = window->screen();
        QCOMPARE(screen->devicePixelRatio(), displayDpi / 96.0);
        QCOMPARE(window->devicePixelRatioF(), displayDpi / 96.0);
        QCOMPARE(screen->logicalDotsPerInch(), 96.0);
    }

    void textFits_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : formWidgetNames(showsText)) QTest::newRow(qPrintable(name)) << name;
    }
    void textFits() {
        QFETCH(QString, name);
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY(widget->isVisibleTo(window.get()));
        const QSize size = widget->size();
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
            const int needed = label->heightForWidth(size.width());
            QVERIFY2(needed <= size.height(), qPrintable(QStringLiteral("needs %1 px of %2 for: %3")
                                                              .arg(needed)
                                                              .arg(size.height())
                                                              .arg(label->text())));
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // A "?" button is smaller than any push button's size hint by
            // design, and at 18 x 18 even its text's line box can be taller
            // than the room inside the frame (Windows' style: 10 x 10). What
            // must fit there is the ink of the glyph, placed as the style
            // places the line: centred in that room.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QFontMetrics metrics = button->fontMetrics();
            const QRect line = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter,
                                                   metrics.size(Qt::TextShowMnemonic, button->text()), room);
            const QRect ink =
                metrics.tightBoundingRect(button->text()).translated(line.left(), line.top() + metrics.ascent());
            QVERIFY2(room.contains(ink),
                     qPrintable(QStringLiteral("text at %1 in %2").arg(describe(ink), describe(room))));
        } else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
            // The text as loaded (the first start's defaults); the line edit
            // draws it inside its contents, 2 px in from each side.
            QVERIFY(!lineEdit->text().isEmpty());
            QStyleOptionFrame option;
            option.initFrom(lineEdit);
            option.lineWidth = lineEdit->hasFrame() ? lineEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            option.rect = lineEdit->rect();
            const QRect room = lineEdit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, lineEdit)
                                   .marginsRemoved(lineEdit->textMargins())
                                   .adjusted(2, 0, -2, 0);
            const QFontMetrics metrics = lineEdit->fontMetrics();
            const QSize text(metrics.horizontalAdvance(lineEdit->text()), metrics.height());
            QVERIFY2(text.width() <= room.width() && text.height() <= room.height(),
                     qPrintable(QStringLiteral("'%1': text %2 in %3")
                                    .arg(lineEdit->text(), describe(text), describe(room))));
        } else {
            // Labels, check boxes and radio buttons ask for their size hint;
            // a group box for room for its title.
            const bool isGroup = qobject_cast<QGroupBox*>(widget);
            const QSize needed = isGroup ? widget->minimumSizeHint() : widget->sizeHint();
            QVERIFY2(needed.width() <= size.width() && (isGroup || needed.height() <= size.height()),
                     qPrintable(QStringLiteral("needs %1, has %2").arg(describe(needed), describe(size))));
        }
    }

    void nothingLeavesItsGroup_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : formWidgetNames(sitsInAGroup)) QTest::newRow(qPrintable(name)) << name;
    }
    void nothingLeavesItsGroup() {
        QFETCH(QString, name);
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        const QGroupBox* group = enclosingGroup(widget);
        QVERIFY(group);
        const QRect inside = insideOfGroup(group);
        const QRect placed(widget->mapTo(group, QPoint(0, 0)), widget->size());
        QVERIFY2(inside.contains(placed), qPrintable(QStringLiteral("%1 at %2, inside of %3: %4")
                                                         .arg(name, describe(placed), group->objectName(),
                                                              describe(inside))));
    }

    // The window's frame stays within the screen's free area; a form taller
    // than the room there scrolls up and down, never sideways.
    void theWindowFitsItsScreenOrScrolls() {
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(describe(window->frameGeometry()) + QStringLiteral(" on ") + describe(available)));
        QScrollArea* area = scrollArea();
        QVERIFY(area);
        QWidget* form = area->widget();
        QCOMPARE(form, named(QStringLiteral("nnb")));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        const bool tooTall = form->height() > area->viewport()->height();
        QCOMPARE(area->verticalScrollBar()->isVisible(), tooTall);
        // Every part of the form can be brought into view, down to the status label.
        QWidget* status = named(QStringLiteral("statusBar"));
        area->ensureWidgetVisible(status, 0, 0);
        const QRect shown(status->mapTo(area->viewport(), QPoint(0, 0)), status->size());
        QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(describe(shown)));
        area->verticalScrollBar()->setValue(0);
    }

    // Scaled or scrolled, the form is the form: every widget that it places
    // by absolute geometry is where a bare form puts it, under the same parent.
    void theFormKeepsItsGeometry() {
        QMainWindow bare;
        Ui::UI form;
        form.setupUi(&bare);
        for (const QWidget* expected : formWidgets(bare)) {
            const QWidget* parent = expected->parentWidget();
            if (parent == &bare || parent->layout()) continue;
            const QWidget* actual = named(expected->objectName());
            QVERIFY2(actual, qPrintable(expected->objectName()));
            QCOMPARE(actual->parentWidget()->objectName(), parent->objectName());
            QCOMPARE(actual->metaObject()->className(), expected->metaObject()->className());
            if (actual->layout())
                QCOMPARE(actual->pos(), expected->pos());
            else
                QCOMPARE(actual->geometry(), expected->geometry());
        }
    }

    // The scroll area takes no place in the keyboard focus chain.
    void theFocusChainIsTheForms() {
        const auto chainOf = [](QWidget* top) {
            QStringList chain;
            QWidget* widget = top;
            while ((widget = widget->nextInFocusChain()) != top)
                if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
            return chain;
        };
        QMainWindow bare;
        Ui::UI form;
        form.setupUi(&bare);
        QCOMPARE(chainOf(window.get()), chainOf(&bare));
    }
};

int main(int argc, char** argv) {
    const QByteArray dpi = qgetenv("HERDCALLER_TEST_DPI");
    if (!dpi.isEmpty()) {
        displayDpi = dpi.toInt();
        qputenv("QT_FONT_DPI", dpi);
    }
    setUpDisplayScaling();
    QApplication application(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    DisplayScalingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "display_scaling_test.moc"
