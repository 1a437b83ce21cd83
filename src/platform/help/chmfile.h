#pragma once
// A compiled help file read with chmlib: its pages, pictures and the names its
// system record gives (default topic, contents, index, title).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct chmFile;

class TChmFile {
 public:
  ~TChmFile();
  TChmFile(const TChmFile&) = delete;
  TChmFile& operator=(const TChmFile&) = delete;

  // Opens the file; null, with the reason in *error, when it is missing or not a
  // compiled help file.
  static std::unique_ptr<TChmFile> Open(const QString& path, QString* error = nullptr);

  QString Path() const { return path_; }
  // An object of the file by its path ("/page.html" or "page.html"; letter case is
  // ignored); nullopt when there is none or it cannot be read whole.
  std::optional<QByteArray> Read(const QString& objectPath) const;
  bool Contains(const QString& objectPath) const;
  // Every file object (no folders, no system objects), in the file's order.
  QStringList Files() const;

  // From the system record, falling back on what the file holds.
  QString DefaultTopic() const { return defaultTopic_; }
  QString ContentsFile() const { return contentsFile_; }
  QString IndexFile() const { return indexFile_; }
  QString Title() const { return title_; }

  // The largest object read; a damaged directory could claim any length.
  static constexpr qint64 kMaxObjectSize = 32 * 1024 * 1024;
  // The largest help file opened; it is read whole to check its structure.
  static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

 private:
  TChmFile(chmFile* handle, const QString& path);
  void ReadSystemRecord();

  chmFile* handle_;
  QString path_;
  QString defaultTopic_, contentsFile_, indexFile_, title_;
};

// "/" + path without leading "/" or "./"; the form chmlib looks objects up by.
QString ChmObjectPath(const QString& path);
