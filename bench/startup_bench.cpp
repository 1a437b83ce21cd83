// Start-up figures: time from process start to the main window's first paint on the
// offscreen platform, and the resident memory after start. The program runs itself
// as a child several times; the child measures inside the process.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "main/programservices.h"
#include "main/ufmain.h"
#include "platform/fonts/fontsubst.h"
#include "shared/appdir.h"
#include "shared/settings.h"
#include "support/recordingmessenger.h"

namespace {

// CLOCK_MONOTONIC counts from one origin for every process on the machine, so the child can
// subtract a reading its parent took, and setting the wall clock does not disturb the figure.
long long NowMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // A line such as "VmRSS:   51200 kB" loses its six-character label, then the padding, and the
  // first field gives 51200.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    // A zero in `when` means nothing has painted yet, so later paints leave the first time alone.
    // Returning false lets the event go on to its receiver.
    if (event->type() == QEvent::Paint && when == 0) when = NowMicros();
    return false;
  }
  long long when = 0;
};

int Child(int argc, char** argv, long long spawnedAt, const QString& folder) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable has to be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  appdir::SetDataFolder(folder);
  FirstPaint paint;
  app.installEventFilter(&paint);
  TRecordingMessenger messenger;
  TSettings settings;
  TMainServices overrides;
  overrides.Messenger = &messenger;
  overrides.Settings = &settings;
  TProgramServices program;
  TfrmMain window(program.Services(overrides), nullptr, TfrmMain::TStartup::WindowFirst);
  window.show();
  // The outer timer fires once the event loop is running, so the 200 ms are counted from there and
  // not from before exec().
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(200, &app, &QCoreApplication::quit);
  });
  app.exec();
  // The parent splits this line at its single space: microseconds first, then kilobytes. Memory is
  // read while the window still exists.
  std::printf("%lld %ld\n", paint.when - spawnedAt, ResidentKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // This comes before the QCoreApplication below because a process may hold only one application
  // object and the child makes its own. Passing 1 for argc keeps the child's own arguments from
  // Qt.
  if (argc == 4 && QByteArray(argv[1]) == "--child") return Child(1, argv, QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]));

  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  // A settings file in place, as on every start but the first.
  appdir::SetDataFolder(folder.path());
  TSettings settings;
  SetDefaultSettings(settings, QSize(1280, 800));
  SaveSettings(settings);
  std::vector<double> paintMs, rssMb;
  for (int run = 0; run < 9; ++run) {
    QProcess child;
    // Read before start(), so that creating the process is part of the figure.
    const long long spawned = NowMicros();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::number(spawned), folder.path()});
    child.waitForFinished(30000);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    // Empty output still splits into one empty item, so a child that printed nothing is left out
    // here.
    if (figures.size() != 2) continue;
    paintMs.push_back(figures[0].toDouble() / 1000.0);
    rssMb.push_back(figures[1].toDouble() / 1024.0);
  }
  if (paintMs.empty()) {
    std::printf("startup: no figures\n");
    return 1;
  }
  // The two lists are sorted separately, so a median paint time and a median memory figure may
  // come from different runs. With nine runs the median is index 4.
  std::sort(paintMs.begin(), paintMs.end());
  std::sort(rssMb.begin(), rssMb.end());
  std::printf("startup: first paint after process start  median %.1f ms  (min %.1f, max %.1f, %zu runs; target <= 150 ms)\n",
              paintMs[paintMs.size() / 2], paintMs.front(), paintMs.back(), paintMs.size());
  std::printf("startup: resident memory after start       median %.1f MB  (min %.1f, max %.1f; target <= 60 MB)\n",
              rssMb[rssMb.size() / 2], rssMb.front(), rssMb.back());
  return 0;
}
