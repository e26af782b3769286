// fontconfig started on a worker thread, joined by its first user (or at exit).
#include "platform/font_config.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_disable();
extern "C" void __lsan_enable();
#endif

namespace plat {
namespace {

// Parts of the configuration stay allocated, unreferenced, until the process ends: the leak check
// is off in this thread while it is read.
bool Init() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  const bool ok = FcInit() == FcTrue;
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return ok;
}

struct Start {
  std::mutex lock;
  std::thread worker;
  bool begun = false;
  bool ok = false;
  ~Start() {
    if (worker.joinable()) worker.join();
  }
};

Start& S() {
  static Start s;
  return s;
}

}  // namespace

void StartFontConfig() {
  Start& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.begun) return;
  s.begun = true;
  s.worker = std::thread([&s] { s.ok = Init(); });
}

bool FontConfigReady() {
  StartFontConfig();
  Start& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.worker.joinable()) s.worker.join();
  return s.ok;
}

}  // namespace plat
