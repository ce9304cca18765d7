#include "net/download_failure.h"

#include <curl/curl.h>

namespace hangar {

DownloadFailure HttpFailure(int status) {
  // Answers that name the resource or the request as wrong come again on every try; busy or
  // broken servers (5xx, 408, 429) may recover.
  const bool permanent = status == 400 || status == 401 || status == 403 || status == 404 ||
                         status == 405 || status == 410 || status == 416;
  return {"HTTP " + std::to_string(status), permanent};
}

DownloadFailure TransferFailure(int curl_code, bool answered) {
  switch (curl_code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return {"下载地址无效", true};
    case CURLE_TOO_MANY_REDIRECTS:
      return {"重定向次数过多", true};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {"找不到服务器", false};
    case CURLE_COULDNT_CONNECT:
      return {"无法连接服务器", false};
    case CURLE_OPERATION_TIMEDOUT:
      // No overall timeout is set: once the answer has come, only the low-speed limit ends a
      // transfer this way.
      return {answered ? "下载速度过低" : "连接超时", false};
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return {"连接中断", false};
    case CURLE_SSL_CONNECT_ERROR:
      return {"安全连接失败", false};
    case CURLE_PEER_FAILED_VERIFICATION:
      // The same certificate comes again on every try.
      return {"服务器证书不可信", true};
    default:
      return {
          "网络错误（" + std::string(curl_easy_strerror(static_cast<CURLcode>(curl_code))) + "）",
          false};
  }
}

DownloadFailure WrongRangeFailure() { return {"服务器返回的数据范围不符", true}; }

std::string SizeLimitReason(std::int64_t max_size) {
  return "文件超过大小上限：" + std::to_string(max_size) + " 字节";
}

}  // namespace hangar
