// fontconfig started on a worker thread, joined by its first user (or at exit).
#include "platform/font_config.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace plat {
namespace {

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
  s.worker = std::thread([&s] { s.ok = FcInit() == FcTrue; });
}

bool FontConfigReady() {
  StartFontConfig();
  Start& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.worker.joinable()) s.worker.join();
  return s.ok;
}

}  // namespace plat
