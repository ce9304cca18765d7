#include "ui/background_work.h"

#include <algorithm>
#include <condition_variable>
#include <utility>

namespace hangar {

namespace {

thread_local std::stop_token current_stop_token;

}  // namespace

BackgroundWork::~BackgroundWork() {
  std::list<std::jthread> threads;
  {
    const std::lock_guard lock(mutex_);
    threads = std::move(threads_);
  }
  for (std::jthread& thread : threads) thread.request_stop();
  // The jthreads join as the list goes.
}

void BackgroundWork::Run(std::function<void(std::stop_token)> work) {
  ReapEnded();
  const std::lock_guard lock(mutex_);
  threads_.emplace_back([this, work = std::move(work)](std::stop_token stop) {
    current_stop_token = stop;
    work(stop);
    const std::lock_guard ended_lock(mutex_);
    ended_.push_back(std::this_thread::get_id());
  });
}

bool PauseUnlessStopped(std::stop_token stop, std::chrono::milliseconds time) {
  std::mutex mutex;
  std::condition_variable_any never_notified;
  std::unique_lock lock(mutex);
  return never_notified.wait_for(lock, stop, time, [&] { return stop.stop_requested(); });
}

std::stop_token BackgroundWork::CurrentStopToken() { return current_stop_token; }

void BackgroundWork::ReapEnded() {
  std::list<std::jthread> finished;
  {
    const std::lock_guard lock(mutex_);
    for (const std::thread::id id : ended_) {
      const auto thread = std::find_if(threads_.begin(), threads_.end(),
                                       [id](const std::jthread& t) { return t.get_id() == id; });
      if (thread != threads_.end()) finished.splice(finished.end(), threads_, thread);
    }
    ended_.clear();
  }
  // Joined outside the lock: a thread may still be on its way out of the lock above.
}

}  // namespace hangar
