// fontconfig's start, with the sanitizer's leak check off while its configuration is read.
#include "platform/fontconfig_init.h"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_disable();
extern "C" void __lsan_enable();
#endif

namespace plat {

bool InitFontconfig() {
  static const bool ready = [] {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const bool ok = FcInit() == FcTrue;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return ok;
  }();
  return ready;
}

}  // namespace plat
