// Lesson files: the line rules, the check and the drill order. A lesson that passes
// the check is written back and read again unchanged, and every practice record of
// it gives five figures.

#include "fuzzsupport.h"
#include "lesson/lesson.h"
#include "shared/textrules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TLesson lesson;
  lesson.FLines = textrules::SplitLines(bytes);
  std::string error;
  const bool valid = CheckLessonLines(error, lesson.FLines);
  FUZZ_CHECK(valid == error.empty());
  FUZZ_CHECK(lesson.FLines.empty() || lesson.FLines.size() % 3 == 0);
  if (!valid) return 0;

  BuildOrder(lesson, size % 2 == 1);
  FUZZ_CHECK(lesson.FOrder.size() == lesson.FLines.size() / 3);
  for (std::size_t i = 0; i < lesson.FOrder.size(); ++i) {
    TFigures figures = ReadFigures(lesson.FLines[static_cast<std::size_t>(lesson.FOrder[i].LineIndex) + 2]);
    figures[0] += 1;
    FUZZ_CHECK(WriteBackRecord(lesson, static_cast<std::int32_t>(i), figures));
  }
  // What the program writes back is a lesson that reads back as it was written.
  const std::string written = textrules::JoinLinesCrLf(lesson.FLines);
  textrules::Lines again = textrules::SplitLines(written);
  std::string againError;
  FUZZ_CHECK(CheckLessonLines(againError, again));
  FUZZ_CHECK(again == lesson.FLines);
  return 0;
}
