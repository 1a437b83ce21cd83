#pragma once
// A problem of the loaded lesson as the history's readers see it: the main window
// hands these out and the statistics window ranks them.

#include <cstdint>
#include <string>

struct TLessonProblem {
  std::int32_t Number = 0;  // 1-based place in the file
  std::string English;
  bool Checked = false;     // its check mark is set
};
