#include "ui/guide_pages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>

// Outside any namespace, as Q_INIT_RESOURCE requires: the pages live in a
// static library, whose resource object the linker would otherwise drop.
static void registerGuidePages() { Q_INIT_RESOURCE(guides); }

QUrl guidePageUrl(const QString& link) {
    registerGuidePages();
    const QString name = QUrl(link).fileName();
    // Only the shipped pages: the name is checked against the resource, so a
    // link can never make us write outside our own folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !QFile::exists(QStringLiteral(":/site/") + name))
        return QUrl(link);
    const QString folder = QDir::temp().filePath(QStringLiteral("herdcaller-guides"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile page(QStringLiteral(":/site/") + name);
    QSaveFile copy(path);
    if (!page.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) return QUrl(link);
    copy.write(page.readAll());
    if (!copy.commit()) return QUrl(link);
    QUrl local = QUrl::fromLocalFile(path);
    // A link to a section (the status label's notices) opens the copy there.
    if (QUrl(link).hasFragment()) local.setFragment(QUrl(link).fragment());
    return local;
}

void openGuidePage(const QString& link) { QDesktopServices::openUrl(guidePageUrl(link)); }
