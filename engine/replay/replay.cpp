/*
 * Turns the bytes of a replay back into a Replay and explains how two checkpoints differ.
 * ReadReplayFile loads the file and hands it to ParseReplay, which checks the head and then takes
 * one record at a time through a Cursor, stopping at the first thing that does not fit. Counts
 * read from the file are held against a fixed bound and the bytes still left before memory is
 * sized by them. HashReplayFields and DescribeCheckpointDifference work on field lists alone and
 * need no file.
 */
#include "engine/replay/replay.h"

#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/replay/replay_wire.h"

namespace eng {

namespace {

using replay_wire::Kind;

// Reads the file's bytes in order; every read checks that the bytes are there.
class Cursor {
public:
    // Holds only a view, so the bytes must outlive the cursor; Text copies what it hands out.
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    size_t offset() const { return at_; }
    // Cannot wrap below zero: at_ moves only after a check that the bytes are there.
    size_t left() const { return bytes_.size() - at_; }
    bool done() const { return at_ == bytes_.size(); }

    bool U8(uint8_t* v) {
        if (left() < 1) return false;
        *v = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U16(uint16_t* v) {
        uint64_t w;
        if (!Little(2, &w)) return false;
        *v = static_cast<uint16_t>(w);
        return true;
    }
    bool U32(uint32_t* v) {
        uint64_t w;
        if (!Little(4, &w)) return false;
        *v = static_cast<uint32_t>(w);
        return true;
    }
    bool U64(uint64_t* v) { return Little(8, v); }
    // The bits are copied, not converted, so a replayed float is exactly the recorded one.
    bool F32(float* f) {
        uint32_t bits;
        if (!U32(&bits)) return false;
        std::memcpy(f, &bits, sizeof bits);
        return true;
    }
    // Comparing with left() instead of adding n to at_ keeps a huge n from overflowing. A length
    // of 0 succeeds even at the end and gives an empty string.
    bool Text(size_t n, std::string* s) {
        if (left() < n) return false;
        s->assign(bytes_.data() + at_, n);
        at_ += n;
        return true;
    }

private:
    // Lowest byte first, whatever the machine's own order: 0x34 0x12 reads as 0x1234. Going
    // through uint8_t keeps a byte of 0x80 or more from spreading its sign over the higher bits. A
    // failed read consumes nothing and leaves *v alone.
    bool Little(int n, uint64_t* v) {
        if (left() < static_cast<size_t>(n)) return false;
        uint64_t w = 0;
        for (int i = 0; i < n; ++i)
            w |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<size_t>(n);
        *v = w;
        return true;
    }
    std::string_view bytes_;
    size_t at_ = 0;
};

// Returns false so that callers can report and leave in one statement.
bool Fail(std::string* error, size_t offset, const std::string& what) {
    *error = "the replay is damaged at byte " + std::to_string(offset) + ": " + what;
    return false;
}

// Reads the 13 fixed bytes of an event, then its text. On failure *why gets the reason and the
// caller adds the frame and the offset.
bool ReadEvent(Cursor& in, InputEvent* e, std::string* why) {
    uint8_t type;
    uint32_t textBytes;
    if (!in.U8(&type) || !in.F32(&e->x) || !in.F32(&e->y) || !in.U32(&textBytes))
        return *why = "an input event is cut short", false;
    // Checked before the cast below; an event type numbered above Quit is refused until this bound
    // moves with it.
    if (type > static_cast<uint8_t>(InputEventType::Quit))
        return *why = "unknown input event type " + std::to_string(type), false;
    if (textBytes > replay_wire::kMaxTextBytes || textBytes > in.left())
        return *why = "an input text of " + std::to_string(textBytes) + " bytes", false;
    e->type = static_cast<InputEventType>(type);
    // Cannot fail: the length was just held against in.left().
    in.Text(textBytes, &e->text);
    return true;
}

bool ReadFields(Cursor& in, std::vector<ReplayField>* fields, std::string* why) {
    uint32_t count;
    if (!in.U32(&count)) return *why = "a checkpoint is cut short", false;
    // Each field takes at least 6 bytes, so a count the rest of the file cannot hold is a lie.
    if (count > replay_wire::kMaxFields || count > in.left() / 6)
        return *why = "a checkpoint claims " + std::to_string(count) + " fields", false;
    // Sized only after the check above: with 60 bytes left, at most 10 fields are accepted (2
    // bytes of name length and 4 of value count each).
    fields->resize(count);
    for (ReplayField& f : *fields) {
        uint16_t nameBytes;
        uint32_t values;
        if (!in.U16(&nameBytes) || !in.Text(nameBytes, &f.name) || !in.U32(&values))
            return *why = "a checkpoint is cut short", false;
        // A value takes 8 bytes, so a count that passes here is sure to find all its values in the
        // loop below.
        if (values > replay_wire::kMaxValuesPerField || values > in.left() / 8)
            return *why = "a checkpoint field claims " + std::to_string(values) + " values", false;
        f.values.resize(values);
        for (int64_t& v : f.values) {
            uint64_t u = 0;
            if (!in.U64(&u)) return *why = "a checkpoint is cut short", false;
            // Undoes the writer's cast: -1 is stored as eight 0xff bytes and comes back as -1.
            v = static_cast<int64_t>(u);
        }
    }
    return true;
}

// Values parted by spaces inside brackets; an empty list gives "[]".
std::string Values(const std::vector<int64_t>& v) {
    std::string text = "[";
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) text += ' ';
        AppendText(text, v[i]);
    }
    return text + "]";
}

}  // namespace

// Hashes the same bytes PutFields writes to the file, so names, counts, values and the order of
// the fields all matter. A change to PutFields also changes the hashes, and recorded ones would no
// longer match.
uint64_t HashReplayFields(const std::vector<ReplayField>& fields) {
    std::string bytes;
    replay_wire::PutFields(bytes, fields);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : bytes) {
        // Without the cast, a char that is signed would flip the upper bits too, and the hash
        // would differ between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// *out is reset first and filled as records are read, so after a failure it may hold the part
// before the damage; go by the return value. True does not mean the run ended normally: that is
// out->finished.
bool ParseReplay(std::string_view bytes, Replay* out, std::string* error) {
    *out = Replay{};
    Cursor in(bytes);
    std::string magic;
    if (!in.Text(sizeof replay_wire::kMagic, &magic) ||
        std::memcmp(magic.data(), replay_wire::kMagic, sizeof replay_wire::kMagic) != 0) {
        *error = "not a replay file (it does not start with TLREPLAY)";
        return false;
    }
    uint32_t version, headerBytes;
    if (!in.U32(&version)) return Fail(error, in.offset(), "the file ends inside its head");
    // Checked before anything further is read, since the layout after this number depends on it.
    if (version != kReplayFormatVersion) {
        *error = "the replay has format version " + std::to_string(version) +
                 "; this program reads version " + std::to_string(kReplayFormatVersion);
        return false;
    }
    out->formatVersion = version;
    if (!in.U32(&headerBytes)) return Fail(error, in.offset(), "the file ends inside its head");
    if (headerBytes > replay_wire::kMaxHeaderBytes || headerBytes > in.left())
        return Fail(error, in.offset(),
                    "the head claims " + std::to_string(headerBytes) + " bytes of settings");
    in.Text(headerBytes, &out->header);

    // Ends only when a record stops exactly at the last byte; a file with nothing after its head
    // is a replay of no frames.
    while (!in.done()) {
        // Taken before the kind byte, so errors name the start of the bad record, not the place
        // where reading stopped.
        size_t at = in.offset();
        // Tested ahead of the kind, so a second End record is refused as well.
        if (out->finished) return Fail(error, at, "records after the end record");
        uint8_t kind;
        in.U8(&kind);
        std::string why;
        // Kind has a fixed underlying type, so casting an unknown byte is well defined and lands
        // in default.
        switch (static_cast<Kind>(kind)) {
            case Kind::Frame: {
                uint64_t frame;
                uint32_t count;
                ReplayFrame f;
                if (!in.U64(&frame) || !in.F32(&f.deltaSeconds) || !in.U32(&count))
                    return Fail(error, at, "a frame is cut short");
                // No run records such a time, and a frame step must never take one.
                if (!std::isfinite(f.deltaSeconds) || f.deltaSeconds < 0)
                    return Fail(error, at,
                                "frame " + std::to_string(frame) + " has a frame time of " +
                                    std::to_string(f.deltaSeconds) + " s");
                // Makes a frame's number its index in out->frames: after frames 0 and 1 the size
                // is 2, and only frame 2 may follow.
                if (frame != out->frames.size())
                    return Fail(error, at,
                                "frame " + std::to_string(frame) + " where frame " +
                                    std::to_string(out->frames.size()) + " was due");
                // An event takes at least 13 bytes.
                if (count > replay_wire::kMaxEventsPerFrame || count > in.left() / 13)
                    return Fail(error, at,
                                "frame " + std::to_string(frame) + " claims " +
                                    std::to_string(count) + " input events");
                f.events.resize(count);
                for (InputEvent& e : f.events)
                    if (!ReadEvent(in, &e, &why))
                        return Fail(error, at, "frame " + std::to_string(frame) + ": " + why);
                out->frames.push_back(std::move(f));
                break;
            }
            case Kind::Outcome: {
                ReplayOutcome o;
                uint32_t value;
                if (!in.U64(&o.frame) || !in.U8(&o.channel) || !in.U32(&value))
                    return Fail(error, at, "an outcome is cut short");
                o.value = static_cast<int32_t>(value);
                out->outcomes.push_back(o);
                break;
            }
            case Kind::Checkpoint: {
                ReplayCheckpoint c;
                if (!in.U64(&c.frame) || !in.U64(&c.hash))
                    return Fail(error, at, "a checkpoint is cut short");
                if (!ReadFields(in, &c.fields, &why)) return Fail(error, at, why);
                // Equal frames are refused too, so checkpoints rise strictly; gaps between them
                // are fine.
                if (!out->checkpoints.empty() && c.frame <= out->checkpoints.back().frame)
                    return Fail(error, at, "checkpoints out of order");
                out->checkpoints.push_back(std::move(c));
                break;
            }
            case Kind::End: {
                uint64_t frames;
                if (!in.U64(&frames)) return Fail(error, at, "the end record is cut short");
                // Frames carry no gaps, so comparing the count is enough to tell that the run is
                // complete.
                if (frames != out->frames.size())
                    return Fail(error, at,
                                "the end record counts " + std::to_string(frames) +
                                    " frames, the file holds " +
                                    std::to_string(out->frames.size()));
                out->finished = true;
                break;
            }
            default:
                return Fail(error, at, "unknown record kind " + std::to_string(kind));
        }
    }
    return true;
}

// The parsed replay owns copies of its text, so the bytes can go when this returns. If reading
// fails, *out is not touched.
bool ReadReplayFile(const std::string& path, Replay* out, std::string* error) {
    std::string bytes, why;
    if (!ReadRegularFile(path, &bytes, &why, kMaxReplayBytes)) {
        *error = "the replay: " + why;
        return false;
    }
    if (!ParseReplay(bytes, out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// Goes through the recorded fields in their order, then looks for names only the replay has.
// Fields are matched by name, so lists that differ only in order give "" although they are hashed
// differently.
std::string DescribeCheckpointDifference(const std::vector<ReplayField>& recorded,
                                         const std::vector<ReplayField>& replayed) {
    for (const ReplayField& r : recorded) {
        const ReplayField* now = nullptr;
        // The search runs to the end, so of several replayed fields with one name the last is
        // compared.
        for (const ReplayField& p : replayed)
            if (p.name == r.name) now = &p;
        if (!now) return r.name + ": recorded " + Values(r.values) + ", missing in the replay";
        if (now->values != r.values)
            return r.name + ": recorded " + Values(r.values) + ", replayed " + Values(now->values);
    }
    // Reached only when every recorded field found its equal.
    for (const ReplayField& p : replayed) {
        bool known = false;
        for (const ReplayField& r : recorded) known = known || r.name == p.name;
        if (!known) return p.name + ": not in the recording, replayed " + Values(p.values);
    }
    return "";
}

}  // namespace eng
