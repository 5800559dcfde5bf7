/*
 * Builds the main window's widget tree by hand, in the shape uic gives a form. setupUi creates
 * each widget and layout with a Qt parent, places it, and keeps its pointer in a UI member. It
 * then calls retranslateUi for the texts and connectSlotsByName, which connects the window's slots
 * named on_<objectName>_<signal>, so object names here also carry connections. The helpers in the
 * anonymous namespace give widgets their names, fonts and size policies and put them into
 * form-layout rows. Three group boxes and the status label sit at fixed places on nnb, and
 * creation order sets the focus chain.
 */
#include "ui/form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QWidget>

namespace Ui {

namespace {

// Both stretches are zero, and the height-for-width flag is copied from the widget's current
// policy, so only the two directions asked for change; `widget` must not be null.
QSizePolicy sizePolicyFor(const QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) {
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

// A fixed-pitch family at 8 points, used by the key list editors and the pause and forward key
// fields.
QFont courierNew8() {
    QFont font;
    font.setFamily(QStringLiteral("Courier New"));
    font.setPointSize(8);
    return font;
}

// Used for the text of every "?" button.
QFont bold8() {
    QFont font;
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

// The widget is created with `parent`, so the parent deletes it. The Latin-1 name is what
// connectSlotsByName matches slot names against.
template <typename Widget>
Widget* createNamed(QWidget* parent, const char* name) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The label takes the label role of `row`; its text comes later from retranslateUi.
QLabel* createLabelInRow(QFormLayout* layout, int row, QWidget* parent, const char* name) {
    auto* label = createNamed<QLabel>(parent, name);
    layout->setWidget(row, QFormLayout::LabelRole, label);
    return label;
}

// The check box takes the field role and gets no text of its own: its row's label carries the
// words.
QCheckBox* createCheckBoxInRow(QFormLayout* layout, int row, QWidget* parent, const char* name) {
    auto* checkBox = createNamed<QCheckBox>(parent, name);
    layout->setWidget(row, QFormLayout::FieldRole, checkBox);
    return checkBox;
}

// Created without a parent; it is owned once a form layout takes it through setLayout. Its spacing
// of 6 matches the form layouts.
QHBoxLayout* createRowLayout(const char* name) {
    auto* layout = new QHBoxLayout();
    layout->setSpacing(6);
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// The layout installs itself on `parent`. SetMinimumSize keeps the container at least the layout's
// minimum size, so rows are not squeezed. FieldsStayAtSizeHint stops fields from stretching, and
// zero margins leave the inset to the container's own geometry.
QFormLayout* createFormLayout(QWidget* parent, const char* name) {
    auto* layout = new QFormLayout(parent);
    layout->setSpacing(6);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The small "?" beside a check box: it must not widen its row.
QPushButton* createSmallHelpButton(QWidget* parent, const char* name) {
    // Fixed in both directions and capped at 18 by 18, so the button never grows past a check
    // box's height next to it.
    auto* button = createNamed<QPushButton>(parent, name);
    button->setSizePolicy(sizePolicyFor(button, QSizePolicy::Fixed, QSizePolicy::Fixed));
    button->setMaximumSize(QSize(18, 18));
    button->setFont(bold8());
    return button;
}

// The group box that holds these editors has no layout, so `geometry` is where the editor stays.
QPlainTextEdit* createKeyListEditor(QWidget* parent, const char* name, QRect geometry) {
    auto* editor = createNamed<QPlainTextEdit>(parent, name);
    editor->setGeometry(geometry);
    editor->setSizePolicy(sizePolicyFor(editor, QSizePolicy::Preferred, QSizePolicy::Preferred));
    editor->setFont(courierNew8());
    return editor;
}

// Looks the text up under the context "UI". With no translator loaded, the text comes back
// unchanged.
QString uiText(const char* text) { return QCoreApplication::translate("UI", text, nullptr); }

}  // namespace

// Must run once, before retranslateUi or any use of the members, which are null until here.
void UI::setupUi(QMainWindow* window) {
    // A name the caller already gave the window is kept.
    if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("UI"));
    // 330 by 832 holds everything: the group boxes end at x 311, and the status label ends at y
    // 821.
    window->resize(330, 832);
    window->setSizePolicy(sizePolicyFor(window, QSizePolicy::Preferred, QSizePolicy::Preferred));
    window->setMinimumSize(QSize(0, 0));
    window->setMaximumSize(QSize(1024, 1024));

    // Holds all three group boxes and the status label; it becomes the central widget only at the
    // end.
    nnb = createNamed<QWidget>(window, "nnb");

    // "Features (main => minions)". Row 5's field and row 8's label cell are
    // built after rows 6 and 7: the focus chain depends on it.
    groupBox = createNamed<QGroupBox>(nnb, "groupBox");
    // Ends at y 241, above the "Program" box at y 250.
    groupBox->setGeometry(QRect(20, 10, 291, 231));
    groupBox->setMinimumSize(QSize(0, 0));
    groupBox->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    groupBox->setFlat(false);
    groupBox->setCheckable(false);
    formLayoutWidget = createNamed<QWidget>(groupBox, "formLayoutWidget");
    formLayoutWidget->setGeometry(QRect(10, 20, 278, 233));
    // Rows 0 to 8 follow. Each row is a text label beside an untitled check box, except rows 5 and
    // 8, whose cells hold row layouts.
    formLayout = createFormLayout(formLayoutWidget, "formLayout");

    leftClickSendsAssistMacroLabel =
        createLabelInRow(formLayout, 0, formLayoutWidget, "leftClickSendsAssistMacroLabel");
    emitAssistCheckBox = createCheckBoxInRow(formLayout, 0, formLayoutWidget, "emitAssistCheckBox");
    rightClickSendsAssistMacroLabel =
        createLabelInRow(formLayout, 1, formLayoutWidget, "rightClickSendsAssistMacroLabel");
    emitAssistRCheckBox = createCheckBoxInRow(formLayout, 1, formLayoutWidget, "emitAssistRCheckBox");
    rightClickSendsIWTLabel = createLabelInRow(formLayout, 2, formLayoutWidget, "rightClickSendsIWTLabel");
    emitIWTCheckBox = createCheckBoxInRow(formLayout, 2, formLayoutWidget, "emitIWTCheckBox");
    rightClickSendsConfirmMacroLabel =
        createLabelInRow(formLayout, 3, formLayoutWidget, "rightClickSendsConfirmMacroLabel");
    emitConfirmCheckBox = createCheckBoxInRow(formLayout, 3, formLayoutWidget, "emitConfirmCheckBox");
    leftRightClickSendsUpKeyLabel = createLabelInRow(formLayout, 4, formLayoutWidget, "leftRightClickSendsUpKeyLabel");
    emitUpKeyCheckBox = createCheckBoxInRow(formLayout, 4, formLayoutWidget, "emitUpKeyCheckBox");
    // Row 5's label only; its field, a check box with a "?", is set at the end of this group.
    clickWithModEmitsSingleClickLabel =
        createLabelInRow(formLayout, 5, formLayoutWidget, "clickWithModEmitsSingleClickLabel");
    doubleClickEmitsSingleClickLabel =
        createLabelInRow(formLayout, 6, formLayoutWidget, "doubleClickEmitsSingleClickLabel");
    emitSingleClickCheckBox = createCheckBoxInRow(formLayout, 6, formLayoutWidget, "emitSingleClickCheckBox");
    doubleClickEmitsSetViewMacroLabel =
        createLabelInRow(formLayout, 7, formLayoutWidget, "doubleClickEmitsSetViewMacroLabel");
    emitSetViewCheckBox = createCheckBoxInRow(formLayout, 7, formLayoutWidget, "emitSetViewCheckBox");

    // Row 8's label cell reads "Key [field] => follow-macro" as one row layout, and the check box
    // sits in the field cell.
    horizontalLayout_2 = createRowLayout("horizontalLayout_2");
    followLabel1 = createNamed<QLabel>(formLayoutWidget, "followLabel1");
    horizontalLayout_2->addWidget(followLabel1);
    forwardKeyLineEdit = createNamed<QLineEdit>(formLayoutWidget, "forwardKeyLineEdit");
    forwardKeyLineEdit->setSizePolicy(sizePolicyFor(forwardKeyLineEdit, QSizePolicy::Preferred, QSizePolicy::Fixed));
    forwardKeyLineEdit->setMinimumSize(QSize(0, 0));
    // At most 31 by 20: room for a short key text, whatever the preferred width.
    forwardKeyLineEdit->setMaximumSize(QSize(31, 20));
    // A copy of the 8-point fixed-pitch font with the weight set to normal outright.
    QFont forwardKeyFont = courierNew8();
    forwardKeyFont.setBold(false);
    forwardKeyFont.setWeight(QFont::Normal);
    forwardKeyLineEdit->setFont(forwardKeyFont);
    forwardKeyLineEdit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    forwardKeyLineEdit->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(forwardKeyLineEdit);
    followLabel2 = createNamed<QLabel>(formLayoutWidget, "followLabel2");
    horizontalLayout_2->addWidget(followLabel2);
    // setLayout hands the row layout to formLayout, which then owns it.
    formLayout->setLayout(8, QFormLayout::LabelRole, horizontalLayout_2);
    emitFollowCheckBox = createCheckBoxInRow(formLayout, 8, formLayoutWidget, "emitFollowCheckBox");

    horizontalLayout_4 = createRowLayout("horizontalLayout_4");
    emitClickWithModCheckBox = createNamed<QCheckBox>(formLayoutWidget, "emitClickWithModCheckBox");
    horizontalLayout_4->addWidget(emitClickWithModCheckBox);
    helpClickWithModButton = createSmallHelpButton(formLayoutWidget, "helpClickWithModButton");
    horizontalLayout_4->addWidget(helpClickWithModButton);
    // Row 5 exists since its label was placed, so the field can be filled after rows 6 to 8.
    formLayout->setLayout(5, QFormLayout::FieldRole, horizontalLayout_4);

    // "Broadcasting rules": absolute geometry. The two list editors share a
    // rectangle (only one is ever visible) and the "?" is raised above both.
    groupBox_2 = createNamed<QGroupBox>(nnb, "groupBox_2");
    // No layout inside: every child below gets absolute geometry within the box, which spans y 410
    // to 711.
    groupBox_2->setGeometry(QRect(20, 410, 291, 301));
    excludedKeys = createKeyListEditor(groupBox_2, "excludedKeys", QRect(10, 80, 251, 211));
    helpButton = createNamed<QPushButton>(groupBox_2, "helpButton");
    // Inside both editors' top right: the button spans x 220 to 251, and the editors span 10 to
    // 261 and 30 to 281.
    helpButton->setGeometry(QRect(220, 90, 31, 31));
    helpButton->setFont(bold8());
    // Created after helpButton, so it would be stacked above it; the raise calls below restore the
    // order.
    includedKeys = createKeyListEditor(groupBox_2, "includedKeys", QRect(30, 80, 251, 211));
    blackRadioButton = createNamed<QRadioButton>(groupBox_2, "blackRadioButton");
    blackRadioButton->setGeometry(QRect(20, 19, 241, 31));
    whiteRadioButton = createNamed<QRadioButton>(groupBox_2, "whiteRadioButton");
    whiteRadioButton->setGeometry(QRect(20, 50, 241, 20));
    // Sibling stacking ends in the order of these calls, so helpButton, raised last, is drawn
    // above both editors.
    excludedKeys->raise();
    includedKeys->raise();
    blackRadioButton->raise();
    whiteRadioButton->raise();
    helpButton->raise();

    // 291 by 101 at y 720, under "Broadcasting rules", with word wrap for long notices.
    statusBar = createNamed<QLabel>(nnb, "statusBar");
    statusBar->setGeometry(QRect(20, 720, 291, 101));
    statusBar->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    statusBar->setWordWrap(true);
    // A clicked link is opened by Qt itself rather than through a signal to the window.
    statusBar->setOpenExternalLinks(true);
    statusBar->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);

    // "Program": above "Broadcasting rules" on screen, after it in the focus chain.
    groupBox_3 = createNamed<QGroupBox>(nnb, "groupBox_3");
    // Spans y 250 to 401, between the first group box and "Broadcasting rules".
    groupBox_3->setGeometry(QRect(20, 250, 291, 151));
    groupBox_3->setSizePolicy(sizePolicyFor(groupBox_3, QSizePolicy::Preferred, QSizePolicy::Preferred));
    formLayoutWidget_3 = createNamed<QWidget>(groupBox_3, "formLayoutWidget_3");
    formLayoutWidget_3->setGeometry(QRect(10, 20, 271, 131));
    formLayout_3 = createFormLayout(formLayoutWidget_3, "formLayout_3");
    // A row whose label and field do not fit side by side puts its field under the label instead
    // of widening.
    formLayout_3->setRowWrapPolicy(QFormLayout::WrapLongRows);

    pauseKeyLabel = createLabelInRow(formLayout_3, 0, formLayoutWidget_3, "pauseKeyLabel");
    pauseKeyLineEdit = createNamed<QLineEdit>(formLayoutWidget_3, "pauseKeyLineEdit");
    pauseKeyLineEdit->setSizePolicy(sizePolicyFor(pauseKeyLineEdit, QSizePolicy::Preferred, QSizePolicy::Fixed));
    pauseKeyLineEdit->setFont(courierNew8());
    // Fixed in height but free in width, unlike the forward key field.
    formLayout_3->setWidget(0, QFormLayout::FieldRole, pauseKeyLineEdit);
    showPauseLabel = createLabelInRow(formLayout_3, 1, formLayoutWidget_3, "showPauseLabel");
    showPauseCheckBox = createCheckBoxInRow(formLayout_3, 1, formLayoutWidget_3, "showPauseCheckBox");

    // Rows 2 to 4 each put a check box and a small "?" together in the field cell.
    tripleAssistLabel = createLabelInRow(formLayout_3, 2, formLayoutWidget_3, "tripleAssistLabel");
    horizontalLayout_3 = createRowLayout("horizontalLayout_3");
    tripleAssistCheckBox = createNamed<QCheckBox>(formLayoutWidget_3, "tripleAssistCheckBox");
    horizontalLayout_3->addWidget(tripleAssistCheckBox);
    helpTripleAssistButton = createSmallHelpButton(formLayoutWidget_3, "helpTripleAssistButton");
    horizontalLayout_3->addWidget(helpTripleAssistButton);
    formLayout_3->setLayout(2, QFormLayout::FieldRole, horizontalLayout_3);

    windowedClicksLabel = createLabelInRow(formLayout_3, 3, formLayoutWidget_3, "windowedClicksLabel");
    horizontalLayout_5 = createRowLayout("horizontalLayout_5");
    windowedClicksCheckBox = createNamed<QCheckBox>(formLayoutWidget_3, "windowedClicksCheckBox");
    horizontalLayout_5->addWidget(windowedClicksCheckBox);
    helpWindowedClicksButton = createSmallHelpButton(formLayoutWidget_3, "helpWindowedClicksButton");
    horizontalLayout_5->addWidget(helpWindowedClicksButton);
    formLayout_3->setLayout(3, QFormLayout::FieldRole, horizontalLayout_5);

    imitateAltTabLabel = createLabelInRow(formLayout_3, 4, formLayoutWidget_3, "imitateAltTabLabel");
    horizontalLayout_7 = createRowLayout("horizontalLayout_7");
    imitateAltTabCheckBox = createNamed<QCheckBox>(formLayoutWidget_3, "imitateAltTabCheckBox");
    horizontalLayout_7->addWidget(imitateAltTabCheckBox);
    helpImitateAltTabButton = createSmallHelpButton(formLayoutWidget_3, "helpImitateAltTabButton");
    horizontalLayout_7->addWidget(helpImitateAltTabButton);
    formLayout_3->setLayout(4, QFormLayout::FieldRole, horizontalLayout_7);

    // The window takes ownership of nnb and everything under it.
    window->setCentralWidget(nnb);
    // Every text is set here and nowhere in the building code above.
    retranslateUi(window);
    // Runs last, once every named child exists.
    QMetaObject::connectSlotsByName(window);
}

// Can run again, for example after a translator change, and sets only texts.
void UI::retranslateUi(QMainWindow* window) {
    window->setWindowTitle(uiText("Herdcaller, unknown version"));

    groupBox->setTitle(uiText("Features (main => minions)"));
    leftClickSendsAssistMacroLabel->setText(uiText("Left click => assist-macro (F12)"));
    rightClickSendsAssistMacroLabel->setText(uiText("Right click => assist-macro (F12)"));
    // Explicitly empty, like emitFollowCheckBox below; the other check boxes keep the empty text
    // they were built with.
    emitAssistRCheckBox->setText(QString());
    rightClickSendsIWTLabel->setText(uiText("Right click => InteractWithTarget (F11)"));
    rightClickSendsConfirmMacroLabel->setText(uiText("Right click => confirm-macro (F10)"));
    leftRightClickSendsUpKeyLabel->setText(uiText("Left + Right click => 'UP' key"));
    clickWithModEmitsSingleClickLabel->setText(uiText("Click + any mod => single-click"));
    doubleClickEmitsSingleClickLabel->setText(uiText("Double-click => single-click"));
    doubleClickEmitsSetViewMacroLabel->setText(uiText("Send setview-macro (F9) before clicks"));
    followLabel1->setText(uiText("Key"));
    followLabel2->setText(uiText("=> follow-macro (F8)   "));
    emitFollowCheckBox->setText(QString());
    helpClickWithModButton->setText(uiText("?"));

    groupBox_2->setTitle(uiText("Broadcasting rules"));
    helpButton->setText(uiText("?"));
    blackRadioButton->setText(uiText("Black list (broadcast all but listed)"));
    whiteRadioButton->setText(uiText("White list (broadcast none but listed)"));

    statusBar->setText(uiText("TextLabel"));

    groupBox_3->setTitle(uiText("Program"));
    pauseKeyLabel->setText(uiText("Will be paused if you press"));
    // A starting key text: calling retranslateUi again puts "alt ~" back over whatever the field
    // held.
    pauseKeyLineEdit->setText(uiText("alt ~"));
    showPauseLabel->setText(uiText("Show text when paused"));
    tripleAssistLabel->setText(uiText("Send assist and IWT three times"));
    helpTripleAssistButton->setText(uiText("?"));
    windowedClicksLabel->setText(uiText("Broadcast mouse when windowed"));
    helpWindowedClicksButton->setText(uiText("?"));
    imitateAltTabLabel->setText(uiText("Imitate Alt-Tab"));
    helpImitateAltTabButton->setText(uiText("?"));
}

}  // namespace Ui
