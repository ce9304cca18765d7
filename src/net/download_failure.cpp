/*
 * Sorts download failures into kinds, decides which are worth a retry and words them for the
 * player. HttpFailure and TransferFailure build the value from a status or a libcurl code;
 * DownloadRun then asks Permanent whether to end the task or schedule another try.
 * DownloadFailureText turns the same value into text, reading only the extra field that belongs to
 * its kind.
 */
#include "net/download_failure.h"

#include <curl/curl.h>

namespace hangar {

namespace {

using Kind = DownloadFailure::Kind;

// Why, without the retries.
std::string ReasonText(const DownloadFailure& failure) {
  // Without a default label, compilers can warn when a new kind has no text; the return after the
  // switch covers values outside the enumeration.
  switch (failure.kind) {
    case Kind::kNone:
      return "";
    case Kind::kCannotStart:
      return "网络错误（无法初始化）";
    case Kind::kCannotSetUpConnection:
      return "网络错误（无法建立连接）";
    case Kind::kCannotCreateFile:
      return "无法创建文件";
    case Kind::kCannotWriteFile:
      return "无法写入文件";
    case Kind::kHttpStatus:
      return "HTTP " + std::to_string(failure.http_status);
    case Kind::kBadAddress:
      return "下载地址无效";
    case Kind::kTooManyRedirects:
      return "重定向次数过多";
    case Kind::kHostNotFound:
      return "找不到服务器";
    case Kind::kCannotConnect:
      return "无法连接服务器";
    case Kind::kConnectTimeout:
      return "连接超时";
    case Kind::kTooSlow:
      return "下载速度过低";
    case Kind::kConnectionBroken:
      return "连接中断";
    case Kind::kSecureConnectionFailed:
      return "安全连接失败";
    case Kind::kUntrustedCertificate:
      return "服务器证书不可信";
    case Kind::kNetworkError:
      // The one text that is partly libcurl's own, since this kind covers every code without a
      // kind of its own.
      return "网络错误（" +
             std::string(curl_easy_strerror(static_cast<CURLcode>(failure.curl_code))) + "）";
    case Kind::kReceiveTimeout:
      return "接收超时";
    case Kind::kEndedEarly:
      return "服务器提前结束了传输";
    case Kind::kWrongRange:
      return "服务器返回的数据范围不符";
    case Kind::kFileChanged:
      return "服务器上的文件已改变";
    case Kind::kTooLarge:
      return "文件超过大小上限：" + std::to_string(failure.max_size) + " 字节";
  }
  return "";
}

}  // namespace

bool DownloadFailure::Permanent() const {
  switch (kind) {
    case Kind::kHttpStatus:
      // Answers that name the resource or the request as wrong come again on every try; busy or
      // broken servers (5xx, 408, 429) may recover.
      return http_status == 400 || http_status == 401 || http_status == 403 || http_status == 404 ||
             http_status == 405 || http_status == 410 || http_status == 416;
    case Kind::kBadAddress:
    case Kind::kTooManyRedirects:
    // The same certificate comes again on every try.
    case Kind::kUntrustedCertificate:
    // The server answers the same way again.
    case Kind::kWrongRange:
      return true;
    // Broken connections and timeouts land here and are retried, as is a status such as 503. So
    // would kTooLarge, kFileChanged and kCannotWriteFile, but DownloadRun keeps those as fatal and
    // ends the task before asking.
    default:
      return false;
  }
}

DownloadFailure HttpFailure(int status) {
  return {.kind = Kind::kHttpStatus, .http_status = status};
}

// Several codes share a kind where the player would be told the same thing. Only the timeout case
// looks at `answered`.
DownloadFailure TransferFailure(int curl_code, bool answered) {
  switch (curl_code) {
    // PrepareRequest limits transfers and redirects to http and https, so another scheme ends up
    // here and is not retried.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return {.kind = Kind::kBadAddress};
    case CURLE_TOO_MANY_REDIRECTS:
      return {.kind = Kind::kTooManyRedirects};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {.kind = Kind::kHostNotFound};
    case CURLE_COULDNT_CONNECT:
      return {.kind = Kind::kCannotConnect};
    case CURLE_OPERATION_TIMEDOUT:
      // No overall timeout is set: once the answer has come, only the low-speed limit ends a
      // transfer this way.
      return {.kind = answered ? Kind::kTooSlow : Kind::kConnectTimeout};
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return {.kind = Kind::kConnectionBroken};
    case CURLE_SSL_CONNECT_ERROR:
      return {.kind = Kind::kSecureConnectionFailed};
    case CURLE_PEER_FAILED_VERIFICATION:
      return {.kind = Kind::kUntrustedCertificate};
    default:
      // The code is kept only here, because the text needs it to look up libcurl's message.
      return {.kind = Kind::kNetworkError, .curl_code = curl_code};
  }
}

// A 503 on the last allowed try reads "重试次数已用完：HTTP 503"; a 404 ends the task at once and reads
// "HTTP 404". Kind kNone without the flag gives an empty string.
std::string DownloadFailureText(const DownloadFailure& failure) {
  return (failure.retries_used_up ? "重试次数已用完：" : "") + ReasonText(failure);
}

}  // namespace hangar
