// A replay: what reached the game every frame, so a run can be played again exactly.
//
// The file is binary, little-endian, written as the run goes:
//   "TLREPLAY" u32 format-version   u32 header-length  header (JSON text, the caller's)
//   then records, each a u8 kind followed by its body:
//     Frame       u64 frame  f32 delta-seconds  u32 event-count  events
//                 (event: u8 type  f32 x  f32 y  u32 text-length  text)
//     Outcome     u64 frame  u8 channel  i32 value      (a decision made by chance or a person)
//     Checkpoint  u64 frame  u64 hash  u32 field-count  fields
//                 (field: u16 name-length  name  u32 value-count  i64 values)
//     End         u64 frame-count                       (the run ended normally)
// Frames are numbered from 0 without gaps. A file cut at a record boundary (the recording
// program died) reads as far as it goes; a record cut in the middle is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_events.h"

namespace eng {

inline constexpr uint32_t kReplayFormatVersion = 1;

// One named group of whole numbers of a checkpoint, e.g. a top's rounded position.
struct ReplayField {
    std::string name;
    std::vector<int64_t> values;
    bool operator==(const ReplayField&) const = default;
};

struct ReplayCheckpoint {
    uint64_t frame = 0;
    uint64_t hash = 0;
    std::vector<ReplayField> fields;
};

struct ReplayOutcome {
    uint64_t frame = 0;
    uint8_t channel = 0;
    int32_t value = 0;
};

struct ReplayFrame {
    float deltaSeconds = 0;
    InputEvents events;
};

struct Replay {
    uint32_t formatVersion = kReplayFormatVersion;
    std::string header;  // JSON text
    std::vector<ReplayFrame> frames;
    std::vector<ReplayOutcome> outcomes;        // in the order they were made
    std::vector<ReplayCheckpoint> checkpoints;  // by frame
    bool finished = false;                      // an End record closed the file
};

// The hash a checkpoint carries over its fields.
uint64_t HashReplayFields(const std::vector<ReplayField>& fields);

// Reads a whole replay. False with one line in *error saying what is wrong and where: not a
// replay, another format version, a record cut short, counts past what the file can hold.
bool ParseReplay(std::string_view bytes, Replay* out, std::string* error);
// Reads the file at `path` (at most kMaxReplayBytes) and parses it.
bool ReadReplayFile(const std::string& path, Replay* out, std::string* error);
inline constexpr size_t kMaxReplayBytes = size_t{64} << 20;

// "field: recorded [..] replayed [..]" for the first field that differs, "" when none.
std::string DescribeCheckpointDifference(const std::vector<ReplayField>& recorded,
                                         const std::vector<ReplayField>& replayed);

}  // namespace eng
