// Start-up measured from outside, through the X server: a virtual X server with a
// window manager, then for each program several starts, each timed from the spawn to
// the map of its window and to the first drawing inside it (damage of the screen
// within the window's area), and its resident memory a second after start. The
// program is compared with a minimal Qt Widgets window and with xmessage in one run.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

pid_t Spawn(const std::vector<std::string>& argv, const char* folder = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (folder && chdir(folder) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// The viewable top-level client window of pid (by _NET_WM_PID, or by its class name
// for programs that do not set it), searched below the root.
std::optional<Window> ClientOf(Display* d, Window w, pid_t pid, Atom pidAtom, const char* className) {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool mine = false;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data) {
    mine = n == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    XFree(data);
  }
  XClassHint hint{};
  if (!mine && className && XGetClassHint(d, w, &hint)) {
    mine = hint.res_name && std::strcmp(hint.res_name, className) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  XWindowAttributes a;
  if (mine && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width > 50) return w;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) found = ClientOf(d, children[i], pid, pidAtom, className);
  if (children) XFree(children);
  return found;
}

struct TRound {
  double mapped = -1, painted = -1, mib = -1;
};

// One start: damage of the whole screen is recorded from before the spawn; the first
// damage that lies inside the client window once it is known is its first paint.
TRound Start(Display* d, const std::vector<std::string>& argv, const char* className, const char* folder,
             int damageBase) {
  const Window root = DefaultRootWindow(d);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  const Damage damage = XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);
  struct TDamaged {
    double at;
    XRectangle area;
  };
  std::vector<TDamaged> damaged;
  TRound round;
  const double t0 = NowMs();
  const pid_t pid = Spawn(argv, folder);
  std::optional<Window> client;
  int x = 0, y = 0, w = 0, h = 0;
  while (NowMs() - t0 < 5000 && round.painted < 0) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == damageBase + XDamageNotify) {
        const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
        damaged.push_back({NowMs() - t0, de->area});
      }
    }
    if (!client) {
      client = ClientOf(d, root, pid, pidAtom, className);
      if (client) {
        round.mapped = NowMs() - t0;
        Window child;
        XWindowAttributes a;
        XGetWindowAttributes(d, *client, &a);
        XTranslateCoordinates(d, *client, root, 0, 0, &x, &y, &child);
        (void)child;
        w = a.width;
        h = a.height;
      }
    }
    if (client) {
      for (const TDamaged& dm : damaged) {
        const int cx = std::max<int>(dm.area.x, x), cy = std::max<int>(dm.area.y, y);
        const int cw = std::min<int>(dm.area.x + dm.area.width, x + w) - cx;
        const int ch = std::min<int>(dm.area.y + dm.area.height, y + h) - cy;
        // Drawing that covers a good part of the client area, not the frame's decoration.
        if (cw > 0 && ch > 0 && static_cast<long>(cw) * ch * 4 >= static_cast<long>(w) * h) {
          round.painted = std::max(dm.at, round.mapped);
          break;
        }
      }
    }
    usleep(500);
  }
  XDamageDestroy(d, damage);
  usleep(1000000);
  round.mib = ResidentMiB(pid);
  Stop(pid);
  return round;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Have(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main() {
  if (!Have("Xvfb") || !Have("openbox") || !Have("xmessage")) {
    std::printf("firstpaint: Xvfb, openbox or xmessage missing; not measured\n");
    return 0;
  }
  // A data folder of its own with a settings file, so no start shows the first-start box.
  char folder[] = "/tmp/vantolo-firstpaint-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string program = std::string(folder) + "/Vantolo";
  if (std::system(("cp '" VANTOLO_EXE "' '" + program + "'").c_str()) != 0) return 1;
  // First start once (its box dismissed by the timeout), so "Vanto.dat" exists.
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return 1;
  const pid_t xvfb = fork();
  if (xvfb == 0) {
    close(pipeFd[0]);
    const std::string fd = std::to_string(pipeFd[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFd[1]);
  char number[16] = {};
  if (read(pipeFd[0], number, sizeof number - 1) <= 0) return 1;
  const std::string display = ":" + std::string(number, std::strcspn(number, "\n"));
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string runtime = std::string(folder) + "/runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const pid_t wm = Spawn({"openbox"});
  usleep(700000);

  Display* d = XOpenDisplay(nullptr);
  // Windows come and go while the tree is searched: their errors are expected.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  int damageBase = 0, damageError = 0;
  if (!d || !XDamageQueryExtension(d, &damageBase, &damageError)) {
    std::printf("firstpaint: no damage extension; not measured\n");
    return 0;
  }
  {
    // The first start writes the settings file when it is closed.
    const pid_t first = Spawn({program}, folder);
    usleep(2500000);
    Stop(first);
  }

  struct TProgram {
    const char* name;
    std::vector<std::string> argv;
    const char* className;  // for a program that does not name its process on its window
  };
  const TProgram programs[] = {
      {"xmessage", {"xmessage", "-center", "minimal start"}, "xmessage"},
      {"minimal Qt 6 window", {VANTOLO_MINIMAL_WINDOW}, nullptr},
      {"Vantolo", {program}, nullptr},
  };
  constexpr int kRounds = 7;
  double ratioBase = -1, vantoloPaint = -1, vantoloMib = -1;
  for (const TProgram& p : programs) {
    std::vector<double> mapped, painted, mib;
    for (int r = 0; r < kRounds; ++r) {
      const TRound round = Start(d, p.argv, p.className, folder, damageBase);
      mapped.push_back(round.mapped);
      painted.push_back(round.painted);
      mib.push_back(round.mib);
    }
    const double paint = Median(painted);
    std::printf("firstpaint: %-20s window mapped %6.1f ms  first paint %6.1f ms  resident %5.1f MiB  (%d rounds, medians)\n",
                p.name, Median(mapped), paint, Median(mib), kRounds);
    if (std::string(p.name) == "minimal Qt 6 window") ratioBase = paint;
    if (std::string(p.name) == "Vantolo") {
      vantoloPaint = paint;
      vantoloMib = Median(mib);
    }
  }
  if (ratioBase > 0 && vantoloPaint > 0)
    std::printf("firstpaint: Vantolo / minimal Qt window  %.2f  (target <= 1.40)\n", vantoloPaint / ratioBase);
  std::printf("firstpaint: Vantolo resident after start  %.1f MiB  (target <= 38 MB, no lesson open)\n", vantoloMib);
  XCloseDisplay(d);
  Stop(wm);
  Stop(xvfb);
  std::system(("rm -rf '" + std::string(folder) + "'").c_str());
  return 0;
}
