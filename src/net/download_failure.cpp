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

DownloadFailure TransferFailure(int curl_code) {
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
      return {"连接超时", false};
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return {"连接中断", false};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return {"安全连接失败", false};
    default:
      return {
          "网络错误（" + std::string(curl_easy_strerror(static_cast<CURLcode>(curl_code))) + "）",
          false};
  }
}

}  // namespace hangar
