// Lesson load timing: read + check + order of generated lessons of 30,000 and
// 300,000 lines, their ratio, and the memory the large load takes at its peak.

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "support/tempdatafolder.h"

// Live and peak heap bytes, counted by the global allocation functions.
namespace {
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void* CountedAlloc(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = gLive.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void CountedFree(void* p) {
  if (!p) return;
  gLive.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

// A lesson of `lines` lines: Japanese lines of 20 double-byte characters, English
// sentences of about 45 bytes, every other record filled in.
std::string MakeLesson(int lines) {
  std::string out;
  out.reserve(static_cast<std::size_t>(lines) * 36);
  const std::string kanji = "\x8A\xBF\x8E\x9A\x82\xB1\x82\xEA\x82\xCD\x83y\x83\x93\x82\xC5\x82\xB7\x95\\";
  for (int k = 0; k < lines / 3; ++k) {
    out += kanji + kanji + std::to_string(k) + "\r\n";
    out += "This is sentence number " + std::to_string(k) + " of the lesson.\r\n";
    out += (k % 2 ? std::string("3,1,0,0,0") : std::string()) + "\r\n";
  }
  return out;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct TTimes {
  double pieces;  // read file + split + check + order
  double load;    // ReadLesson as the drill calls it (with the backup write)
};

TTimes Measure(const QString& path, int runs) {
  std::vector<double> pieces, loads;
  for (int r = 0; r < runs; ++r) {
    {
      const auto t0 = Clock::now();
      TLesson lesson;
      std::string bytes;
      if (!textrules::ReadFileBytes(path, bytes)) std::abort();
      lesson.FLines = textrules::SplitLines(bytes);
      std::string error;
      if (!CheckLessonLines(error, lesson.FLines)) std::abort();
      BuildOrder(lesson, true);
      pieces.push_back(Ms(Clock::now() - t0));
    }
    {
      const auto t0 = Clock::now();
      TLesson lesson;
      std::string error;
      if (!ReadLesson(lesson, path, true, error)) std::abort();
      loads.push_back(Ms(Clock::now() - t0));
    }
  }
  return {Median(pieces), Median(loads)};
}

}  // namespace

int main() {
  TempDataFolder folder;
  const int runs = 7;
  const QString small = folder.write("small.txt", MakeLesson(30000));
  const std::string bigBytes = MakeLesson(300000);
  const QString big = folder.write("big.txt", bigBytes);

  const TTimes s = Measure(small, runs);
  const TTimes b = Measure(big, runs);

  std::printf("lesson load, median of %d runs\n", runs);
  std::printf("  30,000 lines:  read+check+order %8.2f ms   with backup write %8.2f ms\n", s.pieces, s.load);
  std::printf("  300,000 lines: read+check+order %8.2f ms   with backup write %8.2f ms  (%.1f MB file)\n", b.pieces,
              b.load, static_cast<double>(bigBytes.size()) / 1e6);
  std::printf("  ratio 300k/30k: %.2f (read+check+order), %.2f (with backup)\n", b.pieces / s.pieces, b.load / s.load);
  std::printf("  target: 300,000 lines <= 150 ms: %s\n", b.load <= 150.0 ? "met" : "NOT met");

  // Peak heap of one large load, above what was live before it.
  {
    const std::size_t before = gLive.load();
    gPeak.store(before);
    TLesson lesson;
    std::string error;
    if (!ReadLesson(lesson, big, true, error)) std::abort();
    const std::size_t held = gLive.load() - before;
    std::printf("  300,000-line load: peak heap %.1f MB, held after load %.1f MB\n",
                static_cast<double>(gPeak.load() - before) / 1e6, static_cast<double>(held) / 1e6);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("  process peak resident set: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
