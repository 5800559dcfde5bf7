#include "layout_window/layout_dialog.h"

#include "keys/key_parser.h"
#include "layout/arrangement.h"
#include "layout/monitors.h"
#include "layout_window/layout_controller.h"
#include "layout_window/layout_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Red while a swap key field holds an entry that does not parse, as the main
// window shows its own key fields.
void setTextColour(QWidget* widget, Qt::GlobalColor colour) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(colour, Qt::SolidPattern));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    widget->setPalette(palette);
}

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

LayoutDialog::LayoutDialog(LayoutController& layoutController, QWidget* parent)
    : QDialog(parent), controller(layoutController) {
    setObjectName(QStringLiteral("layoutDialog"));
    setWindowTitle(tr("Window layout"));
    // Wide enough for a slot's line: class, handle, size, place and state.
    setMinimumWidth(560);
    buildControls();
    showChoices();
    showArrangement();
    connect(&controller, &LayoutController::arrangementChanged, this, &LayoutDialog::showArrangement);
}

void LayoutDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    enabledCheckBox = named(new QCheckBox(tr("Arrange the game windows")), "enabledCheckBox");
    layout->addWidget(enabledCheckBox);

    auto* form = new QFormLayout;
    layoutComboBox = named(new QComboBox, "layoutComboBox");
    for (const QString& name : layoutKindNames()) layoutComboBox->addItem(name);
    form->addRow(tr("Layout:"), layoutComboBox);
    monitorComboBox = named(new QComboBox, "monitorComboBox");
    form->addRow(tr("Monitor:"), monitorComboBox);
    layout->addLayout(form);

    removeBordersCheckBox = named(new QCheckBox(tr("Remove window borders")), "removeBordersCheckBox");
    arrangeNewWindowsCheckBox =
        named(new QCheckBox(tr("Arrange game windows as they start")), "arrangeNewWindowsCheckBox");
    pullBackCheckBox = named(new QCheckBox(tr("Then also put back windows moved by hand")), "pullBackCheckBox");
    layout->addWidget(removeBordersCheckBox);
    layout->addWidget(arrangeNewWindowsCheckBox);
    layout->addWidget(pullBackCheckBox);

    auto* buttons = new QHBoxLayout;
    applyButton = named(new QPushButton(tr("Apply now")), "applyButton");
    savePositionsButton = named(new QPushButton(tr("Save current positions")), "savePositionsButton");
    buttons->addWidget(applyButton);
    buttons->addWidget(savePositionsButton);
    layout->addLayout(buttons);

    auto* windowsBox = named(new QGroupBox(tr("Game windows by slot (slot 1 is the main place)")), "slotsGroupBox");
    auto* windowsLayout = new QVBoxLayout(windowsBox);
    slotsList = named(new QListWidget, "slotsList");
    windowsLayout->addWidget(slotsList);
    auto* order = new QHBoxLayout;
    moveUpButton = named(new QPushButton(tr("Move up")), "moveUpButton");
    moveDownButton = named(new QPushButton(tr("Move down")), "moveDownButton");
    closeGapsButton = named(new QPushButton(tr("Close gaps")), "closeGapsButton");
    order->addWidget(moveUpButton);
    order->addWidget(moveDownButton);
    order->addWidget(closeGapsButton);
    windowsLayout->addLayout(order);
    layout->addWidget(windowsBox);

    auto* keysBox = named(new QGroupBox(tr("Swap keys: bring a slot's window into the main place")), "swapKeysGroupBox");
    // Two columns of five: slots 1 to 5, then 6 to 10.
    auto* keysGrid = new QGridLayout(keysBox);
    constexpr int rows = (swapKeySlots + 1) / 2;
    for (int slot = 1; slot <= swapKeySlots; ++slot) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("swapKey%1LineEdit").arg(slot));
        swapKeyLineEdits[static_cast<std::size_t>(slot - 1)] = edit;
        const int row = (slot - 1) % rows;
        const int column = (slot - 1) / rows * 2;
        swapKeyLabels[static_cast<std::size_t>(slot - 1)] = new QLabel(swapKeyLabelText(slot, 0));
        keysGrid->addWidget(swapKeyLabels[static_cast<std::size_t>(slot - 1)], row, column);
        keysGrid->addWidget(edit, row, column + 1);
        connect(edit, &QLineEdit::textChanged, this, &LayoutDialog::swapKeyEdited);
    }
    layout->addWidget(keysBox);

    noticeLabel = named(new QLabel, "noticeLabel");
    noticeLabel->setWordWrap(true);
    layout->addWidget(noticeLabel);

    for (QCheckBox* box : {enabledCheckBox, removeBordersCheckBox, arrangeNewWindowsCheckBox, pullBackCheckBox})
        connect(box, &QCheckBox::toggled, this, &LayoutDialog::choicesEdited);
    connect(layoutComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &LayoutDialog::choicesEdited);
    connect(monitorComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &LayoutDialog::choicesEdited);
    connect(applyButton, &QPushButton::clicked, &controller, &LayoutController::applyNow);
    connect(savePositionsButton, &QPushButton::clicked, &controller, [this] {
        controller.saveCurrentPositions();
        showChoices();
    });
    connect(moveUpButton, &QPushButton::clicked, this, &LayoutDialog::moveSelectedUp);
    connect(moveDownButton, &QPushButton::clicked, this, &LayoutDialog::moveSelectedDown);
    connect(closeGapsButton, &QPushButton::clicked, &controller, &LayoutController::closeGaps);
}

void LayoutDialog::fillMonitors() {
    monitorComboBox->clear();
    int number = 1;
    for (const platform::Monitor& monitor : orderedMonitors()) monitorComboBox->addItem(monitorText(number++, monitor));
}

void LayoutDialog::showChoices() {
    showing = true;
    const LayoutChoices& choices = controller.choices();
    enabledCheckBox->setChecked(choices.enabled);
    layoutComboBox->setCurrentIndex(static_cast<int>(choices.options.kind));
    fillMonitors();
    monitorComboBox->setCurrentIndex(std::clamp(choices.options.monitor - 1, 0, monitorComboBox->count() - 1));
    removeBordersCheckBox->setChecked(choices.options.removeFrames);
    arrangeNewWindowsCheckBox->setChecked(choices.options.arrangeNewWindows);
    pullBackCheckBox->setChecked(choices.options.pullBackMovedWindows);
    for (int slot = 0; slot < swapKeySlots; ++slot)
        swapKeyLineEdits[static_cast<std::size_t>(slot)]->setText(choices.swapKeyTexts.value(slot));
    showing = false;
    swapKeyEdited();  // colours
}

void LayoutDialog::choicesEdited() {
    if (showing) return;
    LayoutChoices choices = controller.choices();
    choices.enabled = enabledCheckBox->isChecked();
    choices.options.kind = static_cast<LayoutKind>(layoutComboBox->currentIndex());
    choices.options.monitor = monitorComboBox->currentIndex() + 1;
    choices.options.removeFrames = removeBordersCheckBox->isChecked();
    choices.options.arrangeNewWindows = arrangeNewWindowsCheckBox->isChecked();
    choices.options.pullBackMovedWindows = pullBackCheckBox->isChecked();
    controller.setChoices(choices);
}

void LayoutDialog::swapKeyEdited() {
    QStringList texts;
    for (QLineEdit* edit : swapKeyLineEdits) {
        texts << edit->text();
        // As in the main window's key fields: red while an entry does not parse.
        setTextColour(edit, parseKeyList(edit->text()).hasInvalidEntry ? Qt::red : Qt::black);
    }
    if (showing) return;
    LayoutChoices choices = controller.choices();
    choices.swapKeyTexts = texts;
    controller.setChoices(choices);
}

void LayoutDialog::showArrangement() {
    const int selected = slotsList->currentRow();
    slotsList->clear();
    const Arrangement& state = arrangement();
    for (std::size_t i = 0; i < state.windowSlots.windows.size(); ++i)
        slotsList->addItem(slotText(static_cast<int>(i) + 1, state.windowSlots.windows[i]));
    for (int slot = 1; slot <= swapKeySlots; ++slot)
        swapKeyLabels[static_cast<std::size_t>(slot - 1)]->setText(swapKeyLabelText(slot, windowInSlot(state.windowSlots, slot)));
    slotsList->setCurrentRow(std::min(selected, slotsList->count() - 1));
    noticeLabel->setText(QString::fromStdString(state.notice));
    const bool enabled = controller.choices().enabled;
    for (QWidget* widget : std::initializer_list<QWidget*>{applyButton, moveUpButton, moveDownButton, closeGapsButton})
        widget->setEnabled(enabled);
    savePositionsButton->setEnabled(enabled && !state.windowSlots.windows.empty());
}

void LayoutDialog::moveSelected(int step) {
    const int row = slotsList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= slotsList->count()) return;
    controller.exchangeSlots(row + 1, target + 1);
    slotsList->setCurrentRow(target);
}

void LayoutDialog::moveSelectedUp() { moveSelected(-1); }
void LayoutDialog::moveSelectedDown() { moveSelected(+1); }
