/*
 * Opens a compiled help file and hands out its objects as byte arrays, looked up by path. Opening
 * reads the file whole, has its structure checked, and only then asks chmlib for a handle, which
 * the object keeps until its destructor closes it. The system record then gives the names of the
 * contents, index, default topic and title. A file name there that is absent or leads to no object
 * is replaced by a search through the file list.
 */
#include "platform/help/chmfile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/help/chmapi.h"
#include "platform/help/chmcheck.h"
#include "platform/help/helptext.h"

namespace {

// chmlib calls this for each object it enumerates; context is the list that Files passes in. The
// size test comes first so that path[1] exists, which also leaves out the bare "/".
int CollectFile(struct chmFile*, struct chmUnitInfo* ui, void* context) {
  auto* files = static_cast<QStringList*>(context);
  const QString path = QString::fromUtf8(ui->path);
  // Objects whose names begin with "#" or "$" are the file's own records.
  if (path.size() > 1 && path.front() == QLatin1Char('/') && path[1] != QLatin1Char('#') &&
      path[1] != QLatin1Char('$'))
    files->push_back(path);
  return CHM_ENUMERATOR_CONTINUE;
}

// A zero-terminated string of a system-record entry.
QString EntryText(const QByteArray& data) {
  // Data without a zero byte is taken whole, so an entry that fills its length exactly keeps its
  // last character.
  const qsizetype end = data.indexOf('\0');
  return DecodeHelpText(end < 0 ? data : data.left(end));
}

// The table of an open file: loaded before its handle was made, so never null there.
const chmapi::Functions& Chm() { return *chmapi::Process(); }

}  // namespace

QString ChmObjectPath(const QString& path) {
  // "a.html", "./a.html" and "//a.html" all become "/a.html". A path already in this form comes
  // back unchanged, so it may be applied twice; an empty path becomes "/".
  QString p = path;
  while (p.startsWith(QLatin1String("./"))) p.remove(0, 2);
  while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
  return QLatin1Char('/') + p;
}

TChmFile::TChmFile(chmFile* handle, const QString& path) : handle_(handle), path_(path) {}

TChmFile::~TChmFile() { Chm().chm_close(handle_); }

std::unique_ptr<TChmFile> TChmFile::Open(const QString& path, QString* error) {
  auto fail = [error](const QString& why) -> std::unique_ptr<TChmFile> {
    if (error) *error = why;
    return nullptr;
  };
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("ファイルがありません。"));
  // Tested before readAll, which would bring the whole file into memory.
  if (file.size() > kMaxFileSize) return fail(QStringLiteral("ヘルプファイルが大きすぎます。"));
  // chmlib trusts what the file says of itself; only a file whose structure holds is handed over.
  if (!CheckChmStructure(file.readAll())) return fail(QStringLiteral("ヘルプファイルの形式ではないか、壊れています。"));
  file.close();
  std::string unavailable;
  const chmapi::Functions* chmlib = chmapi::Process(&unavailable);
  if (!chmlib)
    return fail(QStringLiteral("ヘルプファイルを読むライブラリ（chmlib）を読み込めません: ") +
                QString::fromStdString(unavailable));
  chmFile* handle = chmlib->chm_open(QFile::encodeName(path).constData());
  if (!handle) return fail(QStringLiteral("ヘルプファイルの形式ではないか、壊れています。"));
  // From here the object owns the handle, so an early return closes it through the destructor.
  std::unique_ptr<TChmFile> chm(new TChmFile(handle, path));
  chm->ReadSystemRecord();
  if (chm->Files().isEmpty()) return fail(QStringLiteral("ヘルプファイルにページがありません。"));
  return chm;
}

std::optional<QByteArray> TChmFile::Read(const QString& objectPath) const {
  chmUnitInfo ui{};
  const QByteArray name = ChmObjectPath(objectPath).toUtf8();
  // The limit counts UTF-8 bytes, not characters: a kana takes three.
  if (name.size() > CHM_MAX_PATHLEN) return std::nullopt;
  if (Chm().chm_resolve_object(handle_, name.constData(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
  // Compared unsigned and before the buffer is allocated, so a huge claimed length can neither
  // turn negative nor be reserved.
  if (ui.length > static_cast<LONGUINT64>(kMaxObjectSize)) return std::nullopt;
  QByteArray data(static_cast<qsizetype>(ui.length), '\0');
  // An empty object gives an empty array, which callers can tell from the nullopt of a missing
  // one.
  if (ui.length == 0) return data;
  const LONGINT64 got = Chm().chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(data.data()),
                                                  0, static_cast<LONGINT64>(ui.length));
  if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;
  return data;
}

bool TChmFile::Contains(const QString& objectPath) const {
  chmUnitInfo ui{};
  const QByteArray name = ChmObjectPath(objectPath).toUtf8();
  return name.size() <= CHM_MAX_PATHLEN &&
         Chm().chm_resolve_object(handle_, name.constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

QStringList TChmFile::Files() const {
  QStringList files;
  Chm().chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectFile, &files);
  return files;
}

void TChmFile::ReadSystemRecord() {
  // A version word, then entries of a 16-bit code, a 16-bit length and the data.
  if (const std::optional<QByteArray> record = Read(QStringLiteral("/#SYSTEM"))) {
    const QByteArray& r = *record;
    // Low byte first: 0x34 0x12 gives 0x1234. The unsigned casts keep bytes above 0x7F from
    // spreading their sign; the caller makes sure that at + 1 is inside the record.
    auto word = [&r](qsizetype at) {
      return static_cast<int>(static_cast<unsigned char>(r[at])) |
             (static_cast<int>(static_cast<unsigned char>(r[at + 1])) << 8);
    };
    qsizetype at = 4;
    while (at + 4 <= r.size()) {
      const int code = word(at);
      const int length = word(at + 2);
      at += 4;
      // An entry that runs past the record ends the loop, and the entries before it stay in force.
      // With a length of 6 and data starting at 8, the record must hold at least 14 bytes.
      if (at + length > r.size()) break;
      const QByteArray data = r.mid(at, length);
      at += length;
      switch (code) {
        case 0: contentsFile_ = EntryText(data); break;
        case 1: indexFile_ = EntryText(data); break;
        case 2: defaultTopic_ = EntryText(data); break;
        case 3: title_ = EntryText(data); break;
        default: break;
      }
    }
  }
  const QStringList files = Files();
  // The outer loop runs over the files, so the file's own order decides, not the order of the
  // endings: an ".htm" listed before an ".html" wins.
  auto firstEnding = [&files](const QStringList& endings) {
    for (const QString& f : files)
      for (const QString& e : endings)
        if (f.endsWith(e, Qt::CaseInsensitive)) return f;
    return QString();
  };
  if (contentsFile_.isEmpty() || !Contains(contentsFile_)) contentsFile_ = firstEnding({QStringLiteral(".hhc")});
  if (indexFile_.isEmpty() || !Contains(indexFile_)) indexFile_ = firstEnding({QStringLiteral(".hhk")});
  if (defaultTopic_.isEmpty() || !Contains(defaultTopic_)) {
    defaultTopic_ = Contains(QStringLiteral("/index.html"))
                        ? QStringLiteral("/index.html")
                        : firstEnding({QStringLiteral(".html"), QStringLiteral(".htm")});
  }
  // An empty name has to stay empty to mean "none"; ChmObjectPath would turn it into "/".
  if (!contentsFile_.isEmpty()) contentsFile_ = ChmObjectPath(contentsFile_);
  if (!indexFile_.isEmpty()) indexFile_ = ChmObjectPath(indexFile_);
  if (!defaultTopic_.isEmpty()) defaultTopic_ = ChmObjectPath(defaultTopic_);
}
