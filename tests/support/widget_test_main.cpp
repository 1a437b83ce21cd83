// Test entry for widget tests: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "main/commandline.h"
#include "platform/fonts/fontsubst.h"

// Qt and fontconfig keep caches for the life of the process; leak reports of them are noise.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  // No sound card is needed: the dummy driver plays in real time into nothing.
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Run on X, the windows send their pictures as the program's do.
  commandline::UsePlainImageRequests();
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
