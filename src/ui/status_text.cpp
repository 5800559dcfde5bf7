#include "ui/status_text.h"

QString statusLabelText(std::size_t gameWindowCount) {
    const QString site = QLatin1String(productSiteAddress);
    return QStringLiteral("<a href='%1troubleshooting.html'>Troubleshooting Guide</a>, "
                          "<A href='%1gaming.html'>Gaming Guide</A>. <BR>"
                          "<font color=black>WoW instances found: %2.</font>")
        .arg(site, QString::number(gameWindowCount));
}
