#include "ui/key_list_margins.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace {

// setViewportMargins is protected: reached through a class of our own, the
// lawful way to name a protected member of a base from outside.
struct ViewportMargins : QPlainTextEdit {
    static void set(QPlainTextEdit& editor, const QMargins& margins) {
        void (QAbstractScrollArea::*setMargins)(const QMargins&) = &ViewportMargins::setViewportMargins;
        (editor.*setMargins)(margins);
    }
};

constexpr int clearance = 2;

}  // namespace

void keepTextClearOf(QPlainTextEdit& editor, const QWidget& button) {
    const QRect editorPlace = editor.geometry();
    const QRect buttonPlace = button.geometry();
    if (!editorPlace.intersects(buttonPlace)) return;
    // From the button's left edge to the inner side of the editor's frame.
    const int right = editorPlace.right() - editor.frameWidth() - buttonPlace.left() + 1 + clearance;
    if (right > 0) ViewportMargins::set(editor, QMargins(0, 0, right, 0));
}
