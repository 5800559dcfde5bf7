#include "ui/status_notices.h"

#include "ui/status_text.h"

namespace {

QString troubleshootingLink(const char* section) {
    return QStringLiteral(" (<a href='%1troubleshooting.html#%2'>why</a>)")
        .arg(QLatin1String(productSiteAddress), QLatin1String(section));
}

QString warningLine(const QString& text) { return QStringLiteral("<BR><font color=red>%1</font>").arg(text); }

}  // namespace

QString statusNoticeLines(const StatusNotices& notices) {
    QString lines;
    if (notices.gameWindowsOutOfReach > 0) {
        const QString windows = notices.gameWindowsOutOfReach == 1
                                    ? QStringLiteral("1 game window cannot")
                                    : QStringLiteral("%1 game windows cannot").arg(notices.gameWindowsOutOfReach);
        lines += warningLine(windows + QStringLiteral(" receive: start Herdcaller as administrator too") +
                             troubleshootingLink("administrator") + QStringLiteral("."));
    }
    if (notices.hookReinstalls > 0)
        lines += warningLine(QStringLiteral("Input hooks lost and put back: %1").arg(notices.hookReinstalls) +
                             troubleshootingLink("lost-hooks") + QStringLiteral("."));
    if (notices.failedPosts > 0)
        lines += warningLine(QStringLiteral("Posts that failed: %1.").arg(notices.failedPosts));
    return lines;
}
