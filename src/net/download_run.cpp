#include "net/download_run.h"

#include <algorithm>
#include <utility>

#include "net/curl_global.h"

namespace hangar {

namespace {

// Parts smaller than this are not worth a connection of their own.
constexpr std::int64_t kSmallestPart = std::int64_t{256} << 10;
// A connection that is done takes over half of the largest remaining part, when that half is
// at least this big; below it the new request costs more than it saves.
constexpr std::int64_t kSmallestSteal = std::int64_t{64} << 10;
// Received bytes are written to the file in blocks of about this size.
constexpr std::size_t kFlushBytes = std::size_t{256} << 10;
// The loop looks at stalls, retries and a stop request at least this often.
constexpr int kLoopStepMs = 20;

bool IsSuccess(int status) { return status >= 200 && status < 300; }

using Kind = DownloadFailure::Kind;

}  // namespace

DownloadRun::DownloadRun(TaskParam param, MultiHandle multi)
    : param_(std::move(param)),
      file_(param_.save_path),
      multi_(std::move(multi)),
      url_(param_.address) {}

DownloadRun::~DownloadRun() = default;

void DownloadRun::Execute() {
  InitCurlOnce();
  {
    const std::lock_guard lock(multi_mutex_);
    if (!multi_) multi_.reset(curl_multi_init());
  }
  const int count = std::max(1, param_.connections);
  ConnectionSink& sink = *this;
  for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<Connection>(i, sink));
  if (!multi_) {
    Finish(TaskResult::kFailed, {.kind = Kind::kCannotStart});
  } else if (!file_.Create()) {
    Finish(TaskResult::kFailed, {.kind = Kind::kCannotCreateFile});
  } else {
    Start(*connections_.front());
    RunLoop();
  }
  for (const auto& connection : connections_) {
    if (connection->state == Connection::State::kActive) {
      curl_multi_remove_handle(multi_.get(), connection->handle());
    }
  }
  connections_.clear();
  const std::lock_guard lock(multi_mutex_);
  executed_ = true;
}

void DownloadRun::RequestStop() {
  stop_ = true;
  const std::lock_guard lock(multi_mutex_);
  if (multi_) curl_multi_wakeup(multi_.get());
}

MultiHandle DownloadRun::TakeMulti() {
  const std::lock_guard lock(multi_mutex_);
  return executed_ ? std::move(multi_) : nullptr;
}

bool DownloadRun::WaitUntilFinished(std::chrono::milliseconds wait) {
  std::unique_lock lock(finished_mutex_);
  return finished_changed_.wait_for(lock, wait, [this] { return finished_.load(); });
}

void DownloadRun::RunLoop() {
  while (!Finished()) {
    if (stop_) {
      Finish(TaskResult::kStopped);
      return;
    }
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    HandleFinishedTransfers();
    if (Finished()) return;
    CheckStalls();
    StartDueRetries();
    if (Finished()) return;
    curl_multi_poll(multi_.get(), nullptr, 0, PollTimeoutMs(), nullptr);
  }
}

int DownloadRun::PollTimeoutMs() const {
  auto timeout = std::chrono::milliseconds(kLoopStepMs);
  const auto now = Clock::now();
  for (const auto& connection : connections_) {
    if (connection->state != Connection::State::kWaiting) continue;
    const auto until =
        std::chrono::duration_cast<std::chrono::milliseconds>(connection->retry_at - now);
    timeout = std::clamp(until, std::chrono::milliseconds(0), timeout);
  }
  return static_cast<int>(timeout.count());
}

void DownloadRun::HandleFinishedTransfers() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Connection* connection = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
    const int code = message->data.result;
    Detach(*connection);
    TransferEnded(*connection, code);
    if (Finished()) return;
  }
}

void DownloadRun::Detach(Connection& connection) {
  curl_multi_remove_handle(multi_.get(), connection.handle());
  connection.state = Connection::State::kIdle;
}

// ---- Answers and data, called by libcurl inside curl_multi_perform ----

bool DownloadRun::OnResponse(Connection& connection) {
  const HttpResponseHead& head = connection.head();
  const int status = head.status();
  http_status_ = status;
  if (!IsSuccess(status)) {
    connection.abort = HttpFailure(status);
    return false;
  }
  if (status == 206) return AcceptPartialContent(connection);
  if (status != 200) {
    connection.abort = HttpFailure(status);
    return false;
  }
  // The whole file from its first byte: ranges are not served, so the bytes before this
  // connection's place are dropped.
  connection.skip = connection.received();
  if (!probed_) {
    probed_ = true;
    ranged_ = false;
    if (head.content_length() != kUnknownSize) SizeKnown(head.content_length());
  }
  return fatal_.kind == Kind::kNone;
}

bool DownloadRun::AcceptPartialContent(Connection& connection) {
  const std::optional<ContentRange>& range = connection.head().content_range();
  if (!range || range->first != connection.received()) {
    connection.abort = {.kind = Kind::kWrongRange};
    return false;
  }
  connection.answer_end = range->last + 1;
  if (size_ != kUnknownSize && range->total != kUnknownSize && range->total != size_) {
    fatal_ = {.kind = Kind::kFileChanged};
    return false;
  }
  if (!probed_) {
    probed_ = true;
    ranged_ = range->total != kUnknownSize;
    char* effective = nullptr;
    curl_easy_getinfo(connection.handle(), CURLINFO_EFFECTIVE_URL, &effective);
    if (effective != nullptr) url_ = effective;
    if (ranged_) {
      SizeKnown(range->total);
      if (fatal_.kind == Kind::kNone) SplitAmongConnections();
    }
  }
  return fatal_.kind == Kind::kNone;
}

void DownloadRun::SizeKnown(std::int64_t size) {
  size_ = size;
  if (size > param_.max_size) {
    fatal_ = {.kind = Kind::kTooLarge, .max_size = param_.max_size};
    return;
  }
  if (!file_.SetSize(size)) {
    fatal_ = {.kind = Kind::kCannotWriteFile};
    return;
  }
  connections_.front()->end = size;
  size_reported_ = true;
  Notify(kNoticeSizeKnown, 0, size, 0);
}

void DownloadRun::SplitAmongConnections() {
  const auto count = static_cast<std::int64_t>(connections_.size());
  const std::int64_t part = std::max(kSmallestPart, (size_ + count - 1) / count);
  connections_.front()->end = std::min(part, size_);
  for (std::int64_t i = 1; i < count && part * i < size_; ++i) {
    Connection& connection = *connections_[static_cast<std::size_t>(i)];
    connection.written = part * i;
    connection.end = std::min(part * (i + 1), size_);
    // Handles are added to the multi handle only outside its callbacks: the loop starts them.
    connection.state = Connection::State::kWaiting;
    connection.retry_at = Clock::now();
  }
}

bool DownloadRun::OnBody(Connection& connection, std::string_view data) {
  if (fatal_.kind != Kind::kNone) return false;
  const auto skipped = static_cast<std::size_t>(
      std::min<std::int64_t>(connection.skip, static_cast<std::int64_t>(data.size())));
  connection.skip -= static_cast<std::int64_t>(skipped);
  data.remove_prefix(skipped);
  const auto arrived = connection.received() + static_cast<std::int64_t>(data.size());
  if (connection.answer_end != kUnknownSize && arrived > connection.answer_end) {
    // Bytes past the named range may be anything: not one of them is taken as the file's.
    connection.abort = {.kind = Kind::kWrongRange};
    return false;
  }
  std::size_t take = data.size();
  if (connection.end != kUnknownSize) {
    take = static_cast<std::size_t>(std::clamp<std::int64_t>(
        connection.end - connection.received(), 0, static_cast<std::int64_t>(data.size())));
  } else if (arrived > param_.max_size) {
    // A body without a length may never end.
    fatal_ = {.kind = Kind::kTooLarge, .max_size = param_.max_size};
    return false;
  }
  connection.pending.append(data.substr(0, take));
  received_ += static_cast<std::int64_t>(take);
  const bool part_complete =
      connection.end != kUnknownSize && connection.received() >= connection.end;
  if ((connection.pending.size() >= kFlushBytes || part_complete) && !Flush(connection)) {
    return false;
  }
  if (part_complete && (take < data.size() || connection.answer_end != connection.end)) {
    // The rest of what the server sends belongs to another connection's part. An answer that
    // ends with the part runs to its end, so that its connection can carry the next request.
    connection.cut_at_end = true;
    return false;
  }
  return true;
}

bool DownloadRun::Flush(Connection& connection) {
  if (connection.pending.empty()) return true;
  if (!file_.WriteAt(connection.written, connection.pending)) {
    fatal_ = {.kind = Kind::kCannotWriteFile};
    return false;
  }
  connection.written += static_cast<std::int64_t>(connection.pending.size());
  written_total_ += static_cast<std::int64_t>(connection.pending.size());
  connection.pending.clear();
  PublishDone();
  return true;
}

// The count reaches the size only when the file is closed: whoever sees the whole count may
// open the file at once.
void DownloadRun::PublishDone() {
  std::int64_t shown = written_total_;
  if (size_ != kUnknownSize) shown = std::min(shown, size_ - 1);
  done_ = std::max<std::int64_t>(shown, 0);
}

// ---- Ends of transfers ----

void DownloadRun::TransferEnded(Connection& connection, int curl_code) {
  Flush(connection);
  if (fatal_.kind != Kind::kNone) {
    Finish(TaskResult::kFailed, fatal_);
    return;
  }
  if (connection.end != kUnknownSize && connection.received() == connection.end) {
    PartDone(connection);
    return;
  }
  const bool answered = IsSuccess(connection.head().status());
  if (curl_code == CURLE_OK && answered && probed_ && size_ == kUnknownSize) {
    // A body without a length ends when the server closes it.
    size_ = written_total_;
    Finish(TaskResult::kComplete);
    return;
  }
  DownloadFailure failure = connection.abort;
  if (failure.kind == Kind::kNone) {
    failure = curl_code == CURLE_OK ? DownloadFailure{.kind = Kind::kEndedEarly}
                                    : TransferFailure(curl_code, connection.head().Complete());
  }
  if (failure.Permanent()) {
    Finish(TaskResult::kFailed, failure);
  } else {
    ScheduleRetry(connection, failure);
  }
}

void DownloadRun::PartDone(Connection& connection) {
  connection.state = Connection::State::kDone;
  if (StealHalfOfLargestPart(connection)) {
    Start(connection);
    return;
  }
  const bool all_done = std::none_of(connections_.begin(), connections_.end(), [](const auto& c) {
    return c->state == Connection::State::kActive || c->state == Connection::State::kWaiting;
  });
  if (all_done) Finish(TaskResult::kComplete);
}

bool DownloadRun::StealHalfOfLargestPart(Connection& thief) {
  if (!ranged_) return false;
  Connection* victim = nullptr;
  for (const auto& connection : connections_) {
    const bool busy = connection->state == Connection::State::kActive ||
                      connection->state == Connection::State::kWaiting;
    if (busy && (victim == nullptr || connection->remaining() > victim->remaining())) {
      victim = connection.get();
    }
  }
  if (victim == nullptr || victim->remaining() < 2 * kSmallestSteal) return false;
  const std::int64_t middle = victim->received() + victim->remaining() / 2;
  thief.written = middle;
  thief.end = victim->end;
  victim->end = middle;
  return true;
}

void DownloadRun::ScheduleRetry(Connection& connection, const DownloadFailure& failure) {
  if (++connection.failures > param_.retries) {
    DownloadFailure last = failure;
    last.retries_used_up = true;
    Finish(TaskResult::kFailed, last);
    return;
  }
  connection.state = Connection::State::kWaiting;
  connection.retry_at = Clock::now() + std::chrono::milliseconds(param_.retry_wait_ms);
  Notify(kNoticeRetrying, connection.index(), connection.failures, done_.load(), failure);
}

void DownloadRun::CheckStalls() {
  const auto now = Clock::now();
  const auto limit = std::chrono::milliseconds(param_.receive_timeout_ms);
  for (const auto& connection : connections_) {
    if (connection->state != Connection::State::kActive) continue;
    if (now - connection->last_activity <= limit) continue;
    Detach(*connection);
    Flush(*connection);
    ScheduleRetry(*connection, {.kind = Kind::kReceiveTimeout});
    if (Finished()) return;
  }
}

void DownloadRun::StartDueRetries() {
  const auto now = Clock::now();
  for (const auto& connection : connections_) {
    if (connection->state == Connection::State::kWaiting && connection->retry_at <= now) {
      Start(*connection);
    }
  }
}

void DownloadRun::Start(Connection& connection) {
  // Until the first answer tells whether ranges are served, a request runs to the end of the
  // file; afterwards each asks for exactly its part.
  const std::int64_t until = ranged_ ? connection.end : kUnknownSize;
  CURL* handle = connection.PrepareRequest(param_, url_, until);
  if (handle == nullptr || curl_multi_add_handle(multi_.get(), handle) != CURLM_OK) {
    Finish(TaskResult::kFailed, {.kind = Kind::kCannotSetUpConnection});
    return;
  }
  connection.state = Connection::State::kActive;
}

// ---- The end ----

void DownloadRun::Finish(TaskResult result, DownloadFailure failure) {
  if (Finished()) return;
  if (result == TaskResult::kComplete && !file_.Close()) {
    result = TaskResult::kFailed;
    failure = {.kind = Kind::kCannotWriteFile};
  }
  if (result != TaskResult::kComplete) file_.Remove();
  done_ = written_total_;
  if (result == TaskResult::kComplete && !size_reported_) Notify(kNoticeSizeKnown, 0, size_, 0);
  {
    const std::lock_guard lock(finished_mutex_);
    finished_ = true;
  }
  finished_changed_.notify_all();
  // After the task counts as ended: whoever hears of the end may start the next task at once.
  Notify(kNoticeTaskEnded, static_cast<std::int64_t>(result), written_total_, http_status_,
         failure);
}

void DownloadRun::Notify(int type, std::int64_t detail, std::int64_t value,
                         std::int64_t second_value, const DownloadFailure& failure) {
  if (param_.notification_handler) {
    param_.notification_handler(type, detail, value, second_value, TaskStatus{param_, failure});
  }
}

}  // namespace hangar
