// One download task from start to end: the connections, the split of the file among them, the
// retries, and the counters the Download object reads. Execute() runs on the component's thread;
// the rest is safe to call from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/download_connection.h"
#include "net/target_file.h"
#include "net/task_param.h"

namespace hangar {

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
// A libcurl multi handle, and with it the connections it keeps open between transfers.
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

class DownloadRun : private ConnectionSink {
 public:
  // Runs on `multi`, and on the connections that an earlier task left open in it; on a multi
  // handle of its own when it is null.
  DownloadRun(TaskParam param, MultiHandle multi);
  ~DownloadRun() override;
  DownloadRun(const DownloadRun&) = delete;
  DownloadRun& operator=(const DownloadRun&) = delete;

  // The whole task, on the calling thread; returns when it has ended.
  void Execute();
  void RequestStop();
  // True when the task ended within `wait`.
  bool WaitUntilFinished(std::chrono::milliseconds wait);
  bool Finished() const { return finished_.load(); }
  bool StopRequested() const { return stop_.load(); }

  // The multi handle, with the connections the task left open for the next, once Execute() has
  // returned; null before.
  MultiHandle TakeMulti();

  const TaskParam& param() const { return param_; }
  std::int64_t DoneLength() const { return done_.load(); }
  std::int64_t TakeReceived() { return received_.exchange(0); }

 private:
  using Clock = DownloadConnection::Clock;
  using Connection = DownloadConnection;

  bool OnResponse(Connection& connection) override;
  bool OnBody(Connection& connection, std::string_view data) override;
  bool AcceptPartialContent(Connection& connection);
  void SizeKnown(std::int64_t size);
  void SplitAmongConnections();

  void RunLoop();
  void HandleFinishedTransfers();
  void TransferEnded(Connection& connection, int curl_code);
  void PartDone(Connection& connection);
  bool StealHalfOfLargestPart(Connection& thief);
  void ScheduleRetry(Connection& connection, const DownloadFailure& failure);
  void CheckStalls();
  void StartDueRetries();
  void Start(Connection& connection);
  void Detach(Connection& connection);
  bool Flush(Connection& connection);
  void PublishDone();
  int PollTimeoutMs() const;

  void Finish(TaskResult result, DownloadFailure failure = {});
  void Notify(int type, std::int64_t detail, std::int64_t value, std::int64_t second_value,
              const DownloadFailure& failure = {});

  TaskParam param_;
  TargetFile file_;
  std::vector<std::unique_ptr<Connection>> connections_;

  std::mutex multi_mutex_;  // guards multi_ against RequestStop and TakeMulti on other threads
  MultiHandle multi_;
  bool executed_ = false;  // Execute() no longer uses multi_

  // Learnt from the first answer.
  bool probed_ = false;
  bool ranged_ = false;
  std::int64_t size_ = kUnknownSize;
  bool size_reported_ = false;
  std::string url_;  // where the parts are fetched: the address after its redirects
  int http_status_ = 0;

  std::int64_t written_total_ = 0;
  DownloadFailure fatal_;  // a failure that ends the task, however often it is tried

  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> received_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::mutex finished_mutex_;
  std::condition_variable finished_changed_;
};

}  // namespace hangar
