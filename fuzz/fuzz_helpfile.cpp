// The help file reader: any bytes as a compiled help file open cleanly or are refused
// with a reason, never crash or hang; what opens gives its objects and contents.

#include <QString>

#include "fuzzsupport.h"
#include "platform/help/chmcheck.h"
#include "platform/help/chmfile.h"
#include "platform/help/helpsitemap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)CheckChmStructure(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The same bytes as the text of a contents file.
  (void)FlattenSitemap(ParseSitemap(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))));

  QString why;
  const std::unique_ptr<TChmFile> file = TChmFile::Open(fuzzsupport::WriteFile(QStringLiteral("Vanto.chm"), bytes), &why);
  if (!file) {
    FUZZ_CHECK(!why.isEmpty());
    return 0;
  }
  for (const QString& object : file->Files()) (void)file->Read(object);
  if (const auto contents = file->Read(file->ContentsFile()))
    (void)FlattenSitemap(ParseSitemap(QString::fromUtf8(*contents)));
  return 0;
}
