#include "lossy_line.h"

#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace hangar::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kServerAddress[] = "10.201.0.1";
constexpr char kClientAddress[] = "10.201.0.2";
constexpr char kDevice[] = "line";
constexpr std::size_t kLargestPacket = 65536;

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

int OpenOwnNetwork() { return open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC); }

// A layer-3 device without a packet information header: each read is one IP packet.
int OpenTun() {
  const int fd = open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  ifreq request{};
  std::strncpy(request.ifr_name, kDevice, IFNAMSIZ - 1);
  request.ifr_flags = IFF_TUN | IFF_NO_PI;
  if (ioctl(fd, TUNSETIFF, &request) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Each end sends with CUBIC, the default of Linux and of Windows servers, whatever this
// machine's default is: the route names it, as a namespace of its own may only pick a default
// from the list that the machine allows.
std::string SetUp(const std::string& address, const std::string& peer) {
  const std::string command = "ip link set lo up && ip address add " + address + " peer " + peer +
                              " dev " + kDevice + " && ip link set " + kDevice +
                              " up && ip route replace " + peer + " dev " + kDevice +
                              " congctl cubic";
  if (std::system(command.c_str()) != 0) return "ip (iproute2) could not set up: " + command;
  return {};
}

struct Packet {
  Clock::time_point due;
  std::vector<char> bytes;
};

// One direction of the line.
struct Way {
  int from;
  int to;
  std::deque<Packet> held;
};

timespec Until(Clock::time_point due) {
  const auto left = std::max(Clock::duration::zero(), due - Clock::now());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {.tv_sec = static_cast<time_t>(seconds.count()),
          .tv_nsec = static_cast<long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
}

}  // namespace

LossyLine::LossyLine(Shape shape) : shape_(shape) {
  home_ = OpenOwnNetwork();
  if (home_ < 0) {
    failure_ = Why("/proc/thread-self/ns/net");
    return;
  }
  failure_ = MakeEnd(server_, kServerAddress, kClientAddress);
  if (failure_.empty()) failure_ = MakeEnd(client_, kClientAddress, kServerAddress);
  if (failure_.empty()) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) failure_ = Why("eventfd");
  }
  if (failure_.empty()) carrier_ = std::thread([this] { Carry(); });
}

LossyLine::~LossyLine() {
  if (carrier_.joinable()) {
    const std::uint64_t stop = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &stop, sizeof stop);
    carrier_.join();
  }
  if (home_ >= 0) setns(home_, CLONE_NEWNET);
  for (const int fd :
       {wake_, server_.device, server_.network, client_.device, client_.network, home_}) {
    if (fd >= 0) close(fd);
  }
}

void LossyLine::Enter(Side side) {
  setns(side == Side::kServer ? server_.network : client_.network, CLONE_NEWNET);
}

std::string LossyLine::ServerAddress() { return kServerAddress; }

// A fresh namespace with the device in it; the calling thread returns home.
std::string LossyLine::MakeEnd(End& end, const char* address, const char* peer) {
  if (unshare(CLONE_NEWNET) != 0) return Why("a network namespace (unshare)");
  end.network = OpenOwnNetwork();
  end.device = OpenTun();
  std::string failure;
  if (end.network < 0) failure = Why("/proc/thread-self/ns/net");
  if (failure.empty() && end.device < 0) failure = Why("a tun device (/dev/net/tun)");
  if (failure.empty()) failure = SetUp(address, peer);
  if (setns(home_, CLONE_NEWNET) != 0 && failure.empty()) failure = Why("setns");
  return failure;
}

// Every packet waits its delay in its way's queue; the delay is the same for all, so the queue
// is in the order of departure.
void LossyLine::Carry() {
  std::array<Way, 2> ways = {Way{server_.device, client_.device, {}},
                             Way{client_.device, server_.device, {}}};
  std::array<pollfd, 3> polled = {pollfd{ways[0].from, POLLIN, 0}, pollfd{ways[1].from, POLLIN, 0},
                                  pollfd{wake_, POLLIN, 0}};
  std::mt19937_64 random(2026);
  std::bernoulli_distribution lost(shape_.loss);
  std::vector<char> buffer(kLargestPacket);
  while (true) {
    auto next = Clock::time_point::max();
    for (const Way& way : ways) {
      if (!way.held.empty()) next = std::min(next, way.held.front().due);
    }
    timespec wait{};
    if (next != Clock::time_point::max()) wait = Until(next);
    if (ppoll(polled.data(), polled.size(), next == Clock::time_point::max() ? nullptr : &wait,
              nullptr) < 0 &&
        errno != EINTR) {
      return;
    }
    if (polled[2].revents != 0) return;
    const auto now = Clock::now();
    for (std::size_t i = 0; i < ways.size(); ++i) {
      Way& way = ways[i];
      if ((polled[i].revents & POLLIN) != 0) {
        for (ssize_t size; (size = read(way.from, buffer.data(), buffer.size())) > 0;) {
          if (lost(random)) continue;
          way.held.push_back({now + shape_.delay, {buffer.data(), buffer.data() + size}});
        }
      }
      while (!way.held.empty() && way.held.front().due <= now) {
        // A packet the device refuses is lost, as on any line.
        [[maybe_unused]] const ssize_t sent =
            write(way.to, way.held.front().bytes.data(), way.held.front().bytes.size());
        way.held.pop_front();
      }
    }
  }
}

}  // namespace hangar::bench
