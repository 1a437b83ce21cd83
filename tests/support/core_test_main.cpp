// Test entry for logic tests: a QCoreApplication, no display.
#include <gtest/gtest.h>

#include <QCoreApplication>

// Qt and fontconfig keep caches for the life of the process; leak reports of them are noise.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  // No sound card is needed: the dummy driver plays in real time into nothing.
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
