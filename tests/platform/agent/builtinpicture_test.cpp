// The built-in character is drawn when it is first shown: hidden, it loads no SVG
// renderer (its own process: nothing may have drawn an SVG picture before).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/agent/characterwindow.h"

// The built-in picture lives in the agent library's resources.
static void InitAgentResources() { Q_INIT_RESOURCE(agent); }

namespace {

// Drawing an SVG picture through an image reader loads Qt's SVG image plugin; whether
// the SVG library itself is linked into the test depends on the build's link flags.
bool SvgRendererLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return true;
  return maps.readAll().contains("imageformats/libqsvg.so");
}

TEST(BuiltInPicture, HiddenItLoadsNoSvgRendererShownItIsDrawnAndCut) {
  InitAgentResources();
  ASSERT_FALSE(SvgRendererLoaded()) << "loaded before the test";
  agent::CharacterWindow window{QString()};
  EXPECT_FALSE(SvgRendererLoaded()) << "made with the window";
  window.SetComposited(false);
  window.MoveTo(QPoint(10, 10));
  EXPECT_FALSE(SvgRendererLoaded()) << "placing it or choosing the mask draws nothing";
  EXPECT_TRUE(window.mask().isEmpty()) << "no mask before the picture is drawn";

  window.Appear(true);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.size(), QImageReader(QStringLiteral(":/agent/character.svg")).size())
      << "the size the picture asks for, known before it was drawn";
  const QImage image = window.CurrentFrame().toImage();
  ASSERT_EQ(image.size(), window.size());
  EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "corner is transparent";
  EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "the body is opaque";
  // Without a compositor the shown window is cut to the figure.
  const QRegion mask = window.mask();
  EXPECT_TRUE(mask.contains(QPoint(image.width() / 2, image.height() / 2)));
  EXPECT_FALSE(mask.contains(QPoint(0, image.height() - 1)));
}

}  // namespace
