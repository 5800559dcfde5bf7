#include "layout_window/layout_texts.h"

#include "layout/arrangement.h"
#include "team/team_run.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("LayoutDialog", text); }

QString placementText(platform::WindowId window) {
    const WindowPlacement* placement = placementOf(window);
    if (!placement) return tr("not arranged yet");
    switch (placement->state) {
    case PlacementState::moving: return tr("moving");
    case PlacementState::placed: return tr("in place");
    case PlacementState::refused: return tr("does not move (the game keeps its own size or place)");
    case PlacementState::movedByHand: return tr("moved by hand, left there");
    case PlacementState::minimized: return tr("minimised, left so");
    case PlacementState::noPlace: return tr("no saved position for this slot");
    }
    return {};
}

QString className(platform::WindowId window) {
    char name[platform::classNameBufferSize];
    platform::windowClassName(window, name, sizeof name);
    return QString::fromLatin1(name);
}

// "2 Tank" for a member's window; empty for any other.
QString memberText(platform::WindowId window) {
    const TeamRun& run = teamRun();
    const Team* team = currentTeam(run.teams);
    const Member* member = team ? memberByNumber(*team, memberOfWindow(run.windows, window)) : nullptr;
    return member ? QStringLiteral("%1 %2").arg(member->number).arg(QString::fromStdString(member->name)) : QString();
}

}  // namespace

QStringList layoutKindNames() {
    return {tr("Main large, others along the bottom"), tr("Main large, others along the right"), tr("Even grid"),
            tr("My own positions (saved)")};
}

QString monitorText(int number, const platform::Monitor& monitor) {
    const platform::Rect& r = monitor.rect;
    QString text = QStringLiteral("%1: %2 x %3 at (%4, %5), %6 %")
                       .arg(number)
                       .arg(r.right - r.left)
                       .arg(r.bottom - r.top)
                       .arg(r.left)
                       .arg(r.top)
                       .arg(monitor.dpi * 100 / 96);
    if (monitor.primary) text += tr(", primary");
    return text;
}

QString slotText(int slot, platform::WindowId window) {
    if (window == 0) return QStringLiteral("%1: %2").arg(slot).arg(tr("free"));
    platform::Rect r;
    platform::windowRect(window, r);
    const QString member = memberText(window);
    const QString who = member.isEmpty() ? QStringLiteral("%1 0x%2").arg(className(window)).arg(window, 0, 16) : member;
    // The name last: a '%' in a member's name is no place holder.
    return QStringLiteral("%1: %7, %2 x %3 at (%4, %5): %6")
        .arg(slot)
        .arg(r.right - r.left)
        .arg(r.bottom - r.top)
        .arg(r.left)
        .arg(r.top)
        .arg(placementText(window))
        .arg(who);
}

QString swapKeyLabelText(int slot, platform::WindowId window) {
    const QString member = window != 0 ? memberText(window) : QString();
    return member.isEmpty() ? tr("Slot %1:").arg(slot) : tr("Slot %1 (%2):").arg(slot).arg(member);
}
