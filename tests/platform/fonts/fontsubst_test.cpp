// The program's Japanese face names resolve to the IPA fonts with Noto CJK installed
// beside them, in this process's locale and, in a child process, under a Japanese one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QProcess>

namespace {

QString Resolved(const QString& family) {
  QFont font(family);
  font.setPixelSize(16);
  return QFontInfo(font).family();
}

TEST(FontSubstitution, FacesResolveToTheIpaFontsBesideNotoCjk) {
  ASSERT_TRUE(Resolved(QStringLiteral("Noto Sans CJK JP")).startsWith(QStringLiteral("Noto Sans CJK")))
      << "fonts-noto-cjk is not installed: the test needs both font sets";
  const struct {
    const char* face;
    QStringList expected;  // the family's names, English and Japanese
  } cases[] = {
      {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPA Pゴシック"}},
      {"MS PGothic", {"IPAPGothic", "IPA Pゴシック"}},
      {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPA P明朝"}},
      {"ＭＳ ゴシック", {"IPAGothic", "IPAゴシック"}},
  };
  for (const auto& c : cases) {
    const QString family = Resolved(QString::fromUtf8(c.face));
    EXPECT_TRUE(c.expected.contains(family)) << c.face << " resolves to " << family.toStdString();
  }
}

TEST(FontSubstitution, AJapaneseLocaleChangesNothing) {
  if (qEnvironmentVariable("LANG").startsWith(QStringLiteral("ja"))) GTEST_SKIP() << "this is the child";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Fontconfig lists the families by their Japanese names under this language.
  env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
  env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ja"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=FontSubstitution.FacesResolveToTheIpaFontsBesideNotoCjk")});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

}  // namespace
