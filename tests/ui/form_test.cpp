// The form on a bare QMainWindow: object names, classes, geometry, fonts,
// properties, texts, the rows of the form layouts and the focus chain that the
// creation order gives.
#include "ui/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {

// Marks every text it is asked for in the form's context, and only there.
class MarkingTranslator : public QTranslator {
public:
    // Qt asks each installed translator in turn and takes the first non-null answer, falling back
    // to the source text when none gives one. This returns a null string outside the form's "UI"
    // context, so other texts stay untouched. In that context it wraps the source in angle
    // brackets: "Program" comes back as "<Program>".
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override {
        if (QLatin1String(context) != QLatin1String("UI")) return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
    }
    // A QTranslator with no file loaded reports itself empty. This one has no file, since its
    // texts come from translate() alone, so it always reports content.
    bool isEmpty() const override { return false; }
};

// Turns a layout cell into the name the row tables use. A null item (an empty cell) gives
// "(empty)", a widget or a nested layout gives its object name, and any other item, such as a
// spacer, gives "(spacer)".
QString layoutItemName(QLayoutItem* item) {
    if (!item) return QStringLiteral("(empty)");
    if (item->widget()) return item->widget()->objectName();
    if (item->layout()) return item->layout()->objectName();
    return QStringLiteral("(spacer)");
}

}  // namespace

// Checks what setupUi builds on a bare QMainWindow, with no application logic attached. Every test
// function, and every data row, gets a fresh window and form from init() and loses them in
// cleanup(). A show or resize in one test therefore never reaches the next.
class FormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> window;
    // Holds pointers to the widgets that setupUi creates inside window. The widgets belong to the
    // window's object tree, not to this object.
    std::unique_ptr<Ui::UI> form;

    // Searches all descendants by object name and gives null when none matches. That is why each
    // caller checks the result with the name in the failure message.
    QWidget* named(const QString& name) const { return window->findChild<QWidget*>(name); }

private slots:
    // setupUi runs on a window that has no object name yet, so it also names the window "UI", as
    // theWindowItself expects.
    void init() {
        window = std::make_unique<QMainWindow>();
        form = std::make_unique<Ui::UI>();
        form->setupUi(window.get());
    }
    // The form goes first, so it never outlives the widgets its pointers refer to, which the
    // window destroys with itself.
    void cleanup() {
        form.reset();
        window.reset();
    }

    void theWindowItself() {
        QCOMPARE(window->objectName(), QStringLiteral("UI"));
        // The size from setupUi, before any show or layout. The maximum of 1024 x 1024 checked
        // below caps every later resize.
        QCOMPARE(window->size(), QSize(330, 832));
        QCOMPARE(window->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(window->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(window->minimumSize(), QSize(0, 0));
        QCOMPARE(window->maximumSize(), QSize(1024, 1024));
        QCOMPARE(window->windowTitle(), QStringLiteral("Herdcaller, unknown version"));
        QVERIFY(!window->findChild<QMenuBar*>());
        QVERIFY(!window->findChild<QToolBar*>());
        QVERIFY(!window->findChild<QStatusBar*>());
        QWidget* central = window->centralWidget();
        QVERIFY(central);
        QCOMPARE(central->objectName(), QStringLiteral("nnb"));
        // A plain QWidget with no layout: everything on it, like everything in groupBox_2, is
        // placed by absolute geometry. The table in placedWidgets_data lists exactly those
        // widgets.
        QCOMPARE(QLatin1String(central->metaObject()->className()), QLatin1String("QWidget"));
        QVERIFY(!central->layout());
        QVERIFY(!form->groupBox_2->layout());
    }

    // setupUi only names a window that has no name yet. A window already called "mine" keeps that
    // name after setup.
    void aWindowWithANameKeepsIt() {
        QMainWindow named;
        named.setObjectName(QStringLiteral("mine"));
        Ui::UI other;
        other.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("mine"));
    }

    // Geometry is in the form's own pixels, relative to the parent. excludedKeys (x 10 to 260) and
    // includedKeys (x 30 to 280) overlap, and helpButton at 220,90 sits on top of both. The
    // stacking tests below depend on that overlap.
    void placedWidgets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("groupBox") << "groupBox" << "QGroupBox" << "nnb" << QRect(20, 10, 291, 231);
        QTest::newRow("groupBox_3") << "groupBox_3" << "QGroupBox" << "nnb" << QRect(20, 250, 291, 151);
        QTest::newRow("groupBox_2") << "groupBox_2" << "QGroupBox" << "nnb" << QRect(20, 410, 291, 301);
        QTest::newRow("statusBar") << "statusBar" << "QLabel" << "nnb" << QRect(20, 720, 291, 101);
        QTest::newRow("formLayoutWidget") << "formLayoutWidget" << "QWidget" << "groupBox" << QRect(10, 20, 278, 233);
        QTest::newRow("formLayoutWidget_3")
            << "formLayoutWidget_3" << "QWidget" << "groupBox_3" << QRect(10, 20, 271, 131);
        QTest::newRow("excludedKeys") << "excludedKeys" << "QPlainTextEdit" << "groupBox_2" << QRect(10, 80, 251, 211);
        QTest::newRow("helpButton") << "helpButton" << "QPushButton" << "groupBox_2" << QRect(220, 90, 31, 31);
        QTest::newRow("includedKeys") << "includedKeys" << "QPlainTextEdit" << "groupBox_2" << QRect(30, 80, 251, 211);
        QTest::newRow("blackRadioButton")
            << "blackRadioButton" << "QRadioButton" << "groupBox_2" << QRect(20, 19, 241, 31);
        QTest::newRow("whiteRadioButton")
            << "whiteRadioButton" << "QRadioButton" << "groupBox_2" << QRect(20, 50, 241, 20);
    }
    // The geometry is checked straight after setup first, then again after the window is shown and
    // grown. Layout or resize code that moves an absolutely placed widget fails here.
    void placedWidgets() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
        QCOMPARE(widget->geometry(), geometry);
        // Still there once the window is shown and laid out, and when it grows.
        // A form layout with a minimum-size constraint widens its container to
        // fit the labels in the fonts at hand, so only its corner is fixed.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // 1024 x 1024 is the window's maximum, so this is the largest the window can get.
        window->resize(1024, 1024);
        QCoreApplication::processEvents();
        if (widget->layout())
            QCOMPARE(widget->pos(), geometry.topLeft());
        else
            QCOMPARE(widget->geometry(), geometry);
    }

    // A resize request past the maximum is clamped by Qt: 2000 x 1500 ends up at exactly 1024 x
    // 1024.
    void windowDoesNotGrowBeyondItsMaximum() {
        window->show();
        window->resize(2000, 1500);
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), QSize(1024, 1024));
    }

    // Widgets inside the form layouts. Their parent is the container widget that carries the
    // layout, not the group box, and no geometry is checked because the layout decides it.
    void widgetsInFormRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        const char* const checkBoxes[] = {"emitAssistCheckBox",       "emitAssistRCheckBox",
                                          "emitIWTCheckBox",          "emitConfirmCheckBox",
                                          "emitUpKeyCheckBox",        "emitClickWithModCheckBox",
                                          "emitSingleClickCheckBox",  "emitSetViewCheckBox",
                                          "emitFollowCheckBox"};
        // The nine check boxes of the feature rows, all children of groupBox's layout container.
        for (const char* name : checkBoxes) QTest::newRow(name) << name << "QCheckBox" << "formLayoutWidget";
        const char* const programBoxes[] = {"showPauseCheckBox", "tripleAssistCheckBox", "windowedClicksCheckBox",
                                            "imitateAltTabCheckBox"};
        // The four check boxes of the program rows live in groupBox_3's container.
        for (const char* name : programBoxes) QTest::newRow(name) << name << "QCheckBox" << "formLayoutWidget_3";
        QTest::newRow("forwardKeyLineEdit") << "forwardKeyLineEdit" << "QLineEdit" << "formLayoutWidget";
        QTest::newRow("pauseKeyLineEdit") << "pauseKeyLineEdit" << "QLineEdit" << "formLayoutWidget_3";
        QTest::newRow("followLabel1") << "followLabel1" << "QLabel" << "formLayoutWidget";
        QTest::newRow("followLabel2") << "followLabel2" << "QLabel" << "formLayoutWidget";
        QTest::newRow("helpClickWithModButton") << "helpClickWithModButton" << "QPushButton" << "formLayoutWidget";
        const char* const programButtons[] = {"helpTripleAssistButton", "helpWindowedClicksButton",
                                              "helpImitateAltTabButton"};
        for (const char* name : programButtons) QTest::newRow(name) << name << "QPushButton" << "formLayoutWidget_3";
    }
    void widgetsInFormRows() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
    }

    // One data row per form-layout row: the items in the label and field cells. When a cell holds
    // a horizontal layout, rowLayout names that layout and rowLayoutContents lists its items in
    // order. For "features 8" the nested layout sits in the label cell, and for "features 5" in
    // the field cell.
    void formLayoutRows_data() {
        QTest::addColumn<QString>("layoutName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("labelCell");
        QTest::addColumn<QString>("fieldCell");
        QTest::addColumn<QString>("rowLayout");  // the cell holding a layout of its own, if any
        QTest::addColumn<QStringList>("rowLayoutContents");
        const QStringList none;
        QTest::newRow("features 0") << "formLayout" << 0 << "leftClickSendsAssistMacroLabel" << "emitAssistCheckBox"
                                    << "" << none;
        QTest::newRow("features 1") << "formLayout" << 1 << "rightClickSendsAssistMacroLabel" << "emitAssistRCheckBox"
                                    << "" << none;
        QTest::newRow("features 2") << "formLayout" << 2 << "rightClickSendsIWTLabel" << "emitIWTCheckBox" << ""
                                    << none;
        QTest::newRow("features 3") << "formLayout" << 3 << "rightClickSendsConfirmMacroLabel" << "emitConfirmCheckBox"
                                    << "" << none;
        QTest::newRow("features 4") << "formLayout" << 4 << "leftRightClickSendsUpKeyLabel" << "emitUpKeyCheckBox"
                                    << "" << none;
        QTest::newRow("features 5") << "formLayout" << 5 << "clickWithModEmitsSingleClickLabel" << "horizontalLayout_4"
                                    << "horizontalLayout_4"
                                    << QStringList{"emitClickWithModCheckBox", "helpClickWithModButton"};
        QTest::newRow("features 6") << "formLayout" << 6 << "doubleClickEmitsSingleClickLabel"
                                    << "emitSingleClickCheckBox" << "" << none;
        QTest::newRow("features 7") << "formLayout" << 7 << "doubleClickEmitsSetViewMacroLabel" << "emitSetViewCheckBox"
                                    << "" << none;
        QTest::newRow("features 8") << "formLayout" << 8 << "horizontalLayout_2" << "emitFollowCheckBox"
                                    << "horizontalLayout_2"
                                    << QStringList{"followLabel1", "forwardKeyLineEdit", "followLabel2"};
        QTest::newRow("program 0") << "formLayout_3" << 0 << "pauseKeyLabel" << "pauseKeyLineEdit" << "" << none;
        QTest::newRow("program 1") << "formLayout_3" << 1 << "showPauseLabel" << "showPauseCheckBox" << "" << none;
        QTest::newRow("program 2") << "formLayout_3" << 2 << "tripleAssistLabel" << "horizontalLayout_3"
                                   << "horizontalLayout_3"
                                   << QStringList{"tripleAssistCheckBox", "helpTripleAssistButton"};
        QTest::newRow("program 3") << "formLayout_3" << 3 << "windowedClicksLabel" << "horizontalLayout_5"
                                   << "horizontalLayout_5"
                                   << QStringList{"windowedClicksCheckBox", "helpWindowedClicksButton"};
        QTest::newRow("program 4") << "formLayout_3" << 4 << "imitateAltTabLabel" << "horizontalLayout_7"
                                   << "horizontalLayout_7"
                                   << QStringList{"imitateAltTabCheckBox", "helpImitateAltTabButton"};
    }
    // itemAt(row, role) gives null for an empty cell, which layoutItemName turns into "(empty)". A
    // missing label would fail as a text mismatch, not crash.
    void formLayoutRows() {
        QFETCH(QString, layoutName);
        QFETCH(int, row);
        QFETCH(QString, labelCell);
        QFETCH(QString, fieldCell);
        QFETCH(QString, rowLayout);
        QFETCH(QStringList, rowLayoutContents);
        auto* layout = window->findChild<QFormLayout*>(layoutName);
        QVERIFY(layout);
        QCOMPARE(layoutItemName(layout->itemAt(row, QFormLayout::LabelRole)), labelCell);
        QCOMPARE(layoutItemName(layout->itemAt(row, QFormLayout::FieldRole)), fieldCell);
        // Rows without a nested layout end here. Only the four rows with a help button or key
        // field go on to the checks below.
        if (rowLayout.isEmpty()) return;
        auto* horizontal = window->findChild<QHBoxLayout*>(rowLayout);
        QVERIFY(horizontal);
        // Each nested row layout uses 6 px spacing, no stretch and no alignment on any item. Its
        // items keep their size hints side by side.
        QCOMPARE(horizontal->spacing(), 6);
        QStringList contents;
        for (int index = 0; index < horizontal->count(); ++index) {
            contents << layoutItemName(horizontal->itemAt(index));
            QCOMPARE(horizontal->stretch(index), 0);
            QCOMPARE(horizontal->itemAt(index)->alignment(), Qt::Alignment());
        }
        QCOMPARE(contents, rowLayoutContents);
    }

    void formLayoutSettings() {
        // Both form layouts share these settings. SetMinimumSize lets a layout widen its container
        // to fit its labels, which is why placedWidgets only fixes the corner of formLayoutWidget
        // and formLayoutWidget_3.
        for (QFormLayout* layout : {form->formLayout, form->formLayout_3}) {
            QCOMPARE(layout->horizontalSpacing(), 6);
            QCOMPARE(layout->verticalSpacing(), 6);
            QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
            QCOMPARE(layout->sizeConstraint(), QLayout::SetMinimumSize);
            QCOMPARE(layout->fieldGrowthPolicy(), QFormLayout::FieldsStayAtSizeHint);
            // Nine rows in formLayout and five in formLayout_3, matching the "features 0-8" and
            // "program 0-4" rows of formLayoutRows_data.
            QCOMPARE(layout->rowCount(), layout == form->formLayout ? 9 : 5);
        }
        // Only the program layout wraps long rows: a row whose label leaves too little width for
        // its field puts the field under the label.
        QCOMPARE(form->formLayout_3->rowWrapPolicy(), QFormLayout::WrapLongRows);
    }

    // Texts are compared exactly, trailing spaces included, as in followLabel2. The check boxes
    // carry no text of their own because the label cell of each row shows it.
    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("groupBox") << "groupBox" << "Features (main => minions)";
        QTest::newRow("groupBox_3") << "groupBox_3" << "Program";
        QTest::newRow("groupBox_2") << "groupBox_2" << "Broadcasting rules";
        QTest::newRow("statusBar") << "statusBar" << "TextLabel";
        QTest::newRow("row 0") << "leftClickSendsAssistMacroLabel" << "Left click => assist-macro (F12)";
        QTest::newRow("row 1") << "rightClickSendsAssistMacroLabel" << "Right click => assist-macro (F12)";
        QTest::newRow("row 2") << "rightClickSendsIWTLabel" << "Right click => InteractWithTarget (F11)";
        QTest::newRow("row 3") << "rightClickSendsConfirmMacroLabel" << "Right click => confirm-macro (F10)";
        QTest::newRow("row 4") << "leftRightClickSendsUpKeyLabel" << "Left + Right click => 'UP' key";
        QTest::newRow("row 5") << "clickWithModEmitsSingleClickLabel" << "Click + any mod => single-click";
        QTest::newRow("row 6") << "doubleClickEmitsSingleClickLabel" << "Double-click => single-click";
        QTest::newRow("row 7") << "doubleClickEmitsSetViewMacroLabel" << "Send setview-macro (F9) before clicks";
        QTest::newRow("followLabel1") << "followLabel1" << "Key";
        QTest::newRow("followLabel2") << "followLabel2" << "=> follow-macro (F8)   ";
        QTest::newRow("pauseKeyLabel") << "pauseKeyLabel" << "Will be paused if you press";
        QTest::newRow("showPauseLabel") << "showPauseLabel" << "Show text when paused";
        QTest::newRow("tripleAssistLabel") << "tripleAssistLabel" << "Send assist and IWT three times";
        QTest::newRow("windowedClicksLabel") << "windowedClicksLabel" << "Broadcast mouse when windowed";
        QTest::newRow("imitateAltTabLabel") << "imitateAltTabLabel" << "Imitate Alt-Tab";
        QTest::newRow("blackRadioButton") << "blackRadioButton" << "Black list (broadcast all but listed)";
        QTest::newRow("whiteRadioButton") << "whiteRadioButton" << "White list (broadcast none but listed)";
        for (const char* name : {"helpButton", "helpClickWithModButton", "helpTripleAssistButton",
                                 "helpWindowedClicksButton", "helpImitateAltTabButton"})
            QTest::newRow(name) << name << "?";
        for (const char* name : {"emitAssistCheckBox", "emitAssistRCheckBox", "emitIWTCheckBox", "emitConfirmCheckBox",
                                 "emitUpKeyCheckBox", "emitClickWithModCheckBox", "emitSingleClickCheckBox",
                                 "emitSetViewCheckBox", "emitFollowCheckBox", "showPauseCheckBox",
                                 "tripleAssistCheckBox", "windowedClicksCheckBox", "imitateAltTabCheckBox"})
            QTest::newRow(name) << name << "";
        QTest::newRow("pauseKeyLineEdit") << "pauseKeyLineEdit" << "alt ~";
        QTest::newRow("forwardKeyLineEdit") << "forwardKeyLineEdit" << "";
    }
    // The group box title comes first, then label, button and line edit text. A widget of any
    // other class in the table fails outright rather than comparing an empty string.
    void texts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QString shown;
        if (auto* groupBox = qobject_cast<QGroupBox*>(widget)) shown = groupBox->title();
        else if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
        else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) shown = lineEdit->text();
        else QFAIL("no text to compare");
        QCOMPARE(shown, text);
    }

    // The translator is installed only around retranslateUi, so later tests never see marked
    // texts. Each "<...>" result proves that the text went through translate() with context "UI".
    void textsGoThroughTheFormsTranslationContext() {
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        form->retranslateUi(window.get());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(window->windowTitle(), QStringLiteral("<Herdcaller, unknown version>"));
        QCOMPARE(form->groupBox_3->title(), QStringLiteral("<Program>"));
        QCOMPARE(form->followLabel2->text(), QStringLiteral("<=> follow-macro (F8)   >"));
        QCOMPARE(form->pauseKeyLineEdit->text(), QStringLiteral("<alt ~>"));
        QCOMPARE(form->helpButton->text(), QStringLiteral("<?>"));
        QCOMPARE(form->statusBar->text(), QStringLiteral("<TextLabel>"));
        // Every label, the status label included, must come out marked, so none keeps a text that
        // bypasses the translation context.
        for (QLabel* label : window->findChildren<QLabel*>())
            QVERIFY2(label->text().startsWith(QLatin1Char('<')), qPrintable(label->objectName()));
        // Check boxes are left out here because their texts are empty. The two explicit ones are
        // checked below.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (!qobject_cast<QCheckBox*>(button))
                QVERIFY2(button->text().startsWith(QLatin1Char('<')), qPrintable(button->objectName()));
        // The two boxes whose text is set explicitly get an empty text, untranslated.
        QCOMPARE(form->emitAssistRCheckBox->text(), QString());
        QCOMPARE(form->emitFollowCheckBox->text(), QString());
    }

    void fonts() {
        // Matches the family and point size only. Weight and boldness are checked separately where
        // they matter.
        const auto isCourierNew8 = [](const QWidget* widget) {
            return widget->font().family() == QLatin1String("Courier New") && widget->font().pointSize() == 8;
        };
        QVERIFY(isCourierNew8(form->forwardKeyLineEdit));
        QCOMPARE(form->forwardKeyLineEdit->font().weight(), int(QFont::Normal));
        QVERIFY(!form->forwardKeyLineEdit->font().bold());
        for (QWidget* widget : {static_cast<QWidget*>(form->excludedKeys), static_cast<QWidget*>(form->includedKeys),
                                static_cast<QWidget*>(form->pauseKeyLineEdit)}) {
            QVERIFY2(isCourierNew8(widget), qPrintable(widget->objectName()));
            QVERIFY(!widget->font().bold());
        }
        // Each push button gets bold 8 pt in the application's family, so only the weight differs
        // from the application font.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            QVERIFY2(button->font().bold(), qPrintable(button->objectName()));
            QCOMPARE(button->font().pointSize(), 8);
            QCOMPARE(button->font().family(), QApplication::font().family());
        }
        // Labels, check boxes and radio buttons keep the application's font.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                qobject_cast<QRadioButton*>(widget))
                QVERIFY2(!widget->testAttribute(Qt::WA_SetFont), qPrintable(widget->objectName()));
        }
    }

    void properties() {
        QCOMPARE(form->groupBox->minimumSize(), QSize(0, 0));
        QCOMPARE(form->groupBox->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(!form->groupBox->isFlat());
        QVERIFY(!form->groupBox->isCheckable());
        QCOMPARE(form->groupBox_3->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(form->groupBox_3->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);

        QCOMPARE(form->statusBar->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(form->statusBar->wordWrap());
        QVERIFY(form->statusBar->openExternalLinks());
        QCOMPARE(form->statusBar->textInteractionFlags(), Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);

        QLineEdit* forward = form->forwardKeyLineEdit;
        QCOMPARE(forward->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(forward->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(forward->minimumSize(), QSize(0, 0));
        // The 31 x 20 cap is what keeps the follow key field small in followKeyFieldStaysSmall,
        // whatever text it holds.
        QCOMPARE(forward->maximumSize(), QSize(31, 20));
        QCOMPARE(forward->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(forward->alignment(), Qt::AlignCenter);
        QCOMPARE(form->pauseKeyLineEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(form->pauseKeyLineEdit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        // Each of the four help buttons in the form rows is fixed at no more than 18 x 18.
        // helpButton on the list editors is not in this list.
        for (QPushButton* button : {form->helpClickWithModButton, form->helpTripleAssistButton,
                                    form->helpWindowedClicksButton, form->helpImitateAltTabButton}) {
            QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
            QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            QCOMPARE(button->maximumSize(), QSize(18, 18));
        }
        for (QPlainTextEdit* editor : {form->excludedKeys, form->includedKeys}) {
            QCOMPARE(editor->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
            QCOMPARE(editor->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        }
        // The radio buttons exclude each other because they share a parent.
        QVERIFY(form->blackRadioButton->autoExclusive());
        QCOMPARE(form->blackRadioButton->parentWidget(), form->whiteRadioButton->parentWidget());

        // No widget has a tool tip, and each line edit and list editor starts editable with no
        // placeholder.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
            if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
                QVERIFY(lineEdit->placeholderText().isEmpty());
                QVERIFY(!lineEdit->isReadOnly());
            }
            if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) {
                QVERIFY(editor->placeholderText().isEmpty());
                QVERIFY(!editor->isReadOnly());
            }
        }
    }

    // Nothing is checked after setup and both list editors are empty. Both are visible once shown,
    // even though they overlap.
    void stateRightAfterSetup() {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
        QVERIFY(form->excludedKeys->toPlainText().isEmpty());
        QVERIFY(form->includedKeys->toPlainText().isEmpty());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(form->excludedKeys->isVisible());
        QVERIFY(form->includedKeys->isVisible());
    }

    // For sibling widgets the order of children() is the stacking order, bottom first, and raise()
    // moves a widget to the end. helpButton being last means it is drawn above both list editors.
    void helpButtonIsRaisedAboveTheListEditors() {
        QStringList stacking;
        for (QObject* child : form->groupBox_2->children())
            if (child->isWidgetType()) stacking << child->objectName();
        QCOMPARE(stacking,
                 QStringList({"excludedKeys", "includedKeys", "blackRadioButton", "whiteRadioButton", "helpButton"}));
    }

    // The centre of helpButton's 220,90 31x31 rect is 235,105, inside both editors' rects. childAt
    // gives the topmost visible child there, so the button must win with either editor shown
    // alone.
    void helpButtonStaysClickableOverEitherEditor() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint centre = form->helpButton->geometry().center();
        form->includedKeys->hide();
        QCOMPARE(form->groupBox_2->childAt(centre), form->helpButton);
        form->includedKeys->show();
        form->excludedKeys->hide();
        QCOMPARE(form->groupBox_2->childAt(centre), form->helpButton);
    }

    void followKeyFieldStaysSmall() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A one-letter key and a long one. Even after the window grows to its maximum, the field
        // stays within its 31 x 20 cap.
        for (const char* text : {"W", "control shift F10"}) {
            form->forwardKeyLineEdit->setText(QString::fromLatin1(text));
            window->resize(1024, 1024);
            QCoreApplication::processEvents();
            QVERIFY(form->forwardKeyLineEdit->width() <= 31);
            QVERIFY(form->forwardKeyLineEdit->height() <= 20);
        }
    }

    // The chain is walked from the window back round to itself, keeping only widgets that take
    // focus by Tab, so labels and containers drop out.
    void focusChainFollowsCreationOrder() {
        QStringList chain;
        QWidget* widget = window.get();
        while ((widget = widget->nextInFocusChain()) != window.get())
            if (widget->focusPolicy() & Qt::TabFocus) chain << widget->objectName();
        // Creation order, not row order: emitClickWithModCheckBox (row 5) comes after
        // emitFollowCheckBox (row 8), and helpButton falls between the two list editors.
        const QStringList expected = {
            "emitAssistCheckBox",     "emitAssistRCheckBox",      "emitIWTCheckBox",
            "emitConfirmCheckBox",    "emitUpKeyCheckBox",        "emitSingleClickCheckBox",
            "emitSetViewCheckBox",    "forwardKeyLineEdit",       "emitFollowCheckBox",
            "emitClickWithModCheckBox", "helpClickWithModButton", "excludedKeys",
            "helpButton",             "includedKeys",             "blackRadioButton",
            "whiteRadioButton",       "pauseKeyLineEdit",         "showPauseCheckBox",
            "tripleAssistCheckBox",   "helpTripleAssistButton",   "windowedClicksCheckBox",
            "helpWindowedClicksButton", "imitateAltTabCheckBox",  "helpImitateAltTabButton"};
        QCOMPARE(chain, expected);
    }
};

// Builds the application object and runs every private slot as a test, each data row separately.
QTEST_MAIN(FormTest)
#include "form_test.moc"
