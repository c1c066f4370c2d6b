#include <string_view>

#include "engine/replay/replay.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

// A replay file from arbitrary bytes: it reads or it says why not; what it reads is whole.
int ReplayFile(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    eng::Replay replay;
    std::string error;
    bool ok = eng::ParseReplay(bytes, &replay, &error);
    if (ok != error.empty()) __builtin_trap();
    if (!ok) return 0;
    for (size_t i = 0; i < replay.checkpoints.size(); ++i) {
        const eng::ReplayCheckpoint& c = replay.checkpoints[i];
        eng::HashReplayFields(c.fields);
        if (i > 0) eng::DescribeCheckpointDifference(replay.checkpoints[i - 1].fields, c.fields);
    }
    return 0;
}

}  // namespace fuzz
