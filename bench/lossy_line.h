// A slow, lossy line between a server and its clients on one machine: two network namespaces of
// this process, each with a tun device, and a thread that carries every packet from one device to
// the other after a delay, dropping some at random. The namespaces have no name: the kernel
// removes them, and the devices, when the process and whatever it started in them have ended, so
// nothing stays behind after a crash or a Ctrl-C.
#pragma once

#include <chrono>
#include <string>
#include <thread>

namespace hangar::bench {

class LossyLine {
 public:
  struct Shape {
    std::chrono::microseconds delay;  // each way
    double loss;                      // the share of packets dropped, each way
  };
  enum class Side { kServer, kClient };

  explicit LossyLine(Shape shape);
  // Stops the line and moves the calling thread back to the namespace it was made in.
  ~LossyLine();
  LossyLine(const LossyLine&) = delete;
  LossyLine& operator=(const LossyLine&) = delete;

  // Why the line could not be made; empty when it carries packets.
  const std::string& Failure() const { return failure_; }
  // Moves the calling thread into a side's namespace; the threads and processes it starts
  // afterwards are there too. Only the thread that made the line calls it, which may: it made
  // the namespaces.
  void Enter(Side side);
  // The server side's address, as the client side reaches it.
  static std::string ServerAddress();

 private:
  struct End {
    int network = -1;  // the namespace
    int device = -1;   // the tun device in it
  };

  std::string MakeEnd(End& end, const char* address, const char* peer);
  void Carry();

  Shape shape_;
  std::string failure_;
  int home_ = -1;
  End server_, client_;
  int wake_ = -1;  // an eventfd that stops the carrier
  std::thread carrier_;
};

}  // namespace hangar::bench
