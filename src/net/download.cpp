#include "net/download.h"

#include <chrono>

#include "net/download_run.h"

namespace hangar {

Download::Download() = default;

Download::~Download() { StopTask(); }

bool Download::AddTask(const TaskParam& param) {
  if (Running()) return false;
  if (thread_.joinable()) thread_.join();
  run_ = std::make_shared<DownloadRun>(param);
  // The thread holds the run too: a thread that outlives a stop's wait still has its state.
  thread_ = std::thread([run = run_] { run->Execute(); });
  return true;
}

void Download::StopTask() {
  if (!run_) return;
  run_->RequestStop();
  if (run_->WaitUntilFinished(std::chrono::milliseconds(run_->param().stop_wait_ms))) {
    if (thread_.joinable()) thread_.join();
  } else if (thread_.joinable()) {
    thread_.detach();
  }
}

bool Download::Running() const { return run_ && !run_->Finished(); }

std::int64_t Download::DoneLength() const { return run_ ? run_->DoneLength() : 0; }

std::int64_t Download::Speed() {
  if (!run_) return 0;
  const std::int64_t received = run_->TakeReceived();
  return Running() ? received : 0;
}

}  // namespace hangar
