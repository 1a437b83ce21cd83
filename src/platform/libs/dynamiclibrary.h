#pragma once
// Shared libraries opened at run time instead of at start: a library the first
// window does not need costs nothing until its first use.

#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platformlibs {

// Opens `name` (a soname or a path) with every symbol bound now. Null, with the
// loader's reason in *error, when it cannot be opened.
void* OpenLibrary(const std::string& name, std::string* error);
void CloseLibrary(void* library);

// Whether a file `soname` is in one of the directories the loader searches for this
// process (LD_LIBRARY_PATH, the run path, the system's); nothing is opened.
bool LibraryOnSearchPath(const std::string& soname);
// The first of those directories that holds `soname`; empty when none does.
std::string LibraryFolder(const std::string& soname);

// The address of `symbol` in `library`; null, with the reason in *error, when it has none.
void* FindSymbol(void* library, const char* symbol, std::string* error);

template <typename Fn>
bool BindFunction(void* library, const char* symbol, Fn*& fn, std::string* error) {
  void* address = FindSymbol(library, symbol, error);
  fn = reinterpret_cast<Fn*>(address);
  return address != nullptr;
}

// One library's function table for the whole process, loaded by the first Get
// (from any thread; callers racing with it wait for it). A library that cannot be
// loaded is not tried again: every Get reports the same reason. The library stays
// open until the process ends, since threads and callbacks of its own may outlive
// any caller.
template <typename Functions>
class TProcessLibrary {
 public:
  using Loader = std::unique_ptr<const Functions> (*)(const std::string& name, std::string* error);

  TProcessLibrary(std::string name, Loader load) : name_(std::move(name)), load_(load) {}
  TProcessLibrary(const TProcessLibrary&) = delete;
  TProcessLibrary& operator=(const TProcessLibrary&) = delete;

  const Functions* Get(std::string* error) {
    std::call_once(once_, [this] {
      std::string name;
      {
        std::lock_guard lock(nameMutex_);
        name = name_;
      }
      functions_ = load_(name, &failure_);
      if (!functions_ && failure_.empty()) failure_ = name + ": cannot be loaded";
    });
    if (!functions_ && error) *error = failure_;
    return functions_.get();
  }

  // The library the first Get loads (or loaded).
  std::string Name() {
    std::lock_guard lock(nameMutex_);
    return name_;
  }

  // Loads `name` instead; has an effect only before the first Get.
  void UseLibrary(std::string name) {
    std::lock_guard lock(nameMutex_);
    name_ = std::move(name);
  }

 private:
  std::once_flag once_;
  std::mutex nameMutex_;
  std::string name_;
  Loader load_;
  std::unique_ptr<const Functions> functions_;
  std::string failure_;
};

// A library loaded only while it is in use: Acquire loads it when no lease is held
// (from any thread) and hands out a lease; when the last lease is dropped, `close`
// ends the library's own state and closes it, so that a library the start needs only
// for a check costs nothing until its real use. A library that cannot be loaded is
// not tried again: every Acquire reports the same reason.
template <typename Functions>
class TLeasedLibrary {
 public:
  using Loader = std::unique_ptr<const Functions> (*)(const std::string& name, std::string* error);
  using Closer = void (*)(std::unique_ptr<const Functions> functions);

  TLeasedLibrary(std::string name, Loader load, Closer close)
      : name_(std::move(name)), load_(load), close_(close) {}
  TLeasedLibrary(const TLeasedLibrary&) = delete;
  TLeasedLibrary& operator=(const TLeasedLibrary&) = delete;

  // The table, loaded if no lease holds it; it stays loaded while the lease lives.
  std::shared_ptr<const Functions> Acquire(std::string* error) {
    const Functions* table = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!functions_) {
        if (failure_.empty()) {
          functions_ = load_(name_, &failure_);
          if (!functions_ && failure_.empty()) failure_ = name_ + ": cannot be loaded";
        }
        if (!functions_) {
          if (error) *error = failure_;
          return nullptr;
        }
      }
      ++leases_;
      table = functions_.get();
    }
    // Made outside the lock: should it fail, the lease is given back through Release.
    return std::shared_ptr<const Functions>(table, [this](const Functions*) { Release(); });
  }

  bool Loaded() const {
    std::lock_guard lock(mutex_);
    return functions_ != nullptr;
  }

  // Loads `name` from the next load on.
  void UseLibrary(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
  }

 private:
  void Release() {
    // Under the lock, so that an Acquire racing with the last release waits for the
    // library to be closed and then loads it anew, rather than sharing a closing one.
    std::lock_guard lock(mutex_);
    if (--leases_ == 0) close_(std::move(functions_));
  }

  mutable std::mutex mutex_;
  std::string name_;
  Loader load_;
  Closer close_;
  std::unique_ptr<const Functions> functions_;
  std::size_t leases_ = 0;
  std::string failure_;
};

}  // namespace platformlibs

// Declares one table member per function, typed by the library's own declaration.
#define VANTOLO_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
// Looks one function up for Load; a missing one closes the library and fails.
#define VANTOLO_BIND_FUNCTION(name)                                                 \
  if (!::platformlibs::BindFunction(library, #name, functions->name, error)) {     \
    ::platformlibs::CloseLibrary(library);                                          \
    return nullptr;                                                                 \
  }

// Defines, in the namespace of a library's table, the Load, Process and UseLibrary
// its header declares: Load opens the library and binds every function of the list
// FUNCTIONS; Process and UseLibrary go to one table for the process, made at the
// first call and never destroyed (the library's threads and callbacks may run until
// the process ends).
#define VANTOLO_DEFINE_PROCESS_LIBRARY(FUNCTIONS)                                                 \
  std::unique_ptr<const Functions> Load(const std::string& name, std::string* error) {           \
    void* library = ::platformlibs::OpenLibrary(name, error);                                   \
    if (!library) return nullptr;                                                                \
    auto functions = std::make_unique<Functions>();                                              \
    FUNCTIONS(VANTOLO_BIND_FUNCTION)                                                             \
    return functions;                                                                            \
  }                                                                                              \
  static ::platformlibs::TProcessLibrary<Functions>& ProcessLibrary() {                         \
    static auto* library = new ::platformlibs::TProcessLibrary<Functions>(kLibrary, &Load);     \
    return *library;                                                                             \
  }                                                                                              \
  const Functions* Process(std::string* error) { return ProcessLibrary().Get(error); }          \
  void UseLibrary(std::string library) { ProcessLibrary().UseLibrary(std::move(library)); }
