// Every button that pays for a rewarded video, pressed as the player presses it, against each
// way a video can fail to pay: not ready, closed early, failed to show. None of them may pay
// (gold, revive, trial, skill), each must tell the player why, and a watched video still pays.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/mobile_ads.h"
#include "game/ads/ads_manager.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/success_ui.h"
#include "tests/game/extras_game.h"
#include "uikit/controller.h"

namespace {

using extras::Game;
using game::AdsManager;
using game::AdvType;
using game::DataInfos;
using game::GameMainUI;

// Watched is the one outcome that may pay. NotReady is set up by NoVideo before the tap, the other
// three by scripting the SDK's next show.
enum class Video { NotReady, ClosedEarly, FailsToShow, Watched };

const char* Name(Video v) {
    switch (v) {
        case Video::NotReady:
            return "not ready";
        case Video::ClosedEarly:
            return "closed early";
        case Video::FailsToShow:
            return "fails to show";
        case Video::Watched:
            return "watched";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new outcome lacks its case.
    return "?";
}

// Both are above zero so that a payment changes the total and lost kills can be seen. With a
// multiplier of 3 and 5 gold a kill, say, a paid victory must end at 1000 + 3 * 2 * 5 = 1030.
constexpr int kGold = 1000;
constexpr int kKills = 2;

// One rewarded button: the returning player's saved settings, what brings the button on
// screen, the tap, whether its reward was paid, and what must hold either way.
struct Button {
    const char* name;
    // Goes to the Game constructor, so the settings are there before the button is opened. Left
    // empty where a button needs none.
    std::function<void(eng::Prefs&)> before;
    std::function<void(Game&)> open;
    std::function<void(Game&)> tap;
    // Asked once, after the frames that follow the tap. It must be true for Watched and false for
    // the other three.
    std::function<bool(Game&)> paid;
    // Runs in either case with the answer of paid, so it checks both what changes with payment and
    // what must stay as it was.
    std::function<void(Game&, bool paid)> after;
};

// Call it only after EnsureSuccessUI, which the victory entry does in its open step.
game::SuccessUI& Victory() {
    return *GameMainUI::gcom_successui;
}

// Shared by three lambdas of the rename entry: open resets it, the listener raises it and paid
// reads it.
int renameRewards = 0;
// Keeps hold of the listener after open has returned. The next rename run assigns over it.
eng::EventBus::Subscription renameCounting;

std::vector<Button> Buttons() {
    return {
        {"victory xN", [](eng::Prefs& p) { p.SetInt(DataInfos::Player_total_gold, kGold); },
         [](Game& g) {
             g.main().fire_enemy_number = kKills;
             GameMainUI::EnsureSuccessUI()->Show();
         },
         [](Game&) { Game::Click(Victory().contentPane(), "btn_ads"); },
         [](Game&) {
             // The multiplier and the gold per kill are read from the window itself, so the sum
             // follows whatever it offered.
             return game::MoneyDataChange::OnGetTotalGold() ==
                    kGold + Victory().reward_beisu * kKills * Victory().single_gold;
         },
         [](Game& g, bool paid) {
             if (!paid) {
                 EXPECT_EQ(game::MoneyDataChange::OnGetTotalGold(), kGold);
             }
             EXPECT_EQ(Victory().isShowing(), !paid) << "the window stays for another try";
             // The level goes from 1 to 2 only along with the payment.
             EXPECT_EQ(g.main().playerDatas->player_level, paid ? 2 : 1);
         }},
        {"revive",
         {},
         [](Game& g) {
             g.main().fire_enemy_number = kKills;
             GameMainUI::EnsureFailedUI()->Show();
         },
         [](Game&) { Game::Click(GameMainUI::gcom_failedui->contentPane(), "btn_ads"); },
         [](Game&) {
             // A closed window is not enough: the battle must be running again too.
             return !GameMainUI::gcom_failedui->isShowing() &&
                    game::InputManager::GetInstance()->isBattle;
         },
         [](Game& g, bool) {
             // Kills made before the defeat survive it, revived or not, and no failure is saved in
             // either case.
             EXPECT_EQ(g.main().fire_enemy_number, kKills);
             EXPECT_EQ(g.prefs().GetInt(DataInfos::Player_Fail_number), 0);
         }},
        {"shop trial",
         {},
         [](Game& g) {
             g.OpenShop();
             GameMainUI::gcom_selectui->c1->SetSelectedIndex(1);  // top 2: top 1 is bought
         },
         [](Game& g) { Game::Click(GameMainUI::gcom_selectui->contentPane(), "btn_ads"); },
         [](Game& g) { return g.prefs().GetInt(DataInfos::ShopKey(2)) == 2; },
         [](Game& g, bool paid) {
             // The selected top stays number 1 even when the trial of top 2 is paid.
             EXPECT_EQ(g.prefs().GetInt(DataInfos::TuoLuoSelect), 1);
             EXPECT_EQ(GameMainUI::gcom_selectui->c2->selectedIndex(), paid ? 1 : 0);
         }},
        {"paid skill", [](eng::Prefs& p) { p.SetInt("Skill_tiji", 1); },
         [](Game& g) {
             // Seeded right before the panel draws its offer, so each run gets the same one. The
             // check on c1 below stops a different offer from passing unnoticed.
             g.engine.random().Seed(extras::SeedForOffer(90, 3));
             g.main().ShowTeShuUI();
             EXPECT_EQ(g.HomePanel("teshu_ui")->GetController("c1")->selectedIndex(), 1);
         },
         [](Game& g) { Game::Click(g.HomePanel("teshu_ui"), "btn_ads"); },
         [](Game& g) { return g.main().isSkill_tj; },
         [](Game& g, bool paid) {
             EXPECT_EQ(g.HomePanel("teshu_ui")->visible(), !paid);
             EXPECT_EQ(g.prefs().GetInt("Skill_tiji"), 1);
         }},
        {"paid rename",
         [](eng::Prefs& p) {
             p.SetString(DataInfos::Player_Name, "小明");
             p.SetInt("dataChangeName", 2);
         },
         [](Game& g) {
             // Each video starts its count from zero. As paid asks for exactly one event, a reward
             // given twice fails as well.
             renameRewards = 0;
             renameCounting =
                 g.engine.events().AddListener("ads_change_name", [] { ++renameRewards; });
             Game::Click(GameMainUI::gcom_main_ui.get(), "btn_name");
         },
         [](Game& g) {
             ui::GComponent* panel = g.HomePanel("name_panel");
             game::FindChild(panel, "txt_name")->SetText("大明");
             Game::Click(panel, "btn_sure");
         },
         [](Game&) { return renameRewards == 1; },
         // The name is saved before the video, whatever it does.
         [](Game& g, bool) {
             EXPECT_EQ(g.prefs().GetString(DataInfos::Player_Name), "大明");
             EXPECT_EQ(g.prefs().GetInt("dataChangeName"), 2);
         }},
    };
}

// Leaves no video loaded and none to come: the network stops filling and the one loaded at
// start-up is spent without a screen's reward.
void NoVideo(Game& game) {
    ads::MobileAds& sdk = ads::MobileAds::Of(game.engine);
    ads::NetworkSettings settings = sdk.settings();
    // The fill rate drops to zero before the loaded video is spent, or the network could supply
    // another in its place.
    settings.fillRate = 0;
    sdk.SetSettings(settings);
    sdk.ExpireLoadedAds();
    // The empty callback takes the result, so no button's reward hangs on this show.
    AdsManager::Instance->ShowRewardedAdv(AdvType::Video_RewardedAd, [](AdvType, bool) {});
    sdk.WaitForSdkThreads();
    game.Frames(2);
    // A failed ASSERT returns from this helper only; the calling test goes on and still taps the
    // button.
    ASSERT_FALSE(AdsManager::Instance->IsReady(AdvType::Video_RewardedAd));
}

TEST(RewardButtons, NoVideoThatFailsPaysAndEachSaysWhy) {
    // As the player reads them, in the game's reference language.
    const std::string notReady = "视频加载中，请稍后再试";
    const std::string notFinished = "视频未看完，没有奖励";
    for (const Button& button : Buttons()) {
        for (Video video :
             {Video::NotReady, Video::ClosedEarly, Video::FailsToShow, Video::Watched}) {
            SCOPED_TRACE(std::string(button.name) + ", video " + Name(video));
            // A new game for every pair of button and video keeps gold, saved settings and tips of
            // one run out of the next.
            Game game(button.before);
            game.WaitForVideo();
            ads::MobileAds& sdk = ads::MobileAds::Of(game.engine);
            if (video == Video::NotReady) NoVideo(game);
            if (video == Video::ClosedEarly) sdk.ScriptNextShow(ads::ShowOutcome::CloseEarly);
            if (video == Video::FailsToShow) sdk.ScriptNextShow(ads::ShowOutcome::FailToShow);
            if (video == Video::Watched) sdk.ScriptNextShow(ads::ShowOutcome::Earn);
            button.open(game);
            game.Frames(1);
            // Taken after open, so tips shown while the screen came up are not counted as answers
            // to the tap.
            std::vector<std::string> tipsBefore = game.Tips();

            button.tap(game);
            // Waiting and running frames is done twice, which gives work started by the first
            // frames time to finish and be handled as well.
            sdk.WaitForSdkThreads();
            game.Frames(2);
            sdk.WaitForSdkThreads();
            game.Frames(2);

            std::vector<std::string> tips = game.Tips();
            // Keeps only tips added since the tap: with 1 before and 2 now, the last one. Should
            // the list have shrunk, the smaller size keeps the start within it and the result is
            // empty.
            std::vector<std::string> fresh(
                tips.begin() + static_cast<long>(std::min(tipsBefore.size(), tips.size())),
                tips.end());
            std::vector<std::string> want;
            if (video == Video::NotReady || video == Video::FailsToShow) want = {notReady};
            if (video == Video::ClosedEarly) want = {notFinished};
            // The whole list is compared, so a repeated tip fails, and so does any tip after a
            // watched video.
            EXPECT_EQ(fresh, want);
            bool paid = button.paid(game);
            EXPECT_EQ(paid, video == Video::Watched);
            button.after(game, paid);
        }
    }
}

}  // namespace
