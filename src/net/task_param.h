// The parameters of one download task, in the order and with the defaults of the download
// component's record, less its FTP and upload fields and its data handler, which no download
// here uses. The manager overwrites some of them at every start; the others keep these defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "net/download_failure.h"

namespace hangar {

struct TaskParam;

// Notification types of the download component.
enum DownloadNotice : int {
  kNoticeSizeKnown = 3,  // value: the total size in bytes
  kNoticeTaskEnded = 4,  // detail: a TaskResult; value: the final count; second value: HTTP status
  kNoticeRetrying = 5,   // detail: the connection; value: its attempt; second value: DoneLength
};

enum class TaskResult : int { kComplete = 0, kFailed = 1, kStopped = 2 };

// What a notification says about its task beyond the four numbers.
struct TaskStatus {
  const TaskParam& param;
  // Why the task failed or a connection retries; kNone otherwise.
  DownloadFailure failure{};
};

// Called on the component's own thread; the answer is 0 for every notification.
using DownloadNotificationHandler =
    std::function<int(int type, std::int64_t detail, std::int64_t value, std::int64_t second_value,
                      const TaskStatus& task)>;

inline constexpr std::uint32_t kTaskKindDownload = 4096;

// Texts are ANSI.
struct TaskParam {
  std::uint32_t flags = 1;                           // 1: kind and option flags
  std::string address;                               // 2: the HTTP address to fetch
  std::string save_path;                             // 3: the file to create
  int connections = 1;                               // 6: parallel connections
  std::int64_t speed_limit = 0;                      // 7: bytes per second for the task; 0: none
  int connect_timeout_ms = 20000;                    // 8
  int send_timeout_ms = 20000;                       // 9: sending one request
  int receive_timeout_ms = 20000;                    // 10: a connection with no byte for this long
                                                     //     has stalled
  int stop_wait_ms = 1000;                           // 11: how long stopping waits
  int receive_block = 20480;                         // 12: bytes asked for by one receive
  DownloadNotificationHandler notification_handler;  // 15
  std::string user_agent = "hangar/1.6";             // 17
  std::string referer;                               // 18
  std::string proxy;                                 // 19: "" for none
  int max_redirects = 10;                            // 20
  // Beyond the record: how a failed connection tries again.
  int retry_wait_ms = 5000;  // the wait before each new try
  int retries = 999;         // further tries of one connection after a failure
  // Beyond the record: a connection that receives fewer than low_speed_limit bytes a second
  // for low_speed_seconds has stalled too, however steadily a trickle keeps it alive. A
  // connection's share of speed_limit must stay above it.
  int low_speed_limit = 1024;
  int low_speed_seconds = 30;
  // Beyond the record: the largest file the task takes. A larger announced size, or a body
  // without a length that runs past it, fails the task.
  std::int64_t max_size = std::int64_t{4} << 30;
  // Beyond the record: a PEM file of the authorities an https host's certificate must come
  // from, as the file system names it; empty for the system's own.
  std::filesystem::path ca_file;
};

// The fields that every start of a download in the product sets, whoever starts it: kind 4096,
// 5 connections, connect and send timeouts of 5000 ms, a receive timeout of 10000 ms, a stop wait
// of 1000 ms and a receive block of 1024 bytes. Address, save path and handler are the caller's.
void SetProductStartFields(TaskParam& param);

}  // namespace hangar
