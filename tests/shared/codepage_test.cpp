#include <gtest/gtest.h>

#include "shared/codepage.h"

TEST(Codepage, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(codepage::IsLeadByte(static_cast<unsigned char>(b)), lead) << b;
  }
}

TEST(Codepage, RoundTrip) {
  // ASCII, hiragana, kanji, the 0x5C trail bytes of ソ and 表, half-width katakana, the ideographic space.
  const QString text = QStringLiteral("Abc これはペンです。ソ表ｶﾀｶﾅ　~\\");
  const auto bytes = codepage::FromUnicode(text);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->find("\x83\x5c"), std::string::npos);  // ソ
  EXPECT_NE(bytes->find("\x95\x5c"), std::string::npos);  // 表
  EXPECT_NE(bytes->find("\xb6\xc0\xb6\xc5"), std::string::npos);  // ｶﾀｶﾅ
  EXPECT_EQ(codepage::ToUnicode(*bytes), text);
}

TEST(Codepage, UndecodableBytesBecomeReplacementCharacters) {
  // A lone lead byte at the end, and a lead byte followed by a line break.
  EXPECT_EQ(codepage::ToUnicode("ab\x82"), QStringLiteral("ab\uFFFD"));
  EXPECT_EQ(codepage::ToUnicode("\x82\r\nx"), QStringLiteral("\uFFFD\r\nx"));
  // 0xFD-0xFF are not characters of the code page.
  EXPECT_EQ(codepage::ToUnicode("\xfd" "a"), QStringLiteral("\uFFFDa"));
}

TEST(Codepage, UnrepresentableCharacterIsNamed) {
  qsizetype bad = -1;
  EXPECT_FALSE(codepage::FromUnicode(QStringLiteral("ab\u00e9c"), &bad).has_value());
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(codepage::FromUnicodeLossy(QStringLiteral("ab\u00e9c")), "ab?c");
  EXPECT_EQ(codepage::FromUnicodeLossy(QStringLiteral("x\U0001F600y")), "x?y");
  // Every character the code page cannot hold, however many, and the rest as they are.
  QString many;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    many += QStringLiteral("\u00e9\u65e5a");
    expected += "?\x93\xfa" "a";
  }
  EXPECT_EQ(codepage::FromUnicodeLossy(many), expected);
}
