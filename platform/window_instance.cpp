// The single-instance check on an abstract local socket: the first instance listens on a name made
// from the key; a later one finds the name taken, connects, asks for the front and ends.
#include "platform/window_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/window.h"

namespace plat {
namespace {

int g_listen = -1;

sockaddr_un AddressFor(const std::string& key, socklen_t* len) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  char name[96];
  int n = std::snprintf(name, sizeof name, "corvanta5-instance-%u-%016llx", static_cast<unsigned>(getuid()),
                        static_cast<unsigned long long>(h));
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  a.sun_path[0] = '\0';  // abstract: no file, gone with the process
  std::memcpy(a.sun_path + 1, name, static_cast<size_t>(n));
  *len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return a;
}

}  // namespace

bool AcquireSingleInstance(const std::string& key) {
  ReleaseSingleInstance();
  socklen_t len = 0;
  sockaddr_un a = AddressFor(key, &len);
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return true;  // no sockets: nothing can be checked, so run
  if (bind(s, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(s, 8) == 0) {
    g_listen = s;
    return true;
  }
  int bind_error = errno;
  close(s);
  if (bind_error != EADDRINUSE) return true;
  int c = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c >= 0) {
    if (connect(c, reinterpret_cast<sockaddr*>(&a), len) == 0) {
      const char req = 'R';
      ssize_t sent = send(c, &req, 1, MSG_NOSIGNAL);
      (void)sent;
    }
    close(c);
  }
  return false;
}

void ReleaseSingleInstance() {
  if (g_listen >= 0) close(g_listen);
  g_listen = -1;
}

int ServeInstanceRequests() {
  if (g_listen < 0) return 0;
  int served = 0;
  for (;;) {
    int c = accept4(g_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;
    close(c);
    ++served;
  }
  if (served) {
    std::fprintf(stderr, "window: another start brought this window to the front\n");
    SetForegroundWindow();
  }
  return served;
}

}  // namespace plat
