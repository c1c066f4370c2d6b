/*
 * Encodes replay records into a memory buffer and writes them to a file descriptor on Flush. Open
 * must succeed first, as the record calls do nothing without a file. Finish adds the End record
 * and closes; the destructor closes without one, which ParseReplay reads as an unfinished run.
 */
#include "engine/replay/replay_writer.h"

#include <fcntl.h>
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
    // A replay still open is flushed and closed before its descriptor is replaced.
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        *error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return false;
    }
    failed_ = false;
    buffer_.clear();
    buffer_.append(replay_wire::kMagic, sizeof replay_wire::kMagic);
    replay_wire::PutU32(buffer_, kReplayFormatVersion);
    replay_wire::PutU32(buffer_, static_cast<uint32_t>(header.size()));
    buffer_ += header;
    // The head is written at once, so an unwritable file shows up here and not during the run.
    if (!Flush()) {
        *error = "cannot write the replay " + path + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

// Only appends to the buffer. Frames must arrive numbered from 0 without gaps, or ParseReplay
// rejects the file.
void ReplayWriter::Frame(uint64_t frame, float deltaSeconds, const InputEvents& events) {
    if (fd_ < 0) return;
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
    if (fd_ < 0) return;
    using namespace replay_wire;
    buffer_.push_back(static_cast<char>(Kind::Outcome));
    PutU64(buffer_, frame);
    buffer_.push_back(static_cast<char>(channel));
    PutU32(buffer_, static_cast<uint32_t>(value));
}

void ReplayWriter::Checkpoint(uint64_t frame, const std::vector<ReplayField>& fields) {
    if (fd_ < 0) return;
    using namespace replay_wire;
    buffer_.push_back(static_cast<char>(Kind::Checkpoint));
    PutU64(buffer_, frame);
    // The hash covers the same encoding that PutFields appends next.
    PutU64(buffer_, HashReplayFields(fields));
    PutFields(buffer_, fields);
}

bool ReplayWriter::Flush() {
    if (fd_ < 0) return false;
    size_t done = 0;
    // write may accept only part of the data, so the loop continues from what was taken and
    // retries when a signal interrupts it.
    while (done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!failed_)
                Log::Error("Replay", std::string("writing failed: ") + std::strerror(errno));
            // Stays set until the next Open, so the error is logged once and later flushes keep
            // returning false.
            failed_ = true;
            buffer_.clear();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return !failed_;
}

// The count must equal the number of Frame records written, since ParseReplay compares the two.
void ReplayWriter::Finish(uint64_t frameCount) {
    if (fd_ < 0) return;
    buffer_.push_back(static_cast<char>(replay_wire::Kind::End));
    replay_wire::PutU64(buffer_, frameCount);
    Close();
}

void ReplayWriter::Close() {
    if (fd_ < 0) return;
    Flush();
    ::close(fd_);
    // Marks the writer closed, so the destructor's Close does nothing after Finish.
    fd_ = -1;
}

}  // namespace eng
