/*
 * Pins the Chinese text that DownloadFailureText() gives for each listed failure and checks that
 * no two texts are the same. A failure left at its defaults gives an empty text.
 */
#include "net/download_failure.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hangar {
namespace {

using Kind = DownloadFailure::Kind;

// What the player reads for each failure, pinned once: the other tests compare failures.
TEST(DownloadFailureTextTest, SaysEachFailureInItsOwnWords) {
  // Designated initializers leave the other fields at their defaults, so a case names only what
  // shapes its text: the curl code adds curl's own wording, max_size adds the limit in bytes, and
  // retries_used_up puts "重试次数已用完：" before the usual reason.
  const struct {
    DownloadFailure failure;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{.kind = Kind::kCannotStart}, "网络错误（无法初始化）"},
      {{.kind = Kind::kCannotSetUpConnection}, "网络错误（无法建立连接）"},
      {{.kind = Kind::kCannotCreateFile}, "无法创建文件"},
      {{.kind = Kind::kCannotWriteFile}, "无法写入文件"},
      {HttpFailure(404), "HTTP 404"},
      {{.kind = Kind::kBadAddress}, "下载地址无效"},
      {{.kind = Kind::kTooManyRedirects}, "重定向次数过多"},
      {{.kind = Kind::kHostNotFound}, "找不到服务器"},
      {{.kind = Kind::kCannotConnect}, "无法连接服务器"},
      {{.kind = Kind::kConnectTimeout}, "连接超时"},
      {{.kind = Kind::kTooSlow}, "下载速度过低"},
      {{.kind = Kind::kConnectionBroken}, "连接中断"},
      {{.kind = Kind::kSecureConnectionFailed}, "安全连接失败"},
      {{.kind = Kind::kUntrustedCertificate}, "服务器证书不可信"},
      {{.kind = Kind::kNetworkError, .curl_code = CURLE_OUT_OF_MEMORY},
       "网络错误（Out of memory）"},
      {{.kind = Kind::kReceiveTimeout}, "接收超时"},
      {{.kind = Kind::kEndedEarly}, "服务器提前结束了传输"},
      {{.kind = Kind::kWrongRange}, "服务器返回的数据范围不符"},
      {{.kind = Kind::kFileChanged}, "服务器上的文件已改变"},
      {{.kind = Kind::kTooLarge, .max_size = 1000000}, "文件超过大小上限：1000000 字节"},
      {{.kind = Kind::kHostNotFound, .retries_used_up = true}, "重试次数已用完：找不到服务器"},
  };
  // Holds the texts met so far; insert() reports false for one that is already there, so two
  // failures that read alike fail the test.
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(DownloadFailureText(c.failure), c.text);
    EXPECT_TRUE(seen.insert(c.text).second) << c.text;
  }
}

}  // namespace
}  // namespace hangar
