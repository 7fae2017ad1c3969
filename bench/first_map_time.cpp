// Starts a program on the X display and reports how long after its start its first top-level
// window was mapped (shown), and its peak resident memory once it has had time to settle.
//
//   first_map_time SETTLE_MS PROGRAM [ARGUMENT...]
//
// prints "map_ms=<milliseconds> peak_rss_kib=<KiB>" and ends the program. The display should
// run no window manager and no other client, so that the first window mapped is the program's.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// VmHWM: the largest resident set the process has had.
long PeakRssKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Waits for a top-level window to be mapped, up to `timeout_ms`; gives false on timeout.
bool WaitForTopLevelMap(Display* display, Window root, double timeout_ms) {
  const double deadline = NowMs() + timeout_ms;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) return true;
    }
    const double left = deadline - NowMs();
    if (left <= 0) return false;
    poll(&connection, 1, int(left) + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const int settle_ms = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  pid_t pid;
  const double start = NowMs();
  if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[2]);
    return 1;
  }
  const bool mapped = WaitForTopLevelMap(display, root, 30'000);
  const double map_ms = NowMs() - start;
  if (mapped) usleep(useconds_t(settle_ms) * 1000);
  const long peak_rss = PeakRssKib(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "%s mapped no window within 30 s\n", argv[2]);
    return 1;
  }
  std::printf("map_ms=%.1f peak_rss_kib=%ld\n", map_ms, peak_rss);
  return 0;
}
