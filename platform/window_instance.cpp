// The single-instance check on an abstract local socket: the first instance listens on a name made
// from the key; a later one finds the name taken, connects, asks for the front and ends. A watcher
// thread sleeps on the socket and counts the requests, so the event pump only reads a counter.
#include "platform/window_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/window.h"

namespace plat {
namespace {

int g_listen = -1;
int g_stop[2] = {-1, -1};  // a byte written to [1] ends the watcher
// The watcher of this process; a forked child inherits the pointer but not the thread, and drops it.
std::thread* g_watcher = nullptr;
pid_t g_watcher_owner = 0;
std::atomic<int> g_requests{0};

// Accepts and counts every connection until the stop pipe becomes readable (stop_fd < 0: only those
// waiting now).
void Watch(int listen_fd, int stop_fd) {
  for (;;) {
    pollfd fds[2] = {{listen_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    // Without a stop pipe: one look, no wait.
    if (poll(fds, stop_fd >= 0 ? 2 : 1, stop_fd >= 0 ? -1 : 0) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (stop_fd < 0 && !fds[0].revents) return;
    if (fds[1].revents) return;
    for (;;) {
      int c = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) break;
      close(c);
      g_requests.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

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
    if (pipe2(g_stop, O_CLOEXEC) == 0) {
      g_watcher = new std::thread(Watch, g_listen, g_stop[0]);
      g_watcher_owner = getpid();
    } else {
      g_stop[0] = g_stop[1] = -1;
    }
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
  if (g_watcher && g_watcher_owner == getpid()) {
    const char stop = 's';
    ssize_t n = write(g_stop[1], &stop, 1);
    (void)n;
    g_watcher->join();
    delete g_watcher;
  }
  g_watcher = nullptr;
  for (int& fd : g_stop) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  if (g_listen >= 0) close(g_listen);
  g_listen = -1;
  g_requests.store(0);
}

int ServeInstanceRequests() {
  if (g_listen >= 0 && !g_watcher) Watch(g_listen, -1);  // no watcher: look now
  if (g_requests.load(std::memory_order_relaxed) == 0) return 0;
  const int served = g_requests.exchange(0);
  if (served) {
    std::fprintf(stderr, "window: another start brought this window to the front\n");
    SetForegroundWindow();
  }
  return served;
}

}  // namespace plat
