// Start-up and typing measured from outside, through the X server: a virtual X server
// with a window manager, then rounds in which xmessage, a minimal Qt Widgets window,
// Tipp10 (when installed) and the program are started one after the other, each timed from the spawn to the map of
// its window's frame and to the first drawing inside the window (damage of the screen
// within its area), and stopped before the next starts: the three share the machine's
// state round by round, and the program is compared with the minimal window of its own
// round. The program then opens a lesson, its resident memory is read once speech is
// ready, keys sent through the server are timed to the drawing they cause, and it is
// closed by its window, as a learner closes it. Tipp10 starts a training of its first
// lesson, whose line begins with the same letters every time, and its keys are timed
// to the drawing of that line. VANTOLO_BENCH_BEFORE may name another build of the program
// (the one before a change): it then runs in every round just before this one, on the
// same data folder, and the two are compared round by round.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <linux/magic.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

pid_t Spawn(const std::vector<std::string>& argv, const char* folder = nullptr, const char* home = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (folder && chdir(folder) != 0) _exit(127);
    if (home) setenv("HOME", home, 1);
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

bool Exited(pid_t pid, int waitMs) {
  for (int i = 0; i < waitMs / 10; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(10000);
  }
  return false;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  if (Exited(pid, 1000)) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A desktop session's runtime folder (/run/user/UID) is a tmpfs, and the program's
// single-instance lock is written and synced there: on disk that sync would cost each
// start a write a learner never pays. Under the temporary folder only without a tmpfs.
std::string MakeRuntimeFolder(const std::string& otherwiseUnder) {
  struct statfs fs {};
  std::string name = statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC ? "/dev/shm/vantolo-runtime-XXXXXX"
                                                                            : otherwiseUnder + "/runtime-XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}

double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

struct TRect {
  int x = 0, y = 0, w = 0, h = 0;
  long Overlap(const XRectangle& r) const {
    const int cx = std::max<int>(r.x, x), cy = std::max<int>(r.y, y);
    const int cw = std::min<int>(r.x + r.width, x + w) - cx;
    const int ch = std::min<int>(r.y + r.height, y + h) - cy;
    return cw > 0 && ch > 0 ? static_cast<long>(cw) * ch : 0;
  }
  long Area() const { return static_cast<long>(w) * h; }
};

// The server connection and everything it reported, each event timed on arrival.
class TServer {
 public:
  bool Open() {
    d = XOpenDisplay(nullptr);
    if (!d) return false;
    // Windows come and go while the tree is searched: their errors are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(d, &damageBase_, &error) || !XTestQueryExtension(d, &error, &error, &major, &minor))
      return false;
    root = DefaultRootWindow(d);
    pidAtom_ = XInternAtom(d, "_NET_WM_PID", False);
    // Frames of top-level windows are mapped as children of the root.
    XSelectInput(d, root, SubstructureNotifyMask);
    damage_ = XDamageCreate(d, root, XDamageReportRawRectangles);
    XSync(d, False);
    return true;
  }
  ~TServer() { Close(); }
  void Close() {
    if (d) XCloseDisplay(d);
    d = nullptr;
  }

  // Reads what the server sends for ms, each event timed as it arrives.
  void Wait(double ms) {
    const double end = NowMs() + ms;
    do {
      Pump();
      const double left = end - NowMs();
      if (left <= 0) break;
      const int fd = ConnectionNumber(d);
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      timeval tv{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(static_cast<long>(left * 1000) % 1000000)};
      select(fd + 1, &set, nullptr, nullptr, &tv);
    } while (NowMs() < end);
    Pump();
  }
  void Pump() {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      const double at = NowMs();
      if (e.type == damageBase_ + XDamageNotify) {
        damaged.push_back({at, reinterpret_cast<XDamageNotifyEvent*>(&e)->area});
      } else if (e.type == MapNotify && e.xmap.event == root) {
        frameMapped.push_back({e.xmap.window, at});
      }
    }
  }
  void Forget() {
    damaged.clear();
    frameMapped.clear();
  }

  // The viewable top-level client window of pid (by _NET_WM_PID, or by its class
  // name for programs that do not set it), searched below w.
  std::optional<Window> ClientOf(Window w, pid_t pid, const char* className, int minHeight = 200) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool mine = false;
    if (XGetWindowProperty(d, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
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
    // The main window, not the character window or a message box.
    if (mine && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width > 200 && a.height > minHeight)
      return w;
    Window r, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &r, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) found = ClientOf(children[i], pid, className, minHeight);
    if (children) XFree(children);
    return found;
  }
  Window FrameOf(Window w) {
    for (;;) {
      Window r, parent, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(d, w, &r, &parent, &children, &count)) return w;
      if (children) XFree(children);
      if (parent == root || parent == 0) return w;
      w = parent;
    }
  }
  TRect Area(Window w) {
    TRect r;
    XWindowAttributes a;
    Window child;
    if (!XGetWindowAttributes(d, w, &a)) return r;
    XTranslateCoordinates(d, w, root, 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
  }
  std::string Name(Window w) {
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
      text.assign(reinterpret_cast<char*>(data), n);
      XFree(data);
    }
    return text;
  }
  void Click(int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
  }
  void Key(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
  }
  void Close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
  }

  Display* d = nullptr;
  Window root = 0;
  struct TDamaged {
    double at;
    XRectangle area;
  };
  std::vector<TDamaged> damaged;
  std::vector<std::pair<Window, double>> frameMapped;

 private:
  int damageBase_ = 0;
  Atom pidAtom_ = 0;
  Damage damage_ = 0;
};

struct TStarted {
  pid_t pid = 0;
  Window client = 0;
  double mapped = -1, painted = -1;
};

// One start: the client is looked for whenever a frame is mapped; its first paint is
// the first damage after its frame's map that covers a good part of its area (not the
// frame's decoration).
TStarted Start(TServer& x, const std::vector<std::string>& argv, const char* className, const char* folder,
               const char* home) {
  TStarted s;
  x.Pump();
  x.Forget();
  const double t0 = NowMs();
  s.pid = Spawn(argv, folder, home);
  double mappedAt = -1;
  TRect area;
  while (NowMs() - t0 < 5000 && s.painted < 0) {
    x.Wait(1);
    if (!s.client && !x.frameMapped.empty()) {
      if (std::optional<Window> c = x.ClientOf(x.root, s.pid, className, className ? 20 : 200)) {
        s.client = *c;
        const Window frame = x.FrameOf(*c);
        for (const auto& [w, at] : x.frameMapped)
          if (w == frame) mappedAt = at;
        if (mappedAt < 0) mappedAt = NowMs();
        s.mapped = mappedAt - t0;
        area = x.Area(*c);
      }
    }
    if (!s.client) continue;
    for (const TServer::TDamaged& dm : x.damaged) {
      if (dm.at >= mappedAt && area.Overlap(dm.area) * 4 >= area.Area()) {
        s.painted = dm.at - t0;
        break;
      }
    }
  }
  return s;
}

// The time from a key sent through the server to the first drawing within the window.
std::optional<double> KeyToScreen(TServer& x, const TRect& area, const char* keysym) {
  x.Pump();
  x.Forget();
  const double t0 = NowMs();
  x.Key(keysym);
  while (NowMs() - t0 < 300) {
    x.Wait(1);
    for (const TServer::TDamaged& dm : x.damaged)
      if (area.Overlap(dm.area) > 0) return dm.at - t0;
  }
  return std::nullopt;
}

// Closes a program as a learner does, by the window manager's close on its main window,
// and waits up to 3 s for it to end, reading the server's events meanwhile. Still
// running after a second, it may be asking something: Return answers once.
struct TClosed {
  bool ended = false, answered = false;
};
TClosed CloseByWindow(TServer& x, const TStarted& s) {
  TClosed c;
  if (!s.client) return c;
  x.Close(s.client);
  const double t0 = NowMs();
  while (NowMs() - t0 < 3000) {
    if (waitpid(s.pid, nullptr, WNOHANG) == s.pid) {
      c.ended = true;
      break;
    }
    if (!c.answered && NowMs() - t0 > 1000) {
      x.Key("Return");
      c.answered = true;
    }
    x.Wait(10);
  }
  return c;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double a) { return a < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Percentile90(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

bool Have(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Waits until the window's caption ends with the given text.
bool WaitForCaption(TServer& x, Window w, const std::string& end, double ms) {
  const double t0 = NowMs();
  while (NowMs() - t0 < ms) {
    const std::string name = x.Name(w);
    if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) return true;
    x.Wait(20);
  }
  return false;
}

// The default layout: the tree's root at (40, 213) in the window, the file list's first
// row at (193, 213). The root, then the first folder below it, then its first file.
bool OpenLesson(TServer& x, Window client) {
  // The tree fills a moment after the first paint.
  x.Wait(500);
  const TRect area = x.Area(client);
  x.Click(area.x + 40, area.y + 213);
  x.Wait(200);
  x.Key("Down");
  x.Wait(600);
  x.Click(area.x + 193, area.y + 213);
  return WaitForCaption(x, client, "a.txt", 3000);
}

// Tipp10's main window (750 x 520): "Start Training", then the space bar that starts the
// lesson; true once the window has drawn again after the space.
bool StartTraining(TServer& x, Window client) {
  x.Wait(300);
  const TRect area = x.Area(client);
  x.Click(area.x + 696, area.y + 498);
  x.Wait(800);
  return KeyToScreen(x, area, "space").has_value();
}

// Tipp10's very first start shows its introduction: "Don't show me this window again"
// ticked and "Launch TIPP10", so the starts measured are its usual ones.
bool FirstStartOfTipp10(TServer& x, const char* home) {
  const pid_t first = Spawn({"tipp10"}, nullptr, home);
  std::optional<Window> intro;
  for (int i = 0; i < 150 && !intro; ++i) {
    x.Wait(100);
    intro = x.ClientOf(x.root, first, nullptr);
  }
  if (intro) {
    x.Wait(300);
    const TRect area = x.Area(*intro);
    x.Click(area.x + 220, area.y + 377);
    x.Wait(200);
    x.Click(area.x + 510, area.y + 377);
    x.Wait(1500);
  }
  Stop(first);
  return intro.has_value();
}

}  // namespace

int main() {
  if (!Have("Xvfb") || !Have("openbox") || !Have("xmessage")) {
    std::printf("firstpaint: Xvfb, openbox or xmessage missing; not measured\n");
    return 0;
  }
  // A data folder of its own with one lesson: a Japanese line, a long English sentence
  // of small letters and blanks, an empty practice record, in code page 932.
  char folder[] = "/tmp/vantolo-firstpaint-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  namespace fs = std::filesystem;
  const fs::path exe(VANTOLO_EXE);
  const std::string program = std::string(folder) + "/Vantolo";
  std::error_code error;
  if (!fs::copy_file(exe, program, error)) return 1;
  // Under another name, so that its single-instance lock is its own.
  const std::string before = std::string(folder) + "/VantoloBefore";
  const bool haveBefore = !Environment("VANTOLO_BENCH_BEFORE").empty();
  if (haveBefore && !fs::copy_file(Environment("VANTOLO_BENCH_BEFORE"), before, error)) return 1;
  // A module the program loads on demand from beside its executable.
  const fs::path module = exe.parent_path() / "vantolo-statistics.so";
  if (fs::exists(module, error) && !fs::copy_file(module, fs::path(folder) / module.filename(), error)) return 1;
  const std::string sentence =
      "the quick brown fox jumps over the lazy dog and then runs far away into the green hills "
      "where nobody can find it until the sun goes down";
  {
    mkdir((std::string(folder) + "/lessons").c_str(), 0755);
    std::ofstream lesson(std::string(folder) + "/lessons/a.txt", std::ios::binary);
    lesson << "\x82\xb1\x82\xea\x82\xcd\x83\x79\x83\x93\x82\xc5\x82\xb7\x81\x42\r\n" << sentence << "\r\n\r\n";
  }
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
  const std::string runtime = MakeRuntimeFolder(folder);
  if (runtime.empty()) return 1;
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const pid_t wm = Spawn({"openbox"});
  usleep(700000);

  TServer x;
  if (!x.Open()) {
    std::printf("firstpaint: no display with the damage and test extensions; not measured\n");
    return 0;
  }
  {
    // The very first start shows the settings box; closed from its main window, it
    // writes "Vanto.dat", so the starts measured are a learner's usual ones.
    const pid_t first = Spawn({program}, folder);
    std::optional<Window> main;
    for (int i = 0; i < 50 && !main; ++i) {
      x.Wait(100);
      // Return answers the box; the main window follows it.
      if (i % 5 == 4) x.Key("Return");
      main = x.ClientOf(x.root, first, nullptr);
    }
    if (main) x.Close(*main);
    if (!main || !Exited(first, 3000)) {
      std::printf("firstpaint: the first start did not close; not measured\n");
      Stop(first);
    }
  }

  const std::string tippHome = std::string(folder) + "/tipp10-home";
  mkdir(tippHome.c_str(), 0755);
  const bool tipp10 = Have("tipp10") && FirstStartOfTipp10(x, tippHome.c_str());
  if (!tipp10) std::printf("firstpaint: tipp10 missing or not started (./scripts/install-deps bench); left out\n");

  enum class TAfterStart { Nothing, TypeHere, TrainAndType, OpenLessonAndType };
  struct TProgram {
    const char* name;
    std::vector<std::string> argv;
    const char* className;  // for a program that does not name its process on its window
    TAfterStart then;
    const char* home = nullptr;
    bool before = false;  // the build before a change, beside this one
  };
  // Started in this order in every round: the minimal window and Tipp10 just before Vantolo.
  std::vector<TProgram> programs = {
      {"xmessage", {"xmessage", "-center", "minimal start with some words in it"}, "xmessage", TAfterStart::Nothing},
      {"minimal Qt 6 window", {VANTOLO_MINIMAL_WINDOW}, nullptr, TAfterStart::TypeHere},
      {"Vantolo", {program}, nullptr, TAfterStart::OpenLessonAndType},
  };
  if (tipp10)
    programs.insert(programs.end() - 1, TProgram{"Tipp10", {"tipp10"}, nullptr, TAfterStart::TrainAndType,
                                                 tippHome.c_str()});
  if (haveBefore)
    programs.insert(programs.end() - 1,
                    TProgram{"Vantolo before", {before}, nullptr, TAfterStart::OpenLessonAndType, nullptr, true});
  // The start of the first lesson's line in Tipp10, the same in every training.
  const std::string tippKeys = "asdf jkl; ";
  constexpr int kRounds = 11;
  constexpr std::size_t kKeys = 24;
  const std::size_t kPrograms = programs.size();
  struct TFigures {
    std::vector<double> mapped, painted, mib, keys;
  };
  std::vector<TFigures> figures(kPrograms);
  // Vantolo's first paint over the minimal window's and over Tipp10's in the same round.
  std::vector<double> roundRatios, tippRatios;
  // This build's first paint and key-to-screen median over the one before it, round by round.
  std::vector<double> beforePaintRatios, beforeKeyRatios;
  double vantoloFirst = -1;
  int lessonsOpened = 0, closeAnswered = 0, closeForced = 0;
  for (int r = 0; r < kRounds; ++r) {
    double minimalPaint = -1, tippPaint = -1, beforePaint = -1, beforeKeys = -1;
    for (std::size_t i = 0; i < kPrograms; ++i) {
      const TProgram& p = programs[i];
      TFigures& f = figures[i];
      TStarted s = Start(x, p.argv, p.className, folder, p.home);
      f.mapped.push_back(s.mapped);
      f.painted.push_back(s.painted);
      const bool drill = p.then == TAfterStart::OpenLessonAndType;
      const bool vantolo = drill && !p.before;
      if (p.before) beforePaint = s.painted;
      if (vantolo && s.painted > 0 && beforePaint > 0) beforePaintRatios.push_back(s.painted / beforePaint);
      const std::size_t keysBefore = f.keys.size();
      if (p.then == TAfterStart::TypeHere) minimalPaint = s.painted;
      if (p.then == TAfterStart::TrainAndType) tippPaint = s.painted;
      if (vantolo && r == 0) vantoloFirst = s.painted;
      if (vantolo && s.painted > 0 && minimalPaint > 0) roundRatios.push_back(s.painted / minimalPaint);
      if (vantolo && s.painted > 0 && tippPaint > 0) tippRatios.push_back(s.painted / tippPaint);
      bool type = p.then == TAfterStart::TypeHere && s.client;
      if (drill && s.client && OpenLesson(x, s.client)) {
        if (vantolo) ++lessonsOpened;
        type = true;
      }
      // Speech starts after the first paint and reads the problem: let it settle.
      x.Wait(drill ? 1500 : 1000);
      f.mib.push_back(ResidentMiB(s.pid));
      if (p.then == TAfterStart::TrainAndType && s.client && StartTraining(x, s.client)) {
        // Only the line being typed, not the lamps of its keyboard picture or its clock.
        TRect line = x.Area(s.client);
        line.x += 79;
        line.y += 68;
        line.w = 592;
        line.h = 37;
        x.Wait(300);
        for (const char c : tippKeys) {
          const char letter[2] = {c, 0};
          const char* keysym = c == ' ' ? "space" : c == ';' ? "semicolon" : letter;
          if (std::optional<double> ms = KeyToScreen(x, line, keysym)) f.keys.push_back(*ms);
          x.Wait(40);
        }
      }
      if (type) {
        const TRect area = x.Area(s.client);
        for (std::size_t k = 0; k < kKeys && k < sentence.size(); ++k) {
          const char c = sentence[k];
          const char letter[2] = {c, 0};
          if (std::optional<double> ms = KeyToScreen(x, area, c == ' ' ? "space" : letter)) f.keys.push_back(*ms);
          x.Wait(40);
        }
      }
      if (f.keys.size() > keysBefore) {
        const double keys = Median(std::vector<double>(f.keys.begin() + static_cast<long>(keysBefore), f.keys.end()));
        if (p.before) beforeKeys = keys;
        if (vantolo && beforeKeys > 0) beforeKeyRatios.push_back(keys / beforeKeys);
      }
      if (!drill) {
        Stop(s.pid);
        continue;
      }
      // Closed by its window, it removes its single-instance lock, so the next start
      // takes the usual path rather than the stale lock's.
      const TClosed closed = CloseByWindow(x, s);
      closeAnswered += vantolo && closed.answered ? 1 : 0;
      if (!closed.ended) {
        closeForced += vantolo ? 1 : 0;
        Stop(s.pid);
      }
    }
  }
  double ratioBase = -1, vantoloPaint = -1, vantoloMib = -1, tippPaint = -1, tippMib = -1, beforeMib = -1;
  std::vector<double> minimalKeys, vantoloKeys, tippKeyTimes, beforeKeyTimes;
  for (std::size_t i = 0; i < kPrograms; ++i) {
    const TFigures& f = figures[i];
    const double paint = Median(f.painted);
    std::printf(
        "firstpaint: %-20s frame mapped %6.1f ms  first paint %6.1f ms  resident %5.1f MiB  (%d rounds, medians)\n",
        programs[i].name, Median(f.mapped), paint, Median(f.mib), kRounds);
    if (programs[i].then == TAfterStart::TypeHere) {
      ratioBase = paint;
      minimalKeys = f.keys;
    }
    if (programs[i].then == TAfterStart::TrainAndType) {
      tippPaint = paint;
      tippMib = Median(f.mib);
      tippKeyTimes = f.keys;
    }
    if (programs[i].before) {
      beforeMib = Median(f.mib);
      beforeKeyTimes = f.keys;
    } else if (programs[i].then == TAfterStart::OpenLessonAndType) {
      vantoloPaint = paint;
      vantoloMib = Median(f.mib);
      vantoloKeys = f.keys;
    }
  }
  const double roundRatio = Median(roundRatios);
  if (ratioBase > 0 && vantoloPaint > 0)
    std::printf("firstpaint: Vantolo / minimal Qt window  ratio of medians %.2f  median of per-round ratios %.2f  (%zu "
                "rounds; first round %.1f ms)  target <= 1.30 (median of per-round ratios): %s\n",
                vantoloPaint / ratioBase, roundRatio, roundRatios.size(), vantoloFirst,
                roundRatio > 0 && roundRatio <= 1.30 ? "met" : "NOT met");
  const double tippRatio = Median(tippRatios);
  if (tippPaint > 0 && vantoloPaint > 0)
    std::printf("firstpaint: Vantolo / Tipp10 first paint  ratio of medians %.2f  median of per-round ratios %.2f  (%zu "
                "rounds)  target <= 1.00: %s\n",
                vantoloPaint / tippPaint, tippRatio, tippRatios.size(), tippRatio > 0 && tippRatio <= 1.0 ? "met" : "NOT met");
  std::printf("firstpaint: Vantolo closed by its window (WM_DELETE_WINDOW): %d of %d rounds needed Return after the "
              "close, %d needed SIGTERM/SIGKILL (expected 0 and 0)\n",
              closeAnswered, kRounds, closeForced);
  std::printf("firstpaint: Vantolo resident, lesson open, speech ready  %.1f MiB = %.1f MB  (%d of %d rounds opened "
              "the lesson)  target <= 38 MB: %s\n",
              vantoloMib, vantoloMib * 1.048576, lessonsOpened, kRounds,
              vantoloMib > 0 && vantoloMib * 1.048576 <= 38 ? "met" : "NOT met");
  if (tippMib > 0 && vantoloMib > 0)
    std::printf("firstpaint: resident after start, Tipp10 %.1f MiB  Vantolo / Tipp10 %.2f  target <= 1.00: %s\n", tippMib,
                vantoloMib / tippMib, vantoloMib <= tippMib ? "met" : "NOT met");
  std::printf("firstpaint: key to screen, minimal Qt window (a line edit)  median %.2f ms  p90 %.2f ms  (%zu keys)\n",
              Median(minimalKeys), Percentile90(minimalKeys), minimalKeys.size());
  if (tipp10)
    std::printf("firstpaint: key to screen, Tipp10 training line  median %.2f ms  p90 %.2f ms  (%zu keys)\n",
                Median(tippKeyTimes), Percentile90(tippKeyTimes), tippKeyTimes.size());
  const double keyMedian = Median(vantoloKeys);
  std::printf("firstpaint: key to screen, Vantolo drill  median %.2f ms  p90 %.2f ms  (%zu keys)  target median <= 1 ms: %s\n",
              keyMedian, Percentile90(vantoloKeys), vantoloKeys.size(),
              keyMedian >= 0 && keyMedian <= 1 ? "met" : "NOT met");
  const double minimalKey = Median(minimalKeys), tippKey = Median(tippKeyTimes);
  if (keyMedian > 0 && minimalKey > 0)
    std::printf("firstpaint: key to screen, Vantolo / minimal Qt line edit %.2f  target <= 0.80: %s\n",
                keyMedian / minimalKey, keyMedian <= 0.8 * minimalKey ? "met" : "NOT met");
  if (keyMedian > 0 && tippKey > 0)
    std::printf("firstpaint: key to screen, Vantolo / Tipp10 %.2f  target <= 0.90: %s\n", keyMedian / tippKey,
                keyMedian <= 0.9 * tippKey ? "met" : "NOT met");
  if (haveBefore) {
    std::printf("firstpaint: key to screen, Vantolo before  median %.2f ms  p90 %.2f ms  (%zu keys)\n",
                Median(beforeKeyTimes), Percentile90(beforeKeyTimes), beforeKeyTimes.size());
    std::printf("firstpaint: Vantolo / Vantolo before, medians of per-round ratios: first paint %.2f (%zu rounds)  key to "
                "screen %.2f (%zu rounds)  resident %.1f / %.1f MiB\n",
                Median(beforePaintRatios), beforePaintRatios.size(), Median(beforeKeyRatios), beforeKeyRatios.size(),
                vantoloMib, beforeMib);
  }
  x.Close();
  Stop(wm);
  Stop(xvfb);
  fs::remove_all(runtime, error);
  fs::remove_all(folder, error);
  return 0;
}
