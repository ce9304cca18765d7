// The manager's own page for a web page that could not be loaded, in place of the browser's
// English one: what failed, the address, and a "重试" link that loads it again.
#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineView>

namespace hangar {

// The page's HTML for `address`.
QString LoadFailurePage(const QUrl& address);

// From now on `view` shows LoadFailurePage when a page fails to load. Stopped and cancelled
// loads (a captured click, a newer navigation) are no failures.
void ShowLoadFailuresOurWay(QWebEngineView* view);

}  // namespace hangar
