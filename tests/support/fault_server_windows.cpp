#include <iostream>

#include "support/fault_server.h"
#include "support/launched_server.h"

namespace hangar::testing {

FaultServer::FaultServer() {
  std::string complaint;
  base_url_ = LaunchServer("fault", complaint).value_or("");
  if (!Started()) std::cerr << complaint << "\n";
}

FaultServer::~FaultServer() {
  if (Started()) StopLaunchedServer(base_url_);
}

}  // namespace hangar::testing
