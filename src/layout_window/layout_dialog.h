// The "Window layout" window: turning layouts on, the layout and the monitor,
// the options, the game windows in their slots (reorderable), the swap keys,
// and what went wrong, if anything. Opened from the main window's context
// menu or with Ctrl+L; it changes nothing of the main window's form.
#pragma once

#include <QDialog>
#include <array>

#include "layout/swap_keys.h"

class LayoutController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class LayoutDialog : public QDialog {
    Q_OBJECT

public:
    LayoutDialog(LayoutController& controller, QWidget* parent);

private slots:
    // Any control changed: the controller gets the whole set of choices.
    void choicesEdited();
    void swapKeyEdited();
    void moveSelectedUp();
    void moveSelectedDown();
    // The controller's arrangement changed: the list and the notice follow.
    void showArrangement();

private:
    void buildControls();
    void showChoices();
    void fillMonitors();
    void moveSelected(int step);

    LayoutController& controller;
    bool showing = false;  // filling the controls from the choices
    QCheckBox* enabledCheckBox = nullptr;
    QComboBox* layoutComboBox = nullptr;
    QComboBox* monitorComboBox = nullptr;
    QCheckBox* removeBordersCheckBox = nullptr;
    QCheckBox* arrangeNewWindowsCheckBox = nullptr;
    QCheckBox* pullBackCheckBox = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* savePositionsButton = nullptr;
    QListWidget* slotsList = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    QPushButton* closeGapsButton = nullptr;
    std::array<QLineEdit*, swapKeySlots> swapKeyLineEdits{};
    std::array<QLabel*, swapKeySlots> swapKeyLabels{};
    QLabel* noticeLabel = nullptr;
};
