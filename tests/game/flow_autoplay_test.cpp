// The autoplay bot plays whole matches through scripted pointer input only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/physics/collider.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/move_enemy.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "tests/game/flow_game.h"

namespace {

using flowtest::FlowGame;

TEST(FlowAutoplay, PlaysMatchesAndReportsEachAndTheirSum) {
    FlowGame game(31);
    std::ostringstream out;
    game::Autoplay bot(game.engine, 2, out);
    game::AutoplaySummary sum = bot.Run(60 * 60 * 12);

    std::istringstream lines(out.str());
    std::string line;
    std::regex match(
        R"(match (\d+): (win|defeat) enemies=(\d+) kills=(\d+) gold=([+-]\d+) level=(\d+) frames=(\d+))");
    int n = 0, wins = 0, kills = 0, gold = 0;
    nlohmann::json summary;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, match)) {
            EXPECT_EQ(std::stoi(m[1]), ++n);
            wins += m[2] == "win";
            EXPECT_EQ(std::stoi(m[3]), 2);  // level 1 and 2 matches hold two enemies
            kills += std::stoi(m[4]);
            gold += std::stoi(m[5]);
        } else {
            summary = nlohmann::json::parse(line);
        }
    }
    ASSERT_EQ(n, 2) << out.str();
    EXPECT_EQ(sum.matches, 2);
    EXPECT_EQ(summary["matches"], 2);
    EXPECT_EQ(summary["wins"], wins);
    EXPECT_EQ(summary["defeats"], 2 - wins);
    EXPECT_EQ(summary["kills"], kills);
    EXPECT_EQ(summary["gold"], gold);
    EXPECT_EQ(summary["level"], 1 + wins);
    EXPECT_EQ(game.prefs().GetInt(game::DataInfos::Player_Fail_number), 2 - wins);
    EXPECT_EQ(game::MoneyDataChange::OnGetTotalGold(), gold);
    for (const char* key : {"frames", "sim_seconds", "wall_seconds"})
        EXPECT_TRUE(summary.contains(key)) << key;
}

// Sent out of sight in battle, the game comes back on its pause panel; the bot carries on
// and finishes its match.
TEST(FlowAutoplay, CarriesOnFromThePausePanelAfterTheWindowWasAway) {
    FlowGame game(31);
    std::ostringstream out;
    game::Autoplay bot(game.engine, 1, out);
    int battleFrames = 0, pausedFrames = 0;
    for (int f = 0; f < 60 * 60 * 3 && !bot.done(); ++f) {
        bot.Step();
        game.Frames(1);
        if (flowtest::InBattle() && ++battleFrames == 120) {
            uint64_t now = game.engine.time().frameCount;
            game.engine.script().At(now, {eng::InputEventType::Suspend, 0, 0, {}});
            game.engine.script().At(now + 3, {eng::InputEventType::Resume, 0, 0, {}});
        }
        pausedFrames += game.main().isPaused();
    }
    EXPECT_GT(pausedFrames, 0) << "the battle waited on its panel";
    EXPECT_TRUE(bot.done()) << out.str();
    EXPECT_FALSE(game.main().isPaused());
}

// Whole matches as the bot plays them: a dead enemy top never keeps its name bar, and none
// stays in play far below the arena. The matches where a later contact cancelled a dead top's
// hide are counted and must occur, or the test would prove nothing.
// TUOLUO_GHOST_MATCHES sets how many matches (default 6) for a longer look.
TEST(FlowAutoplay, NoDeadTopKeepsItsNameBarOrFallsForEver) {
    int matches = 6;
    if (const char* env = std::getenv("TUOLUO_GHOST_MATCHES")) matches = std::atoi(env);
    FlowGame game(31, [](eng::Prefs& p) { p.SetInt(game::DataInfos::Player_level, 12); });
    std::ostringstream out;
    game::Autoplay bot(game.engine, matches, out);
    std::map<const game::MoveEnemy*, double> diedAt;
    int enemies = 0, stayed = 0, ghostBars = 0;
    double lowest = 0, longest = 0;
    std::set<const game::MoveEnemy*> seen, stayedSet;
    for (uint64_t frame = 0; bot.Step() && frame < 60ull * 60 * 8 * matches; ++frame) {
        game.Frames(1);
        double now = game.now();
        // Each match's tops are new objects (a freed top's address can come back).
        if (game.main().enemy_list.empty()) diedAt.clear(), seen.clear(), stayedSet.clear();
        for (const eng::Obj& obj : game.main().enemy_list) {
            if (!obj) continue;
            auto* enemy = obj->GetComponent<game::MoveEnemy>();
            auto* sphere = obj->GetComponent<eng::SphereCollider>();
            if (!enemy || !sphere) continue;
            if (seen.insert(enemy).second) ++enemies;
            bool dead = enemy->dead() || !sphere->enabled();
            if (!dead || !obj->activeSelf()) continue;
            if (!diedAt.count(enemy)) diedAt[enemy] = now;
            // Past every hide delay: this one's hide was cancelled.
            if (now - diedAt[enemy] > 1 && stayedSet.insert(enemy).second) ++stayed;
            eng::Obj bar = obj->transform().Find("HeadBar");
            if (bar && bar->activeInHierarchy()) ++ghostBars;
            lowest = std::min(lowest, static_cast<double>(obj->transform().position().y));
            longest = std::max(longest, now - diedAt[enemy]);
        }
    }
    std::cout << "[ ghost tops ] matches=" << bot.summary().matches << " enemies=" << enemies
              << " dead_but_left_active=" << stayed << " lowest_y=" << lowest
              << " longest_dead_in_play_s=" << longest << "\n";
    EXPECT_EQ(bot.summary().matches, matches);
    EXPECT_GT(stayed, 0) << "no cancelled hide happened: pick another seed";
    EXPECT_EQ(ghostBars, 0) << "frames in which a dead top showed its name bar";
    EXPECT_GT(lowest, -25) << "a dead top fell far below the arena and stayed in play";
    EXPECT_LT(longest, 5) << "a dead top stayed in play, held up in the arena";
}

}  // namespace
