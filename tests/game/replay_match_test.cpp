// Replays: a recorded run played again in a fresh engine matches at every checkpoint, and a
// changed input is found at the checkpoint that follows it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "adsdk/mobile_ads.h"
#include "engine/replay/replay.h"
#include "engine/runtime/engine.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/input_manager.h"
#include "game/flow/game_main_ui.h"
#include "game/replay/replay_checker.h"
#include "game/replay/replay_recorder.h"
#include "harness/game_harness.h"

namespace {

namespace fs = std::filesystem;
using testkit::kFrame;

// One run of the game as the program makes it: engine, stage, game, then the recorder or the
// checker, then the start scene. Saved settings in memory, the same for both runs.
struct GameRun : testkit::GameHarness {
    explicit GameRun(uint64_t seed) : GameHarness(Options(seed)) {}
    static testkit::GameOptions Options(uint64_t seed) {
        testkit::GameOptions o;
        o.seed = seed;
        o.start = false;  // the recorder or checker comes first
        return o;
    }
    bool Load() { return engine.scenes().LoadSceneNow("Start"); }
};

class ReplayMatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tuoluo-replay-game.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "run.replay").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    eng::Replay ReadBack() {
        eng::Replay r;
        std::string error;
        EXPECT_TRUE(eng::ReadReplayFile(path_, &r, &error)) << error;
        return r;
    }
    // Plays `replay` in a fresh engine; returns the checker's verdict ("" when all matched).
    std::string Check(const eng::Replay& replay, uint64_t seed, uint64_t* frame = nullptr,
                      size_t* matched = nullptr) {
        GameRun run(seed);
        std::string error;
        auto checker = game::ReplayChecker::Attach(run.engine, replay, &error);
        EXPECT_TRUE(checker) << error;
        if (!checker) return error;
        EXPECT_TRUE(run.Load());
        checker->Run();
        if (checker->mismatch().empty()) {
            EXPECT_EQ(checker->framesPlayed(), replay.frames.size());
        }
        if (frame) *frame = checker->mismatchFrame();
        if (matched) *matched = checker->checkpointsMatched();
        return checker->mismatch();
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(ReplayMatch, BotMatchesTakingAdsReplayWithEveryCheckpointMatching) {
    {
        GameRun run(41);
        std::string error;
        auto recorder = game::ReplayRecorder::Start(run.engine, path_, "{}", &error);
        ASSERT_TRUE(recorder) << error;
        ASSERT_TRUE(run.Load());
        std::ostringstream out;
        game::AutoplayPolicy policy;
        policy.takeAds = true;
        game::Autoplay bot(run.engine, 2, out, policy);
        bot.Run(60 * 60 * 12);
        ASSERT_EQ(bot.summary().matches, 2) << out.str();
        recorder->Finish();
    }
    eng::Replay replay = ReadBack();
    EXPECT_TRUE(replay.finished);
    EXPECT_GT(replay.checkpoints.size(), 10u);
    bool shows = false;
    for (const auto& o : replay.outcomes)
        shows |= o.channel == static_cast<uint8_t>(ads::MobileAds::Decision::Show);
    EXPECT_TRUE(shows) << "the bot took no rewarded video";
    size_t matched = 0;
    EXPECT_EQ(Check(replay, 41, nullptr, &matched), "");
    EXPECT_EQ(matched, replay.checkpoints.size());
}

// Starts a match with the bot, then drags by script through the battle. Returns the frame of
// one pointer move in the middle of the drag.
uint64_t RecordDrag(const std::string& path, uint64_t seed) {
    GameRun run(seed);
    std::string error;
    auto recorder = game::ReplayRecorder::Start(run.engine, path, "{}", &error);
    EXPECT_TRUE(recorder) << error;
    EXPECT_TRUE(run.Load());
    std::ostringstream out;
    game::Autoplay bot(run.engine, 1, out);
    for (int i = 0; i < 60 * 60; ++i) {
        game::InputManager* input = game::InputManager::GetInstance();
        if (input && input->isBattle) break;
        bot.Step();
        run.engine.Frame(kFrame);
    }
    EXPECT_TRUE(game::InputManager::GetInstance()->isBattle);
    // The bot may hold the pointer: let go, wait, then a slow circle of a drag.
    run.engine.script().Release(run.engine.time().frameCount, {540, 960});
    for (int i = 0; i < 10; ++i) run.engine.Frame(kFrame);
    uint64_t start = run.engine.time().frameCount;
    run.engine.script().Press(start, {540, 960});
    for (int i = 1; i <= 240; ++i) {
        float a = static_cast<float>(i) * 0.03f;
        run.engine.script().Move(start + i, {540 + 200 * std::cos(a), 960 + 200 * std::sin(a)});
    }
    run.engine.script().Release(start + 241, {540, 960});
    for (int i = 0; i < 300; ++i) run.engine.Frame(kFrame);
    recorder->Finish();
    return start + 120;
}

TEST_F(ReplayMatch, ScriptedDragReplaysAndOneChangedInputByteIsFoundAtTheNextCheckpoint) {
    uint64_t moved = RecordDrag(path_, 43);
    eng::Replay replay = ReadBack();
    ASSERT_TRUE(replay.finished);
    EXPECT_EQ(Check(replay, 43), "");

    // The frame's record in the file: kind 1, its number, its time, one event (a move); the
    // byte changed is one of the event's x.
    std::ifstream in(path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string record(1, '\1');
    for (int i = 0; i < 8; ++i) record.push_back(static_cast<char>((moved >> (8 * i)) & 0xff));
    size_t at = bytes.find(record, 16);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at + 13], '\1') << "one event in the frame";
    ASSERT_EQ(bytes[at + 17], static_cast<char>(eng::InputEventType::PointerMove));
    bytes[at + 18 + 2] ^= 0x10;
    eng::Replay changed;
    std::string error;
    ASSERT_TRUE(eng::ParseReplay(bytes, &changed, &error)) << error;
    ASSERT_NE(changed.frames[moved].events[0].x, replay.frames[moved].events[0].x);

    uint64_t next = 0;
    for (const auto& c : replay.checkpoints)
        if (c.frame >= moved) {
            next = c.frame;
            break;
        }
    uint64_t where = 0;
    std::string verdict = Check(changed, 43, &where);
    EXPECT_NE(verdict.find("player"), std::string::npos) << verdict;
    EXPECT_EQ(where, next) << verdict;
}

TEST_F(ReplayMatch, AnotherSeedIsADivergence) {
    RecordDrag(path_, 45);
    EXPECT_NE(Check(ReadBack(), 46), "");
}

}  // namespace
