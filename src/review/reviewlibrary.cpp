#include "review/reviewlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

#include "browser/browsercore.h"
#include "shared/textform.h"
#include "shared/textrules.h"

namespace review {

namespace {

// The file's lines when it is a lesson the drill would load.
std::optional<textrules::Lines> ReadLessonLines(const QString& path) {
  std::string bytes;
  if (!textrules::ReadFileBytes(path, bytes) || bytes.find('\0') != std::string::npos) return std::nullopt;
  textform::TDecoded decoded = textform::Decode(bytes);
  std::string error;
  if (decoded.BadLine || !CheckLessonLines(error, decoded.Lines)) return std::nullopt;
  return std::move(decoded.Lines);
}

void AddTextFiles(const QString& folder, QStringList& files) {
  TEntryList entries;
  ScanFolder(folder, entries, false);
  for (const TFileEntry& e : entries) {
    const QString path = folder + QLatin1Char('/') + e.Name;
    if (IsTextFileName(e.Name) && !IsShellFolder(path)) files.append(path);
  }
}

}  // namespace

std::vector<TLibraryProblem> ScanLibrary(const QString& dataFolder) {
  const QDir root(dataFolder);
  const QString top = QDir::cleanPath(dataFolder);
  QStringList files;
  AddTextFiles(top, files);
  TEntryList entries;
  ScanFolder(top, entries, false);
  for (const TFileEntry& e : entries) {
    const QString folder = top + QLatin1Char('/') + e.Name;
    if (IsShellFolder(folder)) AddTextFiles(folder, files);
  }
  std::vector<std::pair<QString, QString>> lessons;  // (name below the folder, path)
  for (const QString& path : files) lessons.emplace_back(root.relativeFilePath(path), path);
  std::sort(lessons.begin(), lessons.end());

  std::vector<TLibraryProblem> library;
  for (const auto& [name, path] : lessons) {
    const std::optional<textrules::Lines> lines = ReadLessonLines(path);
    if (!lines) continue;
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
    if (it == files.end()) it = files.emplace(p.Lesson, ReadLessonLines(root.filePath(p.Lesson))).first;
    const auto at = static_cast<std::size_t>(p.Problem - 1) * 3;
    const std::optional<textrules::Lines>& lines = it->second;
    if (p.Problem < 1 || !lines || at + 2 >= lines->size() || (*lines)[at + 1] != p.English) {
      if (skipped && !skipped->contains(p.Lesson)) skipped->append(p.Lesson);
      continue;
    }
    lesson.FLines.insert(lesson.FLines.end(), lines->begin() + static_cast<std::ptrdiff_t>(at),
                         lines->begin() + static_cast<std::ptrdiff_t>(at + 3));
    lesson.FSources.push_back({root.filePath(p.Lesson), static_cast<std::int32_t>(at), p.English});
  }
  BuildOrder(lesson, false);
  return lesson;
}

}  // namespace review
