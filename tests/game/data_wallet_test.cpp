// Wallet: gold and knock-out tally changes, and one-shot clips.
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "data_test_env.h"
#include "engine/audio/audio.h"
#include "engine/drivers/null/null_audio_device.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data_info.h"

namespace {

using game::MoneyDataChange;

// Runs MoneyDataChange against the fixture's engine: the tally functions on the Prefs they are
// given, and OnPlayClip on the world and audio device. Sound checks use a WAV file written on the
// spot, the null device's list of calls and the world's object count, while RunFrames moves time
// forward in steps of 1/60 s.
class WalletTest : public datatest::DataTest {
protected:
    // A silent 8-bit mono PCM file lasting `seconds` at 8000 Hz.
    void WriteWav(const std::string& relPath, float seconds) {
        // Emits the low byte first, as RIFF requires: le(8000, 4) gives the bytes 40 1F 00 00.
        auto le = [](uint32_t v, int bytes) {
            std::string s;
            for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
            return s;
        };
        const uint32_t rate = 8000, n = static_cast<uint32_t>(seconds * rate);
        // For 0.25 s, n is 2000 samples and the RIFF size 2036: the 36 header bytes after that
        // field plus the data. One byte per mono sample makes the byte rate equal to the sample
        // rate, so rate appears twice. Silence in unsigned 8-bit PCM is the midpoint 0x80, not 0.
        std::string wav = "RIFF" + le(36 + n, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                          le(rate, 4) + le(rate, 4) + le(1, 2) + le(8, 2) + "data" + le(n, 4) +
                          std::string(n, '\x80');
        Write(relPath, wav);
    }
    eng::NullAudioDevice& device() {
        // A reference cast throws std::bad_cast if the engine has another kind of device.
        return dynamic_cast<eng::NullAudioDevice&>(engine_.audio().device());
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0f / 60);
    }
};

TEST_F(WalletTest, ChangesAddReadBackAndReturnTheStoredTotal) {
    struct Case {
        const char* what;
        // Has to be a reference: the loop compares its address with that of gold to pick the other
        // tally, and the address of a copied string would not match.
        const std::string& key;
        int (*change)(eng::Prefs&, int);
        int (*get)(const eng::Prefs&);
        bool preset;
        // delta is added to start and the int range is the only limit: 50 - 80 gives -30, while
        // INT_MAX - 3 + 10 stops at INT_MAX.
        int start, delta, want;
    };
    const std::string& gold = game::DataInfos::Player_total_gold;
    const std::string& reward = game::DataInfos::Player_total_reward;
    const Case cases[] = {
        {"gold from an absent key", gold, MoneyDataChange::OnGoldChange,
         MoneyDataChange::OnGetTotalGold, false, 0, 120, 120},
        {"spend", gold, MoneyDataChange::OnGoldChange, MoneyDataChange::OnGetTotalGold, true, 500,
         -180, 320},
        {"overspend goes negative", gold, MoneyDataChange::OnGoldChange,
         MoneyDataChange::OnGetTotalGold, true, 50, -80, -30},
        {"gold saturates", gold, MoneyDataChange::OnGoldChange, MoneyDataChange::OnGetTotalGold,
         true, INT_MAX - 3, 10, INT_MAX},
        {"reward from an absent key", reward, MoneyDataChange::OnRewardChange,
         MoneyDataChange::OnGetTotalReward, false, 0, 3, 3},
        {"reward by 0", reward, MoneyDataChange::OnRewardChange, MoneyDataChange::OnGetTotalReward,
         true, 17, 0, 17},
        {"reward adds", reward, MoneyDataChange::OnRewardChange, MoneyDataChange::OnGetTotalReward,
         true, 17, 5, 22},
        {"reward saturates low", reward, MoneyDataChange::OnRewardChange,
         MoneyDataChange::OnGetTotalReward, true, INT_MIN + 1, -2, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings last through the whole loop, so both tallies go back to 0 before each case.
        prefs().SetInt(gold, 0);
        prefs().SetInt(reward, 0);
        if (c.preset) prefs().SetInt(c.key, c.start);
        EXPECT_EQ(c.get(prefs()), c.start);
        EXPECT_EQ(c.change(prefs(), c.delta), c.want);
        EXPECT_EQ(prefs().GetInt(c.key), c.want);
        EXPECT_EQ(c.get(prefs()), c.want);
        const std::string& other = &c.key == &gold ? reward : gold;
        EXPECT_EQ(prefs().GetInt(other), 0) << "the other tally is untouched";
    }
}

TEST_F(WalletTest, ChangesGoToTheStoreTheyAreHandedNotTheEngineMadeLast) {
    prefs().SetInt(game::DataInfos::Player_total_gold, 40);
    // Made after the fixture's own engine. 40 + 2 must land in the first store while this one
    // keeps its 7.
    eng::Engine other(datatest::ConfigFor(assets_), eng::MakeNullDrivers(false));
    other.prefs().SetInt(game::DataInfos::Player_total_gold, 7);
    EXPECT_EQ(MoneyDataChange::OnGoldChange(prefs(), 2), 42);
    EXPECT_EQ(MoneyDataChange::OnRewardChange(prefs(), 3), 3);
    EXPECT_EQ(MoneyDataChange::OnGetTotalGold(other.prefs()), 7);
    EXPECT_EQ(MoneyDataChange::OnGetTotalReward(other.prefs()), 0);
}

TEST_F(WalletTest, PlayClipPlaysOnATemporaryObjectWhateverTheSoundSwitch) {
    WriteWav("Audio/battle.wav", 0.25f);
    prefs().SetInt(game::PlayerDataInfo::data_audio_state, 0);
    const size_t before = engine_.world().objectCount();

    MoneyDataChange::OnPlayClip(engine_, "Audio/battle");
    ASSERT_EQ(device().Count(eng::NullAudioDevice::Op::Play), 1u);
    const eng::NullAudioDevice::Call& play = device().calls().front();
    EXPECT_NE(device().clipPath(play.clip).find("Audio/battle.wav"), std::string::npos);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(engine_.world().objectCount(), before + 1);

    RunFrames(6);  // 0.1 s: still playing
    EXPECT_EQ(engine_.world().objectCount(), before + 1);
    // That makes 26 frames in all, about 0.43 s, against a clip of 0.25 s.
    RunFrames(20);  // past the clip's length
    EXPECT_EQ(engine_.world().objectCount(), before) << "the object leaves after the clip";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WalletTest, PlayClipOfAMissingFileIsReportedAndLeavesNothing) {
    // Objects are counted before and after because a failed load must not leave the temporary
    // object behind.
    const size_t before = engine_.world().objectCount();
    MoneyDataChange::OnPlayClip(engine_, "Audio/none");
    EXPECT_EQ(device().Count(eng::NullAudioDevice::Op::Play), 0u);
    EXPECT_EQ(engine_.world().objectCount(), before);
    EXPECT_TRUE(AnyErrorWith("Audio/none"));
}

}  // namespace
