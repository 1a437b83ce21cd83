// Merge timing: 20 lessons of 5,000 problems each (every fifth problem checked),
// read, checked, collected and written as one lesson, as the merge window runs it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "merge/checkedmerge.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

namespace {

std::string MakeLesson(int lesson, int problems) {
  std::string out;
  const std::string kanji = "\x8A\xBF\x8E\x9A\x82\xB1\x82\xEA\x82\xCD\x83y\x83\x93\x82\xC5\x82\xB7\x95\\";
  for (int k = 0; k < problems; ++k) {
    out += kanji + kanji + std::to_string(lesson) + "-" + std::to_string(k) + "\r\n";
    out += "This is sentence number " + std::to_string(k) + " of the lesson.\r\n";
    // The test for 5 comes first, so odd multiples of 5 are checked too: of k = 0 to 9, 0 and 5
    // are checked, 1, 3, 7 and 9 get the other marks, and 2, 4, 6 and 8 stay blank.
    out += (k % 5 == 0 ? std::string("3,1,1,0,0") : k % 2 ? std::string("2,0,0,0,0") : std::string()) + "\r\n";
  }
  return out;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sorts its own copy, so the caller's order stays. The list must not be empty; seven runs give the
// element at index 3.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  TempDataFolder folder;
  constexpr int kLessons = 20;
  constexpr int kProblems = 5000;
  QStringList sources;
  std::vector<std::string> lessons;
  std::size_t bytes = 0;
  for (int i = 0; i < kLessons; ++i) {
    lessons.push_back(MakeLesson(i, kProblems));
    bytes += lessons.back().size();
    sources << folder.write(QStringLiteral("lesson%1.txt").arg(i, 2, 10, QLatin1Char('0')), lessons.back());
  }

  const int runs = 7;
  std::vector<double> whole, collect;
  std::size_t problems = 0;
  for (int r = 0; r < runs; ++r) {
    {
      TScriptedInputBox inputBox;
      // The answer is queued before the clock starts, and each run gets a fresh box.
      inputBox.answers.push_back(QStringLiteral("Checked.txt"));
      TRecordingMessenger messenger;
      const auto t0 = Clock::now();
      const merge::TMergeOutcome outcome =
          merge::MergeChecked(inputBox, messenger, folder.path() + QLatin1Char('/'), sources);
      whole.push_back(Ms(Clock::now() - t0));
      // A run that wrote nothing or showed a message aborts the benchmark, so its time never
      // reaches the median.
      if (outcome.WrittenPath.isEmpty() || !messenger.texts.isEmpty()) std::abort();
    }
    {
      const auto t0 = Clock::now();
      merge::TCheckedCollector collector;
      for (int i = 0; i < kLessons; ++i) collector.Add(sources[i], lessons[static_cast<std::size_t>(i)]);
      const std::string out = collector.OutputBytes();
      collect.push_back(Ms(Clock::now() - t0));
      problems = collector.ProblemCount();
    }
  }
  const double w = Median(whole);
  std::printf("merge of %d lessons x %d problems (%.1f MB), %zu problems taken, median of %d runs\n", kLessons,
              kProblems, static_cast<double>(bytes) / 1e6, problems, runs);
  std::printf("  check + collect + join in memory: %8.2f ms\n", Median(collect));
  std::printf("  whole run (read, check, collect, atomic write): %8.2f ms\n", w);
  std::printf("  target: whole run <= 200 ms: %s\n", w <= 200.0 ? "met" : "NOT met");
  return 0;
}
