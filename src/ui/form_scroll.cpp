/*
 * Re-hosts the form that setupUi built in a scroll area; it must run after setupUi, or
 * takeCentralWidget returns null and nothing changes.
 */
#include "ui/form_scroll.h"

#include <QFrame>
#include <QMainWindow>
#include <QScrollArea>

void putFormInScrollArea(QMainWindow& window) {
    QWidget* form = window.takeCentralWidget();
    if (!form) return;
    form->setMinimumSize(window.size());
    auto* scrollArea = new QScrollArea(&window);
    scrollArea->setObjectName(QStringLiteral("formScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(form);
    window.setCentralWidget(scrollArea);
}
