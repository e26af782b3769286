// The largest single heap block requested while a scope is alive, seen through the address
// sanitizer's allocation hook; Available() is false in builds without the sanitizer.
#pragma once
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (g++ ships the runtime without its interface headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, size_t),
                                                         void (*on_free)(const volatile void*));
#endif

class AllocPeak {
 public:
  AllocPeak() {
    Install();
    Peak().store(0);
  }
  static bool Available() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
  }
  size_t Largest() const { return Peak().load(); }

 private:
  static std::atomic<size_t>& Peak() {
    static std::atomic<size_t> largest{0};
    return largest;
  }
  static void Install() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
      __sanitizer_install_malloc_and_free_hooks(
          [](const volatile void*, size_t size) {
            size_t seen = Peak().load(std::memory_order_relaxed);
            while (size > seen && !Peak().compare_exchange_weak(seen, size)) {
            }
          },
          [](const volatile void*) {});
      return true;
    }();
    (void)installed;
#endif
  }
};
