/*
 * Gathers the records of a running game in buffer_ and puts them on disk in whole batches. Open
 * writes the head at once; Frame, Outcome and Checkpoint only append to memory, until Flush,
 * Finish or Close writes them out. kept_ is the file length known to be good, to which a failed
 * write is cut back. While no file is open, the recording calls do nothing, so callers need not
 * check.
 */
#include "engine/replay/replay_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/replay/replay_wire.h"

namespace eng {

ReplayWriter::~ReplayWriter() {
    Close();
}

bool ReplayWriter::Open(const std::string& path, const std::string& header, std::string* error) {
    Close();
    std::string why;
    if (!file_.Open(path, &why)) {
        *error = "cannot write the replay: " + why;
        return false;
    }
    failed_ = false;
    failure_.clear();
    // All three start over, since they describe the file now being opened.
    kept_ = lastFrame_ = keptFrames_ = 0;
    buffer_.clear();
    buffer_.append(replay_wire::kMagic, sizeof replay_wire::kMagic);
    replay_wire::PutU32(buffer_, kReplayFormatVersion);
    replay_wire::PutU32(buffer_, static_cast<uint32_t>(header.size()));
    buffer_ += header;
    // In place from its head on, so a run that is killed still leaves what it recorded.
    if (!file_.Write(buffer_.data(), buffer_.size(), &why) || !file_.Commit(&why, true)) {
        *error = "cannot write the replay: " + why;
        file_.Discard();
        return false;
    }
    // The first good length: with a header of 100 bytes it is 8 + 4 + 4 + 100 = 116.
    kept_ = buffer_.size();
    buffer_.clear();
    return true;
}

// Numbers must start at 0 and rise by one, or ParseReplay refuses the file; that is not checked
// here.
void ReplayWriter::Frame(uint64_t frame, float deltaSeconds, const InputEvents& events) {
    if (!isOpen()) return;
    // A count, not an index: after frame 9 it is 10.
    lastFrame_ = frame + 1;
    using namespace replay_wire;
    buffer_.push_back(static_cast<char>(Kind::Frame));
    PutU64(buffer_, frame);
    PutF32(buffer_, deltaSeconds);
    PutU32(buffer_, static_cast<uint32_t>(events.size()));
    for (const InputEvent& e : events) {
        buffer_.push_back(static_cast<char>(e.type));
        PutF32(buffer_, e.x);
        PutF32(buffer_, e.y);
        PutU32(buffer_, static_cast<uint32_t>(e.text.size()));
        buffer_ += e.text;
    }
}

void ReplayWriter::Outcome(uint64_t frame, uint8_t channel, int32_t value) {
    if (!isOpen()) return;
    using namespace replay_wire;
    buffer_.push_back(static_cast<char>(Kind::Outcome));
    PutU64(buffer_, frame);
    buffer_.push_back(static_cast<char>(channel));
    PutU32(buffer_, static_cast<uint32_t>(value));
}

// Frames must rise from one checkpoint to the next, as ParseReplay demands.
void ReplayWriter::Checkpoint(uint64_t frame, const std::vector<ReplayField>& fields) {
    if (!isOpen()) return;
    using namespace replay_wire;
    buffer_.push_back(static_cast<char>(Kind::Checkpoint));
    PutU64(buffer_, frame);
    PutU64(buffer_, HashReplayFields(fields));
    PutFields(buffer_, fields);
}

bool ReplayWriter::Flush() {
    if (!isOpen()) return false;
    if (buffer_.empty()) return true;
    std::string why;
    if (!file_.Write(buffer_.data(), buffer_.size(), &why)) {
        // A record cut in the middle would make the whole file unreadable: back to the last
        // whole one, and no more after it.
        bool cut = ::ftruncate(file_.fd(), static_cast<off_t>(kept_)) == 0;
        failed_ = true;
        failure_ = why + "; the replay keeps its first " + std::to_string(keptFrames_) + " frames" +
                   (cut ? "" : ", but could not be cut back to them");
        Log::Error("Replay", failure_);
        // The records that failed are dropped, so a later Close does not try them again.
        buffer_.clear();
        file_.Discard();
        return false;
    }
    // Moves only after the whole batch is written: a frame without events adds 17 bytes, taking
    // 116 to 133.
    kept_ += buffer_.size();
    keptFrames_ = lastFrame_;
    buffer_.clear();
    return true;
}

// frameCount must equal the number of Frame records, or ParseReplay rejects the finished file.
void ReplayWriter::Finish(uint64_t frameCount) {
    if (!isOpen()) return;
    buffer_.push_back(static_cast<char>(replay_wire::Kind::End));
    replay_wire::PutU64(buffer_, frameCount);
    Close();
}

void ReplayWriter::Close() {
    if (!isOpen()) return;
    // The result is not needed: a failure is already logged and kept in failure_.
    Flush();
    file_.Discard();
}

}  // namespace eng
