// The status label's links lead to the guide pages shipped inside the
// program, and those are the pages of docs/site byte for byte.
#include "ui/guide_pages.h"
#include "ui/status_notices.h"
#include "ui/status_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class GuidePagesTest : public QObject {
    Q_OBJECT

private slots:
    void everyStatusLinkOpensAShippedPage() {
        const QString label = statusLabelText(3);
        QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral("href='([^']+)'")).globalMatch(label);
        int count = 0;
        while (links.hasNext()) {
            const QString link = links.next().captured(1);
            QVERIFY2(link.startsWith(QLatin1String(productSiteAddress)), qPrintable(link));
            const QUrl page = guidePageUrl(link);
            QVERIFY2(page.isLocalFile(), qPrintable(page.toString()));
            QFile local(page.toLocalFile());
            QVERIFY2(local.open(QIODevice::ReadOnly), qPrintable(page.toLocalFile()));
            QFile source(QStringLiteral(HERDCALLER_SITE_DIR "/") + QUrl(link).fileName());
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
            QCOMPARE(local.readAll(), source.readAll());
            ++count;
        }
        QCOMPARE(count, 2);
    }

    // The notices under the status link to sections of the troubleshooting
    // page: each opens the shipped copy at a section the page has.
    void everyNoticeLinkOpensItsSectionOfAShippedPage() {
        const QString lines = statusNoticeLines({.gameWindowsOutOfReach = 2, .failedPosts = 3, .hookReinstalls = 1});
        QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral("href='([^']+)'")).globalMatch(lines);
        QStringList sections;
        while (links.hasNext()) {
            const QUrl link(links.next().captured(1));
            const QUrl page = guidePageUrl(link.toString());
            QVERIFY2(page.isLocalFile(), qPrintable(page.toString()));
            QCOMPARE(page.fragment(), link.fragment());
            QFile local(page.toLocalFile());
            QVERIFY2(local.open(QIODevice::ReadOnly), qPrintable(page.toLocalFile()));
            const QByteArray anchor = "id=\"" + link.fragment().toUtf8() + "\"";
            QVERIFY2(local.readAll().contains(anchor), anchor.constData());
            sections << link.fragment();
        }
        QCOMPARE(sections, (QStringList{QStringLiteral("administrator"), QStringLiteral("lost-hooks")}));
    }

    void anyOtherLinkIsLeftAsItIs() {
        for (const QString& link : {QStringLiteral("https://example.org/other.html"),
                                   QStringLiteral("https://herdcaller.github.io/../../etc/passwd"),
                                   QStringLiteral("https://herdcaller.github.io/")})
            QCOMPARE(guidePageUrl(link), QUrl(link));
    }
};

QTEST_GUILESS_MAIN(GuidePagesTest)
#include "guide_pages_test.moc"
