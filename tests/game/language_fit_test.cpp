// Every screen of the game in both languages, upright and turned, with the longest texts it
// can show (big numbers, every top, enemy name, skill and tip): each text stays inside its
// field, a wrapped line never breaks inside a word, a shrunk one stays readable, and no two
// texts on screen overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/drivers/null/null_platform.h"
#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/skill_looks.h"
#include "game/lang/record_names.h"
#include "game/lang/strings.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/tip_box_ui.h"
#include "game/ui/ui_lookup.h"
#include "tests/game/language_game.h"
#include "uikit/controller.h"
#include "uikit/internal/text_layout.h"
#include "uikit/markup.h"
#include "uikit/package.h"
#include "uikit/root.h"
#include "uikit/text_field.h"
#include "uikit/text_input.h"
#include "uikit/window.h"

namespace {

using game::GameMainUI;
using langtest::LanguageGame;

// Puts the running game into one screen state after another and measures where its texts land. A
// test sets the texts, pages or flags of a state and calls the fixture's Check, which runs a frame
// and hands the component to a fresh TextFit. TextFit walks the component tree, works out each
// field's drawn box from its laid-out lines, and keeps the boxes on show to compare with later
// ones. The test parameter picks the language and the screen shape, so the same tests serve all
// four variants.
constexpr float kEps = 0.5f;  // design units
// A text may shrink to fit, but not below this share of its designed size.
constexpr float kMinShrink = 0.6f;

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const {
        // Boxes must cross by more than kEps on both axes, so texts that merely touch pass. With
        // one box ending at x = 100, a neighbour starting at 99.6 is clear (99.6 is not below
        // 99.5), but one starting at 99 overlaps if their heights cross too.
        return x0 < o.x1 - kEps && o.x0 < x1 - kEps && y0 < o.y1 - kEps && o.y0 < y1 - kEps;
    }
};

// ASCII letters only: Han text may wrap between any two characters, so it must not count as a cut
// word.
bool IsLetter(uint32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

// Shown: its own flag, its page gates and every ancestor's.
bool Shown(const ui::GObject* o) {
    for (; o; o = o->parent())
        if (!o->finalVisible()) return false;
    return true;
}

// Use one instance per screen state. The boxes pile up through the recursion, so texts in
// different nested components are compared too; reusing an instance for a second state would
// compare a text with its own earlier box.
class TextFit {
public:
    explicit TextFit(std::string where) : where_(std::move(where)) {}

    // Checks every text field under `com`, shown or not (a page, panel or transition shows
    // it); the texts shown now are also checked against each other.
    void Check(ui::GComponent* com) {
        for (ui::GObject* child : com->GetChildren()) {
            if (ui::GTextField* t = child->asTextField()) CheckField(t);
            if (child->asList()) continue;  // its items scroll inside it
            if (ui::GComponent* c = child->asCom()) Check(c);
        }
    }

private:
    void CheckField(ui::GTextField* t) {
        const auto& layout = t->layout();
        // Nothing is drawn, so there is nothing to measure, and no empty box gets into shown_.
        if (layout.glyphs.empty()) return;
        std::string what = where_ + ": " + t->name() + " \"" + ui::StripMarkup(t->text()) + "\"";
        if (ui::GTextInput* in = t->asTextInput(); in && in->text().empty())
            what += " (prompt \"" + in->promptText() + "\")";
        const float W = t->width(), H = t->height();
        float s = 1;
        // Only a Shrink field is scaled, by the tighter of its two ratios and never upwards. A
        // layout 250 wide in a field 200 wide gives 0.8 and passes; one 400 wide gives 0.5, below
        // kMinShrink. Other fields keep s at 1, so their overflow shows up in the edge checks
        // below. The tests for zero sizes keep the divisions valid.
        if (t->autoSize() == ui::AutoSizeType::Shrink && layout.width > 0 && layout.height > 0)
            s = std::min({1.0f, W / layout.width, H / layout.height});
        EXPECT_GE(s, kMinShrink) << what << ": shrunk too far to read";
        // Where the painter puts the lines (each aligned on its own).
        float fx = t->align() == ui::AlignType::Left     ? 0
                   : t->align() == ui::AlignType::Center ? 0.5f
                                                         : 1.0f;
        float fy = t->verticalAlign() == ui::VertAlignType::Top      ? 0
                   : t->verticalAlign() == ui::VertAlignType::Middle ? 0.5f
                                                                     : 1.0f;
        // fy is the share of the spare height that goes above the text. In a field 60 high, a
        // centred block of 40 starts at 10, while one of 80 starts at -10 and fails at both top
        // and bottom.
        float y0 = (H - layout.height * s) * fy;
        Box local{1e9f, y0, -1e9f, y0 + layout.height * s};
        for (const auto& line : layout.lines) {
            // Lines are placed by their own widths, and the box grows to hold them all. The space
            // beside a short line therefore counts as taken in the overlap check.
            float x0 = (W - line.width * s) * fx;
            local.x0 = std::min(local.x0, x0);
            local.x1 = std::max(local.x1, x0 + line.width * s);
        }
        EXPECT_GE(local.x0, -kEps) << what << ": out of its field on the left";
        EXPECT_LE(local.x1, W + kEps)
            << what << ": out of its field on the right (" << local.x1 << " of " << W << ")";
        EXPECT_GE(local.y0, -kEps) << what << ": out of its field at the top";
        EXPECT_LE(local.y1, H + kEps)
            << what << ": out of its field at the bottom (" << local.y1 << " of " << H << ")";
        for (size_t i = 1; i < layout.lines.size(); ++i) {
            const auto& line = layout.lines[i];
            // An empty line has no first glyph to look at, and a first of 0 has no glyph before
            // it.
            if (line.count == 0 || line.first == 0) continue;
            // The glyphs on either side of the break. "Missis" followed by "sippi" fails because
            // both are letters; a digit, a Han character or punctuation on either side passes.
            uint32_t before = layout.glyphs[line.first - 1].cp,
                     after = layout.glyphs[line.first].cp;
            EXPECT_FALSE(IsLetter(before) && IsLetter(after))
                << what << ": a word cut between lines " << i << " and " << i + 1 << " at glyph "
                << line.first << " of " << layout.glyphs.size();
        }
        // Hidden texts have passed through the fit checks by now, but they may share a place with
        // others, as the pages of one panel do, so they stay out of the overlap check.
        if (!Shown(t)) return;
        ui::Vec2 a = t->LocalToGlobal({local.x0, local.y0}),
                 b = t->LocalToGlobal({local.x1, local.y1});
        // Sorting the corners keeps x0 <= x1 and y0 <= y1 even if a transform flips the field,
        // which Overlaps relies on.
        Box drawn{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        for (const auto& [other, box] : shown_)
            EXPECT_FALSE(drawn.Overlaps(box)) << what << " overlaps " << other;
        // Added after the loop, so a text never meets itself and each pair is compared once.
        shown_.emplace_back(what, drawn);
    }

    std::string where_;
    std::vector<std::pair<std::string, Box>> shown_;
};

// "zh", "en", or either with "_turned": on a landscape screen, in the landscape arrangement.
class ScreensFit : public ::testing::TestWithParam<const char*> {
protected:
    ScreensFit()
        : game_({}, Language(), [](eng::Prefs& p) {
              // The widest numbers a player reaches.
              p.SetInt(game::DataInfos::Player_total_gold, 99999999);
              p.SetInt(game::DataInfos::Player_level, 999);
              p.SetInt(game::DataInfos::Player_Fail_number, 9999);
          }) {
        // The game starts upright and is turned while running; the frame lets the landscape
        // arrangement take effect before a test measures anything.
        if (std::string(GetParam()).ends_with("_turned")) {
            static_cast<eng::NullPlatform&>(game_.engine.platform()).Resize(1920, 1080);
            game_.Frames(1);
        }
    }

    static std::string Language() { return std::string(GetParam()).substr(0, 2); }
    GameMainUI& main() { return *GameMainUI::GetInstance(); }
    ui::GComponent* home() { return GameMainUI::gcom_main_ui.get(); }
    ui::GComponent* panel(const char* name) { return game::FindCom(home(), name); }
    // Runs a frame first, so that what the caller has just set is in place when it is measured.
    void Check(const std::string& where, ui::GComponent* com) {
        game_.Frames(1);
        TextFit(where).Check(com);
    }
    // Each enemy name as the matchmaking panel and the head bars show it.
    std::vector<std::string> EnemyNames() {
        std::vector<std::string> names;
        // Names are put inside texts that carry markup, such as the coloured {0} of
        // "match.joined", so a bracket in a name has to be escaped or it could be read as a tag.
        for (const auto& [id, record] : game::InitData::cfg_nameBase_list)
            names.push_back(ui::EscapeMarkup(game::EnemyName(record)));
        return names;
    }

    LanguageGame game_;
};

TEST_P(ScreensFit, HomeRenameMatchmakingAndAnnouncement) {
    ASSERT_NE(home(), nullptr);
    // Without this, a run that came up in the wrong language could pass while measuring the other
    // one's texts.
    EXPECT_EQ(game::Strings::current(), *game::ParseLanguage(Language()));
    Check("home, no name yet", home());
    for (const char* name : {"WWWWWWWWWWWW", "Mississippi!", "龘龘龘龘龘龘龘龘龘龘龘龘"}) {
        game_.engine.prefs().SetString(game::DataInfos::Player_Name, name);
        main().OnRefreshData();
        Check(std::string("home, named ") + name, home());
    }
    panel("name_panel")->SetVisible(true);
    // Emptied so that the prompt, which differs by language, is what gets measured.
    game::FindChild(panel("name_panel"), "txt_name")->SetText("");
    Check("rename panel", panel("name_panel"));
    panel("name_panel")->SetVisible(false);

    // Matchmaking hides the home layout.
    game::FindChild(home(), "main")->SetVisible(false);
    ui::GComponent* battle = panel("battle");
    battle->SetVisible(true);
    game::FindText(battle, "txt_pipei")->SetTextId("match.progress", {"20", "20"});
    for (const std::string& name : EnemyNames()) {
        game::FindText(battle, "txt_jiaru")->SetTextId("match.joined", {name});
        Check("matchmaking, " + name + " joins", battle);
    }
    game::FindText(battle, "txt_jiaru")->SetTextId("match.start");
    Check("matchmaking, all joined", battle);
    battle->SetVisible(false);
    game::FindChild(home(), "main")->SetVisible(true);

    // The largest match the announcement ever names.
    game::FindText(panel("max_up"), "n2")->SetTextId("bigger.text", {"20"});
    panel("max_up")->SetVisible(true);
    Check("bigger-match announcement", panel("max_up"));
}

TEST_P(ScreensFit, SkillOfferEverySkillOnBothPages) {
    ui::GComponent* offer = panel("teshu_ui");
    offer->SetVisible(true);
    for (int roll : {1, 2, 3})
        for (int page : {0, 1}) {
            const char* skill = game::SkillNameId(roll);
            game::FindText(offer, "decs")->SetTextId(skill);
            game::FindText(offer, "skill_desc")->SetTextId(game::SkillDescId(roll));
            // Texts on the hidden page are measured for fit either way, but overlaps are looked
            // for only among shown ones, so each page needs its turn.
            offer->GetController("c1")->SetSelectedIndex(page);
            Check(std::string("skill offer ") + skill + " page " + std::to_string(page), offer);
        }
}

TEST_P(ScreensFit, BattleHudVictoryAndDefeat) {
    // Set before the first Show, so that anything a window fills in from these counts as it opens
    // has two digits.
    main().enemy_total_number = 20;
    main().fire_enemy_number = 20;
    GameMainUI::EnsureBattleUI()->Show();
    Check("battle HUD", GameMainUI::gcom_battleui->contentPane());
    GameMainUI::gcom_battleui->Hide();
    // Each skill's badge, and the pause panel over the HUD.
    for (bool GameMainUI::*skill :
         {&GameMainUI::isSkill_zjl, &GameMainUI::isSkill_hzl, &GameMainUI::isSkill_tj}) {
        // The loop runs over pointers to members. The flag is set before Show and cleared after
        // Hide, so each badge is measured alone and none is left for the pause panel.
        main().*skill = true;
        GameMainUI::gcom_battleui->Show();
        Check("battle HUD with a skill's badge", GameMainUI::gcom_battleui->contentPane());
        GameMainUI::gcom_battleui->Hide();
        main().*skill = false;
    }
    GameMainUI::gcom_battleui->Show();
    GameMainUI::gcom_battleui->ShowPausePanel(true);
    // The whole window is checked, so a pause text lying over a HUD text still on show is
    // reported.
    Check("pause panel", GameMainUI::gcom_battleui->contentPane());
    GameMainUI::gcom_battleui->ShowPausePanel(false);
    GameMainUI::gcom_battleui->Hide();
    GameMainUI::EnsureSuccessUI()->Show();
    Check("victory", GameMainUI::gcom_successui->contentPane());
    GameMainUI::gcom_successui->Hide();
    GameMainUI::EnsureFailedUI()->Show();
    Check("defeat", GameMainUI::gcom_failedui->contentPane());
}

TEST_P(ScreensFit, ShopEveryTopOwnedOrNot) {
    // Opens the shop; gcom_selectui is dereferenced on the next line, so this has to come first.
    main().OnSelectTuoLuo();
    game::SelectUI& shop = *GameMainUI::gcom_selectui;
    for (int page = 0; page < 10; ++page) {
        // c1 picks the top, counted from 0 while the label counts from 1, and c2 is 1 for an owned
        // one: 10 x 2 = 20 states.
        shop.c1->SetSelectedIndex(page);
        for (int owned : {0, 1}) {
            shop.c2->SetSelectedIndex(owned);
            Check("shop, top " + std::to_string(page + 1) + (owned ? " owned" : " for sale"),
                  shop.contentPane());
        }
    }
}

TEST_P(ScreensFit, SettingsTipsSaveNoticeAndHeadBars) {
    main().OnSet();
    Check("settings", GameMainUI::gcom_setui->contentPane());
    GameMainUI::gcom_setui->Hide();

    for (const char* tip :
         {"shop.bought", "shop.no_gold", "shop.buy_previous_first", "shop.try_needs_previous",
          "ads.video_not_ready", "ads.video_not_finished"}) {
        main().OnSendTips(game::Strings::Text(tip));
        game_.Frames(20);  // fully in
        // Tip boxes are looked up among the root's direct children. Each gets its own TextFit, so
        // two tips up at once are not compared with each other.
        for (ui::GObject* child : ui::GRoot::inst()->GetChildren())
            if (auto* box = dynamic_cast<game::TipBoxUI*>(child); box && !box->isDisposed())
                TextFit(std::string("tip ") + tip).Check(box);
    }

    ui::GComponent* notice = game::FindCom(home(), "save_notice");
    ASSERT_NE(notice, nullptr);
    // Shown by hand, as no save fails here; left hidden, its texts would miss the overlap check.
    notice->SetVisible(true);
    for (const char* id : {"save.off", "save.retrying", "save.again"}) {
        game::FindText(notice, "txt_save_notice")->SetTextId(id);
        Check(std::string("save notice ") + id, notice);
    }

    ui::GComponent* bar = ui::UIPackage::CreateObject("TuoLuo", "HeadBar")->asCom();
    // Put under the root by hand, since no match is running to supply a head bar.
    ui::GRoot::inst()->AddChild(bar);
    for (const std::string& name : EnemyNames()) {
        game::FindText(bar, "title")->SetText("[color=#FFFFFF]" + name + "[/color]");
        Check("head bar " + name, bar);
    }
}

// The parameter doubles as the test name, so it may hold only letters, digits and underscores, and
// the fixture reads its first two characters and its "_turned" ending.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensFit,
                         ::testing::Values("zh", "en", "zh_turned", "en_turned"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
