#include "net/task_param.h"

namespace hangar {

void SetProductStartFields(TaskParam& param) {
  param.flags = kTaskKindDownload;
  param.stop_wait_ms = 1000;
  param.connections = 5;
  param.connect_timeout_ms = 5000;
  param.send_timeout_ms = 5000;
  param.receive_timeout_ms = 10000;
  param.receive_block = 1024;
}

}  // namespace hangar
