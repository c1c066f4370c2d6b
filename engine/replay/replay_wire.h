// Byte-level pieces of the replay format shared by the writer and the reader (internal).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/replay/replay.h"

namespace eng::replay_wire {

inline constexpr char kMagic[8] = {'T', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};

enum class Kind : uint8_t { Frame = 1, Outcome = 2, Checkpoint = 3, End = 4 };

// Bounds a well-formed file never comes near; anything past them is a damaged file.
inline constexpr uint32_t kMaxHeaderBytes = 4u << 20;
inline constexpr uint32_t kMaxEventsPerFrame = 1u << 16;
inline constexpr uint32_t kMaxTextBytes = 1u << 16;
inline constexpr uint32_t kMaxFields = 1u << 16;
inline constexpr uint32_t kMaxValuesPerField = 1u << 16;

inline void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutF32(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
inline void PutFields(std::string& out, const std::vector<ReplayField>& fields) {
    PutU32(out, static_cast<uint32_t>(fields.size()));
    for (const ReplayField& f : fields) {
        out.push_back(static_cast<char>(f.name.size() & 0xff));
        out.push_back(static_cast<char>((f.name.size() >> 8) & 0xff));
        out += f.name.substr(0, 0xffff);
        PutU32(out, static_cast<uint32_t>(f.values.size()));
        for (int64_t v : f.values) PutU64(out, static_cast<uint64_t>(v));
    }
}

}  // namespace eng::replay_wire
