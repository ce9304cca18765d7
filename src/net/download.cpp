#include "net/download.h"

#include <chrono>
#include <utility>

#include "net/download_run.h"

namespace hangar {

Download::Download() = default;

Download::~Download() {
  StopTask();
  JoinStopped(true);
}

bool Download::AddTask(const TaskParam& param) {
  if (Running()) return false;
  if (thread_.joinable()) thread_.join();
  JoinStopped(false);
  // The connections that the task before left open serve this one: the next file from the same
  // host needs no new connection, handshake or slow start.
  run_ = std::make_shared<DownloadRun>(param, run_ ? run_->TakeMulti() : nullptr);
  // The thread holds the run too: a thread that outlives a stop's wait still has its state.
  thread_ = std::thread([run = run_] { run->Execute(); });
  return true;
}

void Download::StopTask() {
  if (!run_ || !thread_.joinable()) return;
  run_->RequestStop();
  if (!run_->WaitUntilFinished(std::chrono::milliseconds(run_->param().stop_wait_ms))) {
    // Its thread is joined later, so that the next task can start now.
    stopping_.push_back({run_, std::move(thread_)});
    return;
  }
  thread_.join();
}

bool Download::Running() const { return run_ && !run_->Finished() && !run_->StopRequested(); }

std::int64_t Download::DoneLength() const { return run_ ? run_->DoneLength() : 0; }

std::int64_t Download::Speed() {
  if (!run_) return 0;
  const std::int64_t received = run_->TakeReceived();
  return Running() ? received : 0;
}

void Download::JoinStopped(bool all) {
  std::erase_if(stopping_, [all](Stopping& stopping) {
    if (!all && !stopping.run->Finished()) return false;
    stopping.thread.join();
    return true;
  });
}

}  // namespace hangar
