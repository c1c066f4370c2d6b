// The autoplay bot plays whole matches through scripted pointer input only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "game/autoplay/autoplay.h"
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

}  // namespace
