// The download component: one task at a time, fetched over several parallel connections with
// HTTP range requests, all driven by one thread of the component through libcurl's multi
// interface.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "net/task_param.h"

namespace hangar {

class DownloadRun;

// Every member is called from one thread, the owner's; the notification handler of a task is
// called on the component's thread.
class Download {
 public:
  Download();
  // Stops a running task, waiting at most its stop wait, then for every stopped task's thread.
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  // Starts the task in the background and returns at once. Fails, and starts nothing, while a
  // task runs that has not been stopped. A task that does not complete removes its file.
  bool AddTask(const TaskParam& param);
  // Stops a running task and waits for it at most its stop wait; its file is removed. A task
  // that takes longer ends in the background, and the next task need not wait for it.
  void StopTask();
  // True while a task runs that has not been stopped.
  bool Running() const;

  // Bytes of the task written to its file so far. After the task ends it keeps the final count
  // until the next AddTask; 0 with no task since the object was made.
  std::int64_t DoneLength() const;
  // Bytes received since the previous call; each call resets the count. 0 when no task runs.
  std::int64_t Speed();

 private:
  struct Stopping {
    std::shared_ptr<DownloadRun> run;
    std::thread thread;
  };
  // Joins the threads of stopped tasks that have ended; with `all`, waits for the others too.
  void JoinStopped(bool all);

  std::shared_ptr<DownloadRun> run_;  // the latest task
  std::thread thread_;
  std::vector<Stopping> stopping_;  // tasks stopped that had not ended within their stop wait
};

}  // namespace hangar
