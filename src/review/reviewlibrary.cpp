/*
 * Turns lesson files into the problem list that scheduling works on, and turns a chosen queue back
 * into a lesson to drill. ScanLibrary and GatherQueue both read files through ReadLessonLines, so
 * they agree on what a lesson is, and both number problems by groups of three lines, starting at
 * 1. ReadReviewState pairs the scan with schedules built from the history rows. No file content is
 * kept between calls, so an edit made after the scan is noticed when the queue is gathered.
 */
#include "review/reviewlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

#include "browser/browsercore.h"
#include "history/historystore.h"
#include "shared/textform.h"
#include "shared/textrules.h"

namespace review {

namespace {

// The file's lines when it is a lesson the drill would load.
std::optional<textrules::Lines> ReadLessonLines(const QString& path) {
  std::optional<textform::TDecoded> decoded = ReadCheckedLesson(path);
  if (!decoded) return std::nullopt;
  return std::move(decoded->Lines);
}

}  // namespace

std::vector<TLibraryProblem> ScanLibrary(const QString& dataFolder) {
  const QDir root(dataFolder);
  const QString top = QDir::cleanPath(dataFolder);
  // The data folder's own lessons, then those of its first-level folders.
  QStringList files;
  TEntryList entries;
  ScanFolder(top, entries, false);
  for (const TFileEntry& e : entries) {
    const QString path = top + QLatin1Char('/') + e.Name;
    if (IsShellFolder(path)) {
      // One level deep: a folder found inside this one is not entered, because its entries are
      // tested by file name alone.
      TEntryList inside;
      ScanFolder(path, inside, false);
      for (const TFileEntry& f : inside)
        if (IsTextFileName(f.Name)) files.append(path + QLatin1Char('/') + f.Name);
    } else if (IsTextFileName(e.Name)) {
      files.append(path);
    }
  }
  std::vector<std::pair<QString, QString>> lessons;  // (name below the folder, path)
  for (const QString& path : files) lessons.emplace_back(root.relativeFilePath(path), path);
  std::sort(lessons.begin(), lessons.end());

  std::vector<TLibraryProblem> library;
  for (const auto& [name, path] : lessons) {
    const std::optional<textrules::Lines> lines = ReadLessonLines(path);
    if (!lines) continue;
    // The English is the middle line of a group, and an incomplete group at the end is dropped: 7
    // lines give problems 1 and 2, from the lines at index 1 and 4.
    for (std::size_t i = 0; i + 2 < lines->size(); i += 3)
      library.push_back({name, static_cast<std::int32_t>(i / 3 + 1), (*lines)[i + 1]});
  }
  return library;
}

TLesson GatherQueue(const std::vector<TQueueItem>& queue, const QString& dataFolder, QStringList* skipped) {
  const QDir root(dataFolder);
  std::map<QString, std::optional<textrules::Lines>> files;
  TLesson lesson;
  for (const TQueueItem& item : queue) {
    const TLibraryProblem& p = item.Problem;
    auto it = files.find(p.Lesson);
    // A failed read is stored as an empty entry, so a lesson is read once per call however many of
    // its problems are queued.
    if (it == files.end()) it = files.emplace(p.Lesson, ReadLessonLines(root.filePath(p.Lesson))).first;
    const auto at = static_cast<std::size_t>(p.Problem - 1) * 3;
    const std::optional<textrules::Lines>& lines = it->second;
    // The order of the tests matters. A problem number below 1 makes the unsigned offset wrap, so
    // it is ruled out first; then the lines must exist before their size is asked, and the size
    // must fit before the English is compared. Problem 3 starts at index 6 and needs at least 9
    // lines.
    if (p.Problem < 1 || !lines || at + 2 >= lines->size() || (*lines)[at + 1] != p.English) {
      if (skipped && !skipped->contains(p.Lesson)) skipped->append(p.Lesson);
      continue;
    }
    lesson.FLines.insert(lesson.FLines.end(), lines->begin() + static_cast<std::ptrdiff_t>(at),
                         lines->begin() + static_cast<std::ptrdiff_t>(at + 3));
    // Pushed together with the three lines above, so that sources and line groups stay in step.
    lesson.FSources.push_back({root.filePath(p.Lesson), static_cast<std::int32_t>(at), p.English});
  }
  BuildOrder(lesson, false);
  return lesson;
}

}  // namespace review

namespace review {

std::optional<TReviewState> ReadReviewState(THistoryStore& store, const QString& dataFolder) {
  std::optional<TSchedules> schedules = store.Read<std::optional<TSchedules>>(
      [](const THistoryDatabase* db) -> std::optional<TSchedules> {
        if (!db) return std::nullopt;
        return BuildSchedules(db->AllRows());
      });
  // Without a usable history the folder is not scanned at all.
  if (!schedules) return std::nullopt;
  return TReviewState{ScanLibrary(dataFolder), std::move(*schedules)};
}

}  // namespace review
