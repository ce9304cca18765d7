#include "manager/load_failure_page.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace hangar {

QString LoadFailurePage(const QUrl& address) {
  const QString shown = address.toDisplayString().toHtmlEscaped();
  const QString link = address.toString(QUrl::FullyEncoded).toHtmlEscaped();
  return QStringLiteral(
             "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
             "<title>页面打不开</title><style>"
             "body{margin:0;font:14px/1.7 \"WenQuanYi Micro Hei\",\"Microsoft YaHei\",sans-serif;"
             "color:#23303d;background:#f3f5f8}"
             "div{margin:72px auto;max-width:560px;padding:24px 28px;background:#fff;"
             "border:1px solid #d5dde6;border-radius:6px}"
             "h1{margin:0 0 8px;font-size:20px}p{margin:6px 0;word-break:break-all}"
             "a{display:inline-block;margin-top:14px;padding:6px 22px;color:#fff;"
             "background:#2f6fb0;border-radius:4px;text-decoration:none}"
             "</style></head><body><div><h1>页面打不开</h1>"
             "<p>无法连接到网站，请检查网络连接，或稍后再试。</p>"
             "<p>地址：%1</p><a href=\"%2\">重试</a></div></body></html>")
      .arg(shown, link);
}

namespace {

// The network's error for a load that was cancelled: by a captured click, by a newer navigation.
constexpr int kAborted = -3;

// The site could not be reached at all; a site that answers with an error shows its own page.
bool SiteUnreachable(const QWebEngineLoadingInfo& info) {
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return false;
  switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::InternalErrorDomain:  // time-outs among them
      return info.errorCode() != kAborted;
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ShowLoadFailuresOurWay(QWebEngineView* view) {
  view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                   [view](const QWebEngineLoadingInfo& info) {
                     if (!SiteUnreachable(info)) return;
                     // The page is shown under the failed address, so that "重试" and a reload
                     // go there again.
                     view->setHtml(LoadFailurePage(info.url()), info.url());
                   });
}

}  // namespace hangar
