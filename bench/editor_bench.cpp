// Lesson editor figures on a 300,000-line lesson (100,000 problems): the format check
// (core, and in the window with the check column filled), loading the file into the
// window, and typing at its end with the check column shown (offscreen platform).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "benchsupport.h"
#include "editor/editorhost.h"
#include "editor/editortext.h"
#include "editor/editorwidgets.h"
#include "editor/formatcheck.h"
#include "editor/linetextview.h"
#include "editor/ufeditor.h"
#include "platform/fonts/fontsubst.h"
#include "platform/screens/screenplace.h"
#include "platform/shellicons/shellicons.h"
#include "shared/settings.h"
#include "shared/textrules.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"
#include "support/testeditorhost.h"

namespace {

using benchsupport::Clock;
using benchsupport::Measure;
using benchsupport::Ms;
using benchsupport::TTimings;

// problems * 3 lines: a Japanese sentence of about twenty characters, an English
// sentence, a practice record on every other problem; every tenth problem broken.
QString MakeLesson(int problems) {
  QString text;
  // Room for the longest problem with a five-digit k: 24 characters of Japanese, 46 for the
  // English line with both its line breaks, 10 for the record, together 80. Up to 100,000 problems
  // the text is therefore built without growing its buffer.
  text.reserve(problems * 80);
  for (int k = 0; k < problems; ++k) {
    // A broken problem has an odd k, so it also carries a practice record: k = 9 gives "No
    // Japanese here 9", the English sentence and "3,1,0,0,0".
    text += k % 10 == 9 ? QStringLiteral("No Japanese here %1").arg(k)
                        : QStringLiteral("漢字これはペンです。問題番号%1の文です。").arg(k);
    text += QStringLiteral("\nThis is sentence number %1 of the lesson.\n").arg(k);
    // Without a record the line is still there, only empty, which keeps each problem at three
    // lines.
    text += k % 2 ? QStringLiteral("3,1,0,0,0\n") : QStringLiteral("\n");
  }
  return text;
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

// The process's resident set now, in MiB.
double ResidentMib() {
  // Linux only. The line reads like "VmRSS:   204800 kB": the label is cut off, the first word
  // taken and KiB turned into MiB, here 200. The result is 0 when the file cannot be opened or has
  // no such line.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();

  const QString small = MakeLesson(10000);
  const QString big = MakeLesson(100000);
  auto check = [](const QString& text) {
    const editortext::TEncodedLines lines(text);
    const TFormatResult result = CheckFormat(lines.Lines());
    // The lesson is built with broken problems, so a count of zero means the check did not do its
    // work; the run ends rather than report a time for it.
    if (result.ErrorCount == 0) std::abort();
  };
  const TTimings c30 = Measure(7, [&] { check(small); });
  const TTimings c300 = Measure(7, [&] { check(big); });
  std::printf("editor: format check (encode + judge), 30,000 lines   median %7.1f ms\n", c30.median);
  std::printf(
      "editor: format check (encode + judge), 300,000 lines  median %7.1f ms  (min %.1f, max %.1f)"
      "  target <= 300 ms: %s\n",
      c300.median, c300.min, c300.max, Verdict(c300.median <= 300));
  // The texts differ tenfold in lines, so a quadratic step in the check would push this ratio
  // towards 100.
  std::printf("        ratio 300k/30k %.1f (linear: about 10)\n", c300.median / c30.median);

  QTemporaryDir folder;
  const QString path = folder.path() + QStringLiteral("/big.txt");
  {
    // The block ends before the window is built: f is then flushed and closed, so Open finds the
    // whole file, and the encoded bytes are released before resident memory is read.
    const std::optional<std::string> bytes = editortext::ToFileBytes(big);
    QFile f(path);
    if (!bytes || !f.open(QIODevice::WriteOnly)) return 1;
    f.write(bytes->data(), static_cast<qint64>(bytes->size()));
    std::printf("        file %.1f MB\n", static_cast<double>(bytes->size()) / 1e6);
  }

  TSettings settings;
  SetDefaultSettings(settings, QSize(1280, 800));
  TTestEditorHost host;
  host.folder = folder.path() + QLatin1Char('/');
  TRecordingMessenger messenger;
  TScriptedQuestioner questioner;
  TScriptedInputBox inputBox;
  TScriptedFileDialogs dialogs;
  TDesktopScreens screens;
  // The services are handed over as pointers to the locals above, which therefore have to outlive
  // the window.
  TEditorServices services{&messenger, &questioner, &inputBox, &dialogs, &screens, &settings};
  auto* w = new TfrmEditor(services, host);
  // The window's parts and commands, by their designer names.
  auto* textBox = w->findChild<TEditorText*>(QStringLiteral("RichEdit1"));
  auto* column = w->findChild<TCheckColumn*>(QStringLiteral("RichEdit2"));
  auto* open = w->findChild<QAction*>(QStringLiteral("Open"));
  auto* checkFormat = w->findChild<QAction*>(QStringLiteral("CheckFrmt1"));
  auto* errorCount = w->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
  // findChild gives null when either the object name or the type does not match, so renaming a
  // part in the window ends the benchmark here with exit code 1.
  if (!textBox || !column || !open || !checkFormat || !errorCount) return 1;
  w->resize(800, 600);
  w->show();
  QApplication::processEvents();

  // Each load replaces a short text, as when the learner opens the file.
  std::vector<double> loads;
  double residentBefore = 0;
  double residentAfter = 0;
  for (int run = 0; run < 5; ++run) {
    textBox->setPlainText(QStringLiteral("x"));
    // The short text must not count as an unsaved edit when Open is triggered.
    textBox->setModified(false);
    QApplication::processEvents();
    // Memory is read around the first load only, since later ones can reuse what the text before
    // them gave back. The strings small and big are alive at both readings and so cancel out of
    // the difference.
    if (run == 0) residentBefore = ResidentMib();
    const auto start = Clock::now();
    // Through the Open command: the fake dialog answers the path, a failure is a message.
    dialogs.openAnswers = {path};
    open->trigger();
    // A message here means the load failed, and its time would say nothing.
    if (!messenger.texts.isEmpty()) std::abort();
    // Still inside the timed span, so layout and painting queued by the load are counted with it.
    QApplication::processEvents();
    loads.push_back(Ms(Clock::now() - start));
    if (run == 0) residentAfter = ResidentMib();
  }
  const TTimings load = benchsupport::Summarise(std::move(loads));
  std::printf(
      "editor: load of the 300,000-line file into the window  median %7.1f ms  (min %.1f, max %.1f)"
      "  target <= 500 ms: %s\n",
      load.median, load.min, load.max, Verdict(load.median <= 500));
  std::printf("        resident memory grew by %.1f MiB with the first load of the text\n",
              residentAfter - residentBefore);

  const TTimings windowCheck = Measure(5, [&] {
    checkFormat->trigger();
    QApplication::processEvents();
  });
  std::printf(
      "editor: format check in the window, column filled     median %7.1f ms  (min %.1f, max %.1f)"
      "  target <= 300 ms: %s\n",
      windowCheck.median, windowCheck.min, windowCheck.max, Verdict(windowCheck.median <= 300));
  std::printf("        %s\n", errorCount->text().toUtf8().constData());

  // Typing at the end of the text with the check column shown and aligned.
  textBox->setFocus();
  textBox->MoveCaret(TEditorText::TMove::End);
  QApplication::processEvents();
  std::vector<double> keys;
  for (int i = 0; i < 200; ++i) {
    // Every twentieth key is Return: i = 19, 39 and so on to 199, which makes 10 line breaks among
    // 190 letters.
    const bool lineBreak = i % 20 == 19;
    const int key = lineBreak ? Qt::Key_Return : Qt::Key_A;
    const QString text = lineBreak ? QStringLiteral("\r") : QStringLiteral("a");
    // The span covers press, release and the events they queue, so a sample includes the repaint
    // and not just the handling of the key.
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(textBox, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(textBox, &release);
    QApplication::processEvents();
    keys.push_back(Ms(Clock::now() - start));
  }
  // Both columns have to start at the same line, or the check marks would stand beside the wrong
  // text.
  if (textBox->FirstVisibleLine() != column->FirstVisibleLine())
    std::printf("editor: columns NOT level after typing\n");
  std::sort(keys.begin(), keys.end());
  const double median = keys[keys.size() / 2];
  // With 200 samples this is index 190, the smallest of the ten slowest. Line breaks are also ten,
  // so if they are the slowest keys, this is the quickest of them. The verdict below is judged on
  // this figure, not on the median.
  const double p95 = keys[keys.size() * 95 / 100];
  std::printf(
      "editor: one key at the end, column shown and aligned  median %7.2f ms  (95th %.2f, max %.2f)"
      "  target <= 16 ms: %s\n",
      median, p95, keys.back(), Verdict(p95 <= 16));
  // Loading in pieces: reading and decoding the file, and the text box taking the text.
  const TTimings read = Measure(5, [&] {
    // A fresh string in each run, so that its allocation is part of the time, as in a first read.
    std::string bytes;
    if (!textrules::ReadFileBytes(path, bytes)) std::abort();
    if (editortext::FromFileBytes(bytes).isEmpty()) std::abort();
  });
  std::printf("        of the load: read + decode %.1f ms; the rest is the text box taking the lines\n",
              read.median);
  textBox->setModified(false);
  // Deleted by hand while the services, the host and the application it was built on still exist;
  // as locals of main they end only at the return.
  delete w;
  return 0;
}
