// Threads for work off the UI thread, owned by the window or widget that starts them: when the
// owner goes, each thread still running is asked to stop and waited for, so the program ends
// through its normal teardown with no thread left running into it.
#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>

namespace hangar {

class BackgroundWork {
 public:
  BackgroundWork() = default;
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Runs `work` on a thread of its own. The token says when the owner is going: a worker that
  // waits for the UI thread (a question through RunOnUiAndWait) then stops waiting.
  void Run(std::function<void(std::stop_token)> work);

  // The stop token of the BackgroundWork thread this is called on; a token that never stops
  // elsewhere.
  static std::stop_token CurrentStopToken();

 private:
  // Joins the threads whose work has ended.
  void ReapEnded();

  std::mutex mutex_;
  std::list<std::jthread> threads_;
  std::list<std::thread::id> ended_;
};

// Waits `time` on a worker; true, at once, when `stop` asks the worker to stop meanwhile.
bool PauseUnlessStopped(std::stop_token stop, std::chrono::milliseconds time);

}  // namespace hangar
