// The replay file: what is written reads back, a file cut by a crash reads up to the cut, and
// damaged files give one clear error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/replay/replay.h"
#include "engine/replay/replay_writer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Gives each test a private directory, removed afterwards with whatever the test wrote.
class ReplayFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-replay-test.XXXXXX").string();
        // Fills in the X characters of pattern in place, so the string holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Two frames with input, an outcome and a checkpoint; `finish` writes the end record.
    std::string Sample(bool finish, std::vector<size_t>* boundaries = nullptr) {
        fs::path path = dir_ / "sample.replay";
        ReplayWriter w;
        std::string error;
        EXPECT_TRUE(w.Open(path.string(), "{\"k\":1}", &error)) << error;
        // Flushes first, so that file_size counts what was still buffered; each recorded size is
        // then the offset just past a complete record.
        auto mark = [&] {
            w.Flush();
            if (boundaries) boundaries->push_back(fs::file_size(path));
        };
        // Marks the header alone, which is already a readable replay with no frames.
        mark();
        w.Frame(0, 1.0f / 60, {{InputEventType::PointerDown, 10.5f, 20, {}}});
        mark();
        w.Outcome(0, 2, -7);
        mark();
        w.Frame(1, 0.0173f,
                {{InputEventType::PointerMove, 11, 21, {}},
                 {InputEventType::Text, 0, 0, "小明"},
                 {InputEventType::KeyDown, 0, 0, "escape"}});
        mark();
        // Fields are named lists of integers; differing lengths and negative values are included
        // so that counts and signs have to survive.
        w.Checkpoint(1, {{"gold", {120}}, {"player", {1, -2000, 500, 3, 0, 0, -9}}});
        mark();
        // No mark follows, so the end record's offset is never in boundaries.
        if (finish) w.Finish(2);
        // Read before w is destroyed. Without finish, the bytes are those flushed by the last
        // mark(), as if the writer had stopped there.
        return Read(path);
    }
    fs::path dir_;
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
    std::string bytes = Sample(true);
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(bytes, &r, &error)) << error;
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.header, "{\"k\":1}");
    ASSERT_EQ(r.frames.size(), 2u);
    // Exact equality is intended: neither delta has an exact binary form, so rounding on the way
    // through the file would show.
    EXPECT_EQ(r.frames[0].deltaSeconds, 1.0f / 60);
    EXPECT_EQ(r.frames[1].deltaSeconds, 0.0173f);
    ASSERT_EQ(r.frames[1].events.size(), 3u);
    EXPECT_EQ(r.frames[0].events[0].x, 10.5f);
    EXPECT_EQ(r.frames[1].events[1].type, InputEventType::Text);
    EXPECT_EQ(r.frames[1].events[1].text, "小明");
    EXPECT_EQ(r.frames[1].events[2].text, "escape");
    ASSERT_EQ(r.outcomes.size(), 1u);
    EXPECT_EQ(r.outcomes[0].channel, 2);
    EXPECT_EQ(r.outcomes[0].value, -7);
    ASSERT_EQ(r.checkpoints.size(), 1u);
    EXPECT_EQ(r.checkpoints[0].frame, 1u);
    EXPECT_EQ(r.checkpoints[0].fields[1].values[1], -2000);
    // The hash read back has to agree with one computed from the fields read back.
    EXPECT_EQ(r.checkpoints[0].hash, HashReplayFields(r.checkpoints[0].fields));
}

// A crash leaves the file at a record boundary: it reads up to there. Anywhere else the cut
// is an error that says where, and no cut ever crashes the reader.
TEST_F(ReplayFileTest, EveryCutEitherReadsUpToARecordOrSaysItIsCutShort) {
    std::vector<size_t> boundaries;
    // Unfinished on purpose: the end record's offset would not be among the boundaries, and the
    // last cut would be judged wrongly.
    std::string bytes = Sample(false, &boundaries);
    // Runs from the empty input, which must fail, to the whole file, which is the last boundary
    // and must succeed.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        Replay r;
        std::string error;
        bool ok = ParseReplay(std::string_view(bytes).substr(0, cut), &r, &error);
        bool boundary = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
        // Checks both directions: accepting a cut inside a record fails, and so does refusing one
        // at a boundary.
        EXPECT_EQ(ok, boundary) << "cut at " << cut << ": " << error;
        if (ok) {
            // Being readable does not make a replay complete; without the end record, finished
            // stays false.
            EXPECT_FALSE(r.finished);
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

// Little-endian whatever the host's byte order: U32(2) gives the bytes 2, 0, 0, 0.
std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
// The low half goes first, which makes the eight bytes little-endian as a whole.
std::string U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32));
}

TEST_F(ReplayFileTest, DamagedFilesAreRefusedWithAReason) {
    // The shortest valid start of a file: magic, format version, header length, then the two
    // header bytes. The cases append records to it so that parsing gets past the header.
    const std::string head = std::string("TLREPLAY") + U32(kReplayFormatVersion) + U32(2) + "{}";
    // Record kind 1, frame index 0, a zero delta and no input events. Cases that need a valid
    // frame before the faulty record add this one.
    const std::string frame0 = std::string(1, '\1') + U64(0) + U32(0) + U32(0);
    // The huge counts have no data behind them, so the reader must refuse them instead of trusting
    // the claimed size. In "huge value count" the field name is a two-byte length followed by "a";
    // its explicit size of 3 keeps the zero byte, which would otherwise end the literal.
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"garbage", "hello, this is not a replay at all", "not a replay"},
        {"empty", "", "not a replay"},
        {"other format version", std::string("TLREPLAY") + U32(99) + U32(2) + "{}",
         "format version 99"},
        {"huge header", std::string("TLREPLAY") + U32(kReplayFormatVersion) + U32(0xffffffff),
         "claims"},
        {"huge event count", head + std::string(1, '\1') + U64(0) + U32(0) + U32(0x7fffffff),
         "claims 2147483647 input events"},
        {"huge text",
         head + std::string(1, '\1') + U64(0) + U32(0) + U32(1) + '\3' + U32(0) + U32(0) +
             U32(0xfffffff0),
         "input text"},
        {"unknown event type",
         head + std::string(1, '\1') + U64(0) + U32(0) + U32(1) + '\x7f' + U32(0) + U32(0) + U32(0),
         "unknown input event type"},
        {"huge field count", head + frame0 + '\3' + U64(0) + U64(0) + U32(0xffffffff), "fields"},
        {"huge value count",
         head + frame0 + '\3' + U64(0) + U64(0) + U32(1) + std::string("\1\0a", 3) + U32(1 << 30),
         "values"},
        {"frame out of order", head + std::string(1, '\1') + U64(5) + U32(0) + U32(0),
         "frame 5 where frame 0"},
        {"unknown record", head + "\x09", "unknown record kind 9"},
        {"end count wrong", head + frame0 + '\4' + U64(7), "counts 7 frames"},
        {"records after the end", head + frame0 + '\4' + U64(1) + frame0, "after the end"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one can't satisfy the check.
        Replay r;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.bytes, &r, &error)) << c.name;
        // Matches only a fragment, which ties the case to its own reason while leaving the rest of
        // the wording free.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ReplayFileTest, ReadingAFileNamesItAndMissingFilesAreAnError) {
    std::string error;
    Replay r;
    EXPECT_FALSE(ReadReplayFile((dir_ / "none.replay").string(), &r, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The temporary stream closes at the end of the statement, so the bytes are there for the read
    // that follows.
    std::ofstream((dir_ / "bad.replay").string()) << "garbage";
    EXPECT_FALSE(ReadReplayFile((dir_ / "bad.replay").string(), &r, &error));
    // error is reused, but the earlier message concerned none.replay, so finding this name proves
    // that the new failure was reported.
    EXPECT_NE(error.find("bad.replay"), std::string::npos) << error;
}

TEST(ReplayCheckpoint, DifferenceNamesTheFirstFieldThatDiffers) {
    std::vector<ReplayField> a = {{"gold", {5}}, {"enemy2", {1, 2, 3}}};
    std::vector<ReplayField> b = {{"gold", {5}}, {"enemy2", {1, 2, 4}}};
    // An empty string is the answer for equal checkpoints.
    EXPECT_EQ(DescribeCheckpointDifference(a, a), "");
    // gold is equal and is passed over; enemy2 is reported with its full lists. The first argument
    // is the recording and the second the replay.
    EXPECT_EQ(DescribeCheckpointDifference(a, b), "enemy2: recorded [1 2 3], replayed [1 2 4]");
    EXPECT_NE(HashReplayFields(a), HashReplayFields(b));
    std::vector<ReplayField> c = {{"gold", {5}}};
    // Argument order decides the wording: a field found only in the recording is "missing", and
    // one found only in the replay is "not in the recording".
    EXPECT_NE(DescribeCheckpointDifference(a, c).find("missing"), std::string::npos);
    EXPECT_NE(DescribeCheckpointDifference(c, a).find("not in the recording"), std::string::npos);
}

}  // namespace
}  // namespace eng
