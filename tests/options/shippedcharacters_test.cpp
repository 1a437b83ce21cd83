// The characters shipped in "Msagent/Chars" of the data folder, where "参照" starts:
// each loads as a character, one of them is animated.

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>

#include "platform/agent/characterwindow.h"

TEST(ShippedCharacters, EachLoadsAndOneIsAnimated) {
  const QDir chars(QStringLiteral(VANTOLO_DATA_DIR "/Msagent/Chars"));
  const QStringList files = chars.entryList(QDir::Files);
  EXPECT_GE(files.size(), 2);
  int animated = 0;
  for (const QString& name : files) {
    const QString path = chars.filePath(name);
    agent::CharacterWindow window(path);
    const QImage frame = window.CurrentFrame().toImage();
    ASSERT_FALSE(frame.isNull()) << name.toStdString();
    EXPECT_TRUE(frame.hasAlphaChannel()) << name.toStdString();
    // The corners are see-through: the character never stands on a square.
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0) << name.toStdString();
    EXPECT_EQ(qAlpha(frame.pixel(frame.width() - 1, frame.height() - 1)), 0) << name.toStdString();
    QImageReader reader(path);
    if (reader.supportsAnimation() && reader.imageCount() > 1) ++animated;
  }
  EXPECT_GE(animated, 1);
}
