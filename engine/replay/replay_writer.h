// Writes a replay as the run goes (format in replay.h). Records collect in memory and go to
// the file whole at every Flush, so a crash leaves the file cut at a record boundary. The
// head is written beside the target and renamed over it, so a file that was there is only
// replaced by a replay; a write that fails (a full disk) cuts the file back to its last
// whole record and ends the recording there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/input/input_events.h"
#include "engine/replay/replay.h"

namespace eng {

class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();  // flushes and closes (without an End record unless Finish ran)
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Writes the file's head and puts it in place of `path`. False with *error on failure.
    bool Open(const std::string& path, const std::string& header, std::string* error);
    bool isOpen() const { return file_.fd() >= 0; }
    // Why recording stopped early; empty while all went in.
    const std::string& failure() const { return failure_; }

    void Frame(uint64_t frame, float deltaSeconds, const InputEvents& events);
    void Outcome(uint64_t frame, uint8_t channel, int32_t value);
    void Checkpoint(uint64_t frame, const std::vector<ReplayField>& fields);
    // Writes what has collected. False (once logged) when the file cannot be written.
    bool Flush();
    // End record, flush, close.
    void Finish(uint64_t frameCount);

private:
    void Close();
    OutputFile file_;
    std::string buffer_;
    std::string failure_;
    uint64_t kept_ = 0;       // bytes on disk, ending at a record boundary
    uint64_t lastFrame_ = 0;  // frames recorded, for the message
    uint64_t keptFrames_ = 0;
    bool failed_ = false;
};

}  // namespace eng
