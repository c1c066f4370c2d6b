// What differs between the desktop program and the browser page at the program's edges. Each
// host has its own file (host_desktop.cpp, web/browser_host.cpp); the build picks one.
#pragma once

#include <memory>

#include "apps/tuoluo/options.h"

namespace eng {
class Prefs;
}

namespace app::host {

// A plain run opens the store inside the engine rather than on the command line (a browser
// page has mounted its file system by then; the desktop opens it first to refuse a second
// game before a window shows).
bool OpensStoreInEngine();
// Plays the run. `prefs`: the store when the command line opened it, else null.
int Run(const Options& options, std::unique_ptr<eng::Prefs> prefs);
// The program ended before (or without) handing frames to a host loop, with its exit code.
void Ended(int code);

}  // namespace app::host
