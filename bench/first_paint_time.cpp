// Starts a program on the X display and reports how long after its start its first top-level
// window was mapped (shown) and first painted, and its peak resident memory once it has had time to
// settle.
//
//   first_paint_time SETTLE_MS PROGRAM [ARGUMENT...]
//
// prints "map_ms=<milliseconds> paint_ms=<milliseconds> cpu_ms=<milliseconds> peak_rss_kib=<KiB>"
// and ends the program; cpu_ms is the processor time the program had up to its first paint.
// The display should run no window manager and no other client, so that the first window mapped
// is the program's and the first drawing on the screen is the program's painting of it: the
// X server reports every drawing on the screen (the DAMAGE extension, on the root window), and a
// window that, as Qt's, has no background of its own is drawn only by its program.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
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

// The processor time all the program's threads have had so far, from the scheduler's own
// accounting in nanoseconds; -1 once the program is gone.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return -1;
  double nanoseconds = 0;
  while (const dirent* task = readdir(directory)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + task->d_name + "/schedstat");
    double on_cpu = 0;
    if (schedstat >> on_cpu) nanoseconds += on_cpu;
  }
  closedir(directory);
  return nanoseconds / 1e6;
}

struct Times {
  double map_ms = -1;
  double paint_ms = -1;
  double cpu_ms = -1;  // the program's processor time up to the first paint
};

// Waits, up to `timeout_ms` after `start`, for a top-level window to be mapped and for the first
// drawing on the screen after that; the times are from `start`, -1 for what did not happen.
Times WaitForFirstPaint(Display* display, Window root, int damage_event, pid_t pid, double start,
                        double timeout_ms) {
  Times times;
  const double deadline = start + timeout_ms;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && times.map_ms < 0) {
        times.map_ms = NowMs() - start;
      } else if (event.type == damage_event + XDamageNotify && times.map_ms >= 0) {
        times.paint_ms = NowMs() - start;
        times.cpu_ms = CpuMs(pid);
        return times;
      }
    }
    const double left = deadline - NowMs();
    if (left <= 0) return times;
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
  int damage_event = 0;
  int damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  // Raw rectangles: an event for every drawing, not only the first after each repair.
  XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);

  pid_t pid;
  const double start = NowMs();
  if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[2]);
    return 1;
  }
  const Times times = WaitForFirstPaint(display, root, damage_event, pid, start, 30'000);
  const bool painted = times.paint_ms >= 0;
  if (painted) usleep(useconds_t(settle_ms) * 1000);
  const long peak_rss = PeakRssKib(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  if (!painted) {
    std::fprintf(stderr, "%s %s within 30 s\n", argv[2],
                 times.map_ms < 0 ? "mapped no window" : "painted nothing");
    return 1;
  }
  std::printf("map_ms=%.1f paint_ms=%.1f cpu_ms=%.1f peak_rss_kib=%ld\n", times.map_ms,
              times.paint_ms, times.cpu_ms, peak_rss);
  return 0;
}
