// The run-time loaders: every table binds from its library, a missing library or
// function is reported by name, and a process table loads once for all threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/help/chmapi.h"
#include "platform/libs/dynamiclibrary.h"
#include "platform/sound/sdlapi.h"
#include "platform/speechengine/espeakapi.h"
#include "platform/speechengine/mecabapi.h"

namespace {

// Loads a library's table and says whether every function was found.
using TableLoad = bool (*)(const std::string& library, std::string* error);

// One row for each run-time library. The loaders return different table types, so load reduces the
// result to found or not found, which lets one loop test them all. firstFunction is the name the
// error must hold when the table is asked of a library that lacks its functions.
struct TableCase {
  const char* name;
  TableLoad load;
  const char* library;
  const char* firstFunction;
};

std::vector<TableCase> Tables() {
  return {
      {"SDL2", [](const std::string& l, std::string* e) { return sound::sdlapi::Load(l, e) != nullptr; },
       sound::sdlapi::kLibrary, "SDL_SetHint"},
      {"espeak-ng", [](const std::string& l, std::string* e) { return speechengine::espeakapi::Load(l, e) != nullptr; },
       speechengine::espeakapi::kLibrary, "espeak_ng_InitializePath"},
      {"MeCab", [](const std::string& l, std::string* e) { return speechengine::mecabapi::Load(l, e) != nullptr; },
       speechengine::mecabapi::kLibrary, "mecab_new2"},
      {"chmlib", [](const std::string& l, std::string* e) { return chmapi::Load(l, e) != nullptr; },
       chmapi::kLibrary, "chm_open"},
  };
}

TEST(LibraryTables, EveryTableBindsFromItsInstalledLibrary) {
  for (const TableCase& t : Tables()) {
    std::string error;
    // The library name comes from the loader's own constant, so this needs the real libraries
    // installed on the test machine.
    EXPECT_TRUE(t.load(t.library, &error)) << t.name << ": " << error;
  }
}

TEST(LibraryTables, AMissingLibraryIsNamedInTheReason) {
  for (const TableCase& t : Tables()) {
    std::string error;
    EXPECT_FALSE(t.load("libvantolo-missing.so.9", &error)) << t.name;
    EXPECT_NE(error.find("libvantolo-missing.so.9"), std::string::npos) << t.name << ": " << error;
  }
}

TEST(LibraryTables, ALibraryWithoutTheFunctionsNamesTheFirstMissingOne) {
  const std::vector<TableCase> tables = Tables();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    // Each table asked of another table's library.
    const TableCase& t = tables[i];
    // The next row's library is used and the last row wraps round to the first: SDL2 is asked of
    // the espeak-ng library, and chmlib, at index 3, of SDL2's since (3 + 1) % 4 is 0. These
    // libraries exist, so the failure comes from the functions and not from the file.
    const char* other = tables[(i + 1) % tables.size()].library;
    std::string error;
    EXPECT_FALSE(t.load(other, &error)) << t.name << " from " << other;
    EXPECT_NE(error.find(t.firstFunction), std::string::npos) << t.name << ": " << error;
  }
}

// A table loaded through a loader that counts its calls.
struct Counted {
  // The default differs from the 42 both loaders set, so reading 42 shows that the table came from
  // a loader.
  int value = 0;
};
// Shared by both loaders and by all the tests here, so a test that checks the count sets it to 0
// first.
std::atomic<int> loads{0};
// Written without a lock, which holds only while CountingLoad runs on one thread at a time.
std::string lastName;

// The name picks the outcome: "missing" fails with a reason, "silent" fails and leaves error as it
// was, and another name gives a table holding 42. For "missing" the error pointer must not be
// null.
std::unique_ptr<const Counted> CountingLoad(const std::string& name, std::string* error) {
  ++loads;
  lastName = name;
  if (name == "missing") {
    *error = "missing: not here";
    return nullptr;
  }
  if (name == "silent") return nullptr;
  // Slow enough that the other threads come while it runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return std::make_unique<const Counted>(Counted{42});
}

TEST(ProcessLibrary, LoadsOnceForThreadsThatComeTogether) {
  loads = 0;
  platformlibs::TProcessLibrary<Counted> library("present", &CountingLoad);
  // Sized before the threads start, so the vector never moves and each thread writes only to its
  // own slot.
  std::vector<const Counted*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, i] { seen[i] = library.Get(nullptr); });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(loads, 1);
  for (const Counted* c : seen) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(c->value, 42);
  }
  std::string error = "untouched";
  EXPECT_EQ(library.Get(&error), seen[0]);
  EXPECT_EQ(error, "untouched") << "a loaded table reports no error";
}

TEST(ProcessLibrary, AFailedLoadIsNotTriedAgainAndKeepsItsReason) {
  loads = 0;
  platformlibs::TProcessLibrary<Counted> library("present", &CountingLoad);
  // Before the first Get, this replaces the name given to the constructor. lastName below shows
  // which one reached the loader.
  library.UseLibrary("missing");
  for (int i = 0; i < 3; ++i) {
    // A fresh string in each round, so the same text three times with a single load proves that
    // the reason was kept.
    std::string error;
    EXPECT_EQ(library.Get(&error), nullptr);
    EXPECT_EQ(error, "missing: not here");
  }
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(lastName, "missing");
  // Once loaded (or failed), another name changes nothing.
  library.UseLibrary("present");
  EXPECT_EQ(library.Get(nullptr), nullptr);
  EXPECT_EQ(loads, 1);
}

// The "silent" loader writes no reason, so a text holding the name must have been made by
// TProcessLibrary itself.
TEST(ProcessLibrary, AFailureWithoutAReasonStillSaysWhichLibrary) {
  platformlibs::TProcessLibrary<Counted> library("silent", &CountingLoad);
  std::string error;
  EXPECT_EQ(library.Get(&error), nullptr);
  EXPECT_NE(error.find("silent"), std::string::npos) << error;
}

// A leased table: loaded by the first lease, closed by the last, loaded anew after.
std::atomic<int> closes{0};
// Takes over the table, which is freed when the parameter goes out of scope. Reading the value
// first shows that the table was still alive when it was handed over.
void CountingClose(std::unique_ptr<const Counted> table) {
  EXPECT_EQ(table->value, 42);
  ++closes;
}

// Has no delay and leaves lastName alone, because the thread test may load up to 1600 times; at 50
// ms each that would take 80 seconds.
std::unique_ptr<const Counted> QuickLoad(const std::string& name, std::string* error) {
  ++loads;
  if (name == "missing") {
    *error = "missing: not here";
    return nullptr;
  }
  return std::make_unique<const Counted>(Counted{42});
}

TEST(LeasedLibrary, LoadedWhileALeaseLivesClosedWithTheLastLoadedAgainAfter) {
  loads = 0;
  closes = 0;
  platformlibs::TLeasedLibrary<Counted> library("present", &QuickLoad, &CountingClose);
  EXPECT_FALSE(library.Loaded());
  auto first = library.Acquire(nullptr);
  auto second = library.Acquire(nullptr);
  ASSERT_NE(first, nullptr);
  // Both leases point to the same table, so the second Acquire did not load.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(loads, 1);
  // Dropping one of two leases must not close the table; only the last one does.
  first.reset();
  EXPECT_TRUE(library.Loaded()) << "closed while a lease lives";
  EXPECT_EQ(closes, 0);
  second.reset();
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(closes, 1);
  auto again = library.Acquire(nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->value, 42);
  EXPECT_EQ(loads, 2);
  again.reset();
  EXPECT_EQ(closes, 2);
}

TEST(LeasedLibrary, AFailedLoadIsNotTriedAgainAndKeepsItsReason) {
  loads = 0;
  closes = 0;
  platformlibs::TLeasedLibrary<Counted> library("missing", &QuickLoad, &CountingClose);
  for (int i = 0; i < 3; ++i) {
    std::string error;
    EXPECT_EQ(library.Acquire(&error), nullptr);
    EXPECT_EQ(error, "missing: not here");
  }
  EXPECT_EQ(loads, 1);
  // A load that failed left no table, so there is nothing to pass to the close function.
  EXPECT_EQ(closes, 0);
}

TEST(LeasedLibrary, ThreadsTakingAndDroppingLeasesNeverUseAClosedTable) {
  loads = 0;
  closes = 0;
  platformlibs::TLeasedLibrary<Counted> library("present", &QuickLoad, &CountingClose);
  std::atomic<int> seen{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        auto lease = library.Acquire(nullptr);
        if (lease && lease->value == 42) ++seen;  // a closed table is freed: the sanitizer build sees a use
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // All 1600 leases must have been granted and have read 42.
  EXPECT_EQ(seen, 8 * 200);
  EXPECT_FALSE(library.Loaded());
  // How often the table was loaded depends on how the threads overlap, so no fixed number is
  // expected, only that each load was matched by a close.
  EXPECT_EQ(loads.load(), closes.load());
}

}  // namespace
