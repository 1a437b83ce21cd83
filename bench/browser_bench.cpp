// Library browser figures: scanning a folder of 10,000 files and filling the file list
// in each of the four view styles, laid out and painted once (offscreen platform).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "benchsupport.h"
#include "browser/librarybrowser.h"
#include "platform/fonts/fontsubst.h"
#include "platform/shellicons/shellicons.h"
#include "shared/settings.h"

namespace {

using benchsupport::Measure;
using benchsupport::TTimings;

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first; it
  // also overrides a value from the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();

  constexpr int kFiles = 10000;
  QTemporaryDir folder;
  // Numbers are padded to five digits: i = 8 gives "Lesson 00008.txt" and i = 9 "notes_00009.bak",
  // in all 9,000 lessons and 1,000 others.
  for (int i = 0; i < kFiles; ++i) {
    // Nine in ten are lessons; the rest other files the list leaves out.
    const QString name = i % 10 == 9 ? QStringLiteral("notes_%1.bak").arg(i, 5, 10, QLatin1Char('0'))
                                     : QStringLiteral("Lesson %1.txt").arg(i, 5, 10, QLatin1Char('0'));
    // f closes at the end of each turn, so open descriptors do not pile up and the file is written
    // out before the scan.
    QFile f(folder.path() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly)) {
      std::printf("browser: cannot write the fixture\n");
      return 1;
    }
    f.write("x\r\n");
  }

  TSettings settings;
  TImageList images = CreateBrowserImageList();
  AddShellIcons(images);
  TLibraryBrowser browser(TBrowserConfig::MainWindow(folder.path(), &images, settings));
  browser.resize(800, 400);
  browser.setSizes({160, 640});
  browser.show();
  QApplication::processEvents();

  const TTimings scan = Measure(9, [&] { browser.ScanFolder(folder.path()); });
  std::printf("browser: scan of %d files                      median %6.1f ms  (min %.1f, max %.1f)\n", kFiles,
              scan.median, scan.min, scan.max);

  const char* names[] = {"large icons", "small icons", "list", "details"};
  // The style's value also indexes names, so their order has to follow the values of TListStyle,
  // with kLargeIcons as 0.
  for (int style = kLargeIcons; style <= kDetails; ++style) {
    settings.SetFileListStyle(static_cast<TListStyle>(style));
    // One untimed pass in the new style keeps the cost of the switch itself out of the seven
    // samples.
    browser.ScanFolder(folder.path());
    browser.FillFileList();
    QApplication::processEvents();
    const TTimings fill = Measure(7, [&] {
      browser.ScanFolder(folder.path());
      browser.FillFileList();
      QAbstractItemView* view = browser.ActiveListView();
      // Forces the layout now instead of leaving it to a later event; repaint below likewise draws
      // before it returns, where update would only queue the painting.
      view->doItemsLayout();
      view->viewport()->repaint();
      QApplication::processEvents();
    });
    std::printf("browser: scan + fill + paint, %-12s       median %6.1f ms  (min %.1f, max %.1f; %zu items%s)\n",
                names[style], fill.median, fill.min, fill.max, browser.ListModel()->Rows().size(),
                style == kDetails ? "; target <= 100 ms" : "");
  }
  return 0;
}
