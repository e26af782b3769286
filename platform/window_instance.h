// The single-instance check: one running program per key (the window title, and in headless runs the
// game folder as well). A second start asks the first to come to the front and learns that it must end.
// Uses an abstract local socket named from the key, so nothing is written to disk and a crashed
// instance leaves nothing behind.
#pragma once
#include <string>

namespace plat {

// True when no other instance holds the key: this process holds it from now on. False when another
// instance does: it has been asked to come to the front.
bool AcquireSingleInstance(const std::string& key);
// Gives the key up (at exit, and in tests).
void ReleaseSingleInstance();
// Serves the requests of later instances that have arrived (a watcher thread receives them as they
// come, so a request is seen a moment after the later instance made it): each brings the window to the
// front. Called by the window's event pump without a system call; returns how many were served.
int ServeInstanceRequests();

}  // namespace plat
