// The two guide pages the status label links to ship inside the program: a
// link opens the local copy, so it never leads to an address the project does
// not control. The links keep the site's address (productSiteAddress) for when
// a real site exists; only their file names are looked at.
#pragma once

#include <QString>
#include <QUrl>

// The local copy of the page a status-label link names (written next to the
// other temporary files the first time), or the link itself for anything that
// is not one of the shipped pages.
QUrl guidePageUrl(const QString& link);
// Opens guidePageUrl(link) in the player's browser.
void openGuidePage(const QString& link);
