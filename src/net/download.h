// The download component: one task at a time, fetched over several parallel connections with
// HTTP range requests, all driven by one thread of the component through libcurl's multi
// interface.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "net/task_param.h"

namespace hangar {

class DownloadRun;

// Every member is called from one thread, the owner's; the notification handler of a task is
// called on the component's thread.
class Download {
 public:
  Download();
  // Stops a running task, waiting at most its stop wait.
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  // Starts the task in the background and returns at once. Fails, and starts nothing, while a
  // task still runs. A task that does not complete removes its file.
  bool AddTask(const TaskParam& param);
  // Stops a running task and waits for it at most its stop wait; its file is removed.
  void StopTask();
  bool Running() const;

  // Bytes of the task written to its file so far. After the task ends it keeps the final count
  // until the next AddTask; 0 with no task since the object was made.
  std::int64_t DoneLength() const;
  // Bytes received since the previous call; each call resets the count. 0 when no task runs.
  std::int64_t Speed();

 private:
  std::shared_ptr<DownloadRun> run_;  // the latest task
  std::thread thread_;
};

}  // namespace hangar
