// The widget tree of the main window, written in the shape Qt Designer's uic
// gives a form: one pointer per widget and layout, setupUi to build the tree on
// a window and retranslateUi to set its texts. The form holds no behaviour and
// owns nothing; Qt parents own the widgets.
//
// The creation order in setupUi is deliberate: no tab order is set, so it is
// what the keyboard focus follows.
#pragma once

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace Ui {

class UI {
public:
    QWidget* nnb = nullptr;

    QGroupBox* groupBox = nullptr;
    QWidget* formLayoutWidget = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* leftClickSendsAssistMacroLabel = nullptr;
    QCheckBox* emitAssistCheckBox = nullptr;
    QLabel* rightClickSendsAssistMacroLabel = nullptr;
    QCheckBox* emitAssistRCheckBox = nullptr;
    QLabel* rightClickSendsIWTLabel = nullptr;
    QCheckBox* emitIWTCheckBox = nullptr;
    QLabel* rightClickSendsConfirmMacroLabel = nullptr;
    QCheckBox* emitConfirmCheckBox = nullptr;
    QLabel* leftRightClickSendsUpKeyLabel = nullptr;
    QCheckBox* emitUpKeyCheckBox = nullptr;
    QLabel* clickWithModEmitsSingleClickLabel = nullptr;
    QLabel* doubleClickEmitsSingleClickLabel = nullptr;
    QCheckBox* emitSingleClickCheckBox = nullptr;
    QLabel* doubleClickEmitsSetViewMacroLabel = nullptr;
    QCheckBox* emitSetViewCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* followLabel1 = nullptr;
    QLineEdit* forwardKeyLineEdit = nullptr;
    QLabel* followLabel2 = nullptr;
    QCheckBox* emitFollowCheckBox = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QCheckBox* emitClickWithModCheckBox = nullptr;
    QPushButton* helpClickWithModButton = nullptr;

    QGroupBox* groupBox_2 = nullptr;
    QPlainTextEdit* excludedKeys = nullptr;
    QPushButton* helpButton = nullptr;
    QPlainTextEdit* includedKeys = nullptr;
    QRadioButton* blackRadioButton = nullptr;
    QRadioButton* whiteRadioButton = nullptr;

    QLabel* statusBar = nullptr;

    QGroupBox* groupBox_3 = nullptr;
    QWidget* formLayoutWidget_3 = nullptr;
    QFormLayout* formLayout_3 = nullptr;
    QLabel* pauseKeyLabel = nullptr;
    QLineEdit* pauseKeyLineEdit = nullptr;
    QLabel* showPauseLabel = nullptr;
    QCheckBox* showPauseCheckBox = nullptr;
    QLabel* tripleAssistLabel = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QCheckBox* tripleAssistCheckBox = nullptr;
    QPushButton* helpTripleAssistButton = nullptr;
    QLabel* windowedClicksLabel = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QCheckBox* windowedClicksCheckBox = nullptr;
    QPushButton* helpWindowedClicksButton = nullptr;
    QLabel* imitateAltTabLabel = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QCheckBox* imitateAltTabCheckBox = nullptr;
    QPushButton* helpImitateAltTabButton = nullptr;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);
};

}  // namespace Ui
