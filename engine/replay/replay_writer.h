// Writes a replay as the run goes (format in replay.h). Records collect in memory and go to
// the file whole at every Flush, so a crash leaves the file cut at a record boundary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/replay/replay.h"

namespace eng {

class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();  // flushes and closes (without an End record unless Finish ran)
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates or truncates `path` and writes the file's head. False with *error on failure.
    bool Open(const std::string& path, const std::string& header, std::string* error);
    bool isOpen() const { return fd_ >= 0; }

    void Frame(uint64_t frame, float deltaSeconds, const InputEvents& events);
    void Outcome(uint64_t frame, uint8_t channel, int32_t value);
    void Checkpoint(uint64_t frame, const std::vector<ReplayField>& fields);
    // Writes what has collected. False (once logged) when the file cannot be written.
    bool Flush();
    // End record, flush, close.
    void Finish(uint64_t frameCount);

private:
    void Close();
    int fd_ = -1;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace eng
