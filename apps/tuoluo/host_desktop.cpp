/*
 * Leaves opening the store to the command line, passes the run to RunGame and needs no work at the
 * end.
 */
#include "apps/tuoluo/host.h"
#include "apps/tuoluo/session.h"
#include "engine/prefs/prefs.h"

namespace app::host {

bool OpensStoreInEngine() {
    return false;
}

int Run(const Options& options, std::unique_ptr<eng::Prefs> prefs) {
    return RunGame(options, std::move(prefs));
}

void Ended(int) {}

}  // namespace app::host
