#include "platform/fonts/fontsubst.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace fontsubst {
namespace {

// The first of the candidates that is installed, followed by the others as fallbacks.
QStringList Candidates(const QStringList& preferred) {
  const QStringList families = QFontDatabase::families();
  QStringList found;
  for (const QString& name : preferred)
    if (families.contains(name, Qt::CaseInsensitive)) found << name;
  for (const QString& name : preferred)
    if (!found.contains(name)) found << name;
  return found;
}

}  // namespace

void RegisterFontSubstitutions() {
  const QStringList gothic = Candidates({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                         QStringLiteral("TakaoPGothic")});
  const QStringList mincho = Candidates({QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                         QStringLiteral("Noto Serif CJK JP"), QStringLiteral("TakaoPMincho"),
                                         QStringLiteral("IPAPGothic")});
  for (const QString& name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                              QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")})
    QFont::insertSubstitutions(name, gothic);
  for (const QString& name : {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                              QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho")})
    QFont::insertSubstitutions(name, mincho);
}

}  // namespace fontsubst
