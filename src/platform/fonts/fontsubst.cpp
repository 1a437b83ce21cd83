#include "platform/fonts/fontsubst.h"

#include <QFont>
#include <QStringList>

namespace fontsubst {

void RegisterFontSubstitutions() {
  // Qt takes the first installed family of a substitution list, so the order alone
  // decides: the IPA fonts, which share the metrics of the faces asked for, whenever
  // they are installed. Whether a family is installed is not asked here: its name as
  // listed follows the locale ("IPA Pゴシック" under a Japanese one).
  const QStringList pGothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                               QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                               QStringLiteral("TakaoPGothic")};
  const QStringList pMincho = {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                               QStringLiteral("Noto Serif CJK JP"), QStringLiteral("TakaoPMincho"),
                               QStringLiteral("IPAPGothic")};
  // The fixed-pitch faces to the fixed-pitch IPA fonts.
  const QStringList gothic = QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                                         QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")} +
                             pGothic;
  const QStringList mincho =
      QStringList{QStringLiteral("IPAMincho"), QStringLiteral("TakaoMincho")} + pMincho;
  for (const QString& name : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")})
    QFont::insertSubstitutions(name, pGothic);
  for (const QString& name : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")})
    QFont::insertSubstitutions(name, gothic);
  for (const QString& name : {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho")})
    QFont::insertSubstitutions(name, pMincho);
  for (const QString& name : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho")})
    QFont::insertSubstitutions(name, mincho);
}

}  // namespace fontsubst
