// SDL events as the engine's frame input: one primary pointer in drawable pixels with y up,
// keys by name, text, and quitting.
#include "display_fixture.h"
#include "engine/drivers/sdl/sdl_synthetic_events.h"

namespace {

using K = eng::SyntheticEvent::Kind;
using T = eng::InputEventType;

// Feeds made-up SDL events to the platform and looks at the engine events that come out. What is
// pressed or suspended carries over from one Feed to the next, so the order of the calls within a
// test matters.
class SdlInputTest : public dt::DisplayTest {
protected:
    // Events are fed in order and their results gathered in one list. An SDL event that is ignored
    // adds nothing, so an empty list means that the whole input was dropped.
    eng::InputEvents Feed(std::initializer_list<eng::SyntheticEvent> events) {
        eng::InputEvents out;
        for (const auto& e : events) eng::FeedSynthetic(platform(), e, out);
        return out;
    }
    // Reduces events to their kinds, so that one comparison checks both count and order. Asserting
    // on it first also makes the later e[0] and e[1] accesses valid.
    static std::vector<T> Types(const eng::InputEvents& events) {
        std::vector<T> t;
        for (const auto& e : events) t.push_back(e.type);
        return t;
    }
};

// The conversion is a static function, so no window is opened. In the third case both axes double:
// 100 becomes 200, and 200 becomes 400, which flipped is 1920 - 400 = 1520. In the last the window
// size is zero, so the point stays unscaled and only y flips: 400 - 10 = 390.
TEST_F(SdlInputTest, WindowPointsBecomeDrawablePixelsWithYUp) {
    struct Case {
        float x, y;
        int ww, wh, dw, dh;
        eng::Vec2 want;
    } cases[] = {{0, 0, 540, 960, 540, 960, {0, 960}},
                 {540, 960, 540, 960, 540, 960, {540, 0}},
                 {100, 200, 540, 960, 1080, 1920, {200, 1520}},  // high-DPI: twice the pixels
                 {10, 10, 0, 0, 300, 400, {10, 390}}};           // minimised: no scale
    for (const Case& c : cases) {
        eng::Vec2 p = eng::SdlPlatform::WindowToDrawable(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
        EXPECT_EQ(p, c.want) << c.x << "," << c.y;
    }
}

TEST_F(SdlInputTest, MouseAndFirstFingerDriveOnePointer) {
    Open();
    if (HasFatalFailure()) return;
    // Expected positions use the real drawable size, so they also hold where the window has more
    // pixels than points.
    const float w = static_cast<float>(platform().DrawableWidth());
    const float h = static_cast<float>(platform().DrawableHeight());
    eng::Input in;

    eng::InputEvents e = Feed({{K::MouseDown, 27, 48}, {K::TouchMouseDown, 5, 5}});
    ASSERT_EQ(Types(e), (std::vector<T>{T::PointerDown}));  // the touch echo is dropped
    in.BeginFrame(e);
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{27 * w / dt::kWidth, h - 48 * h / dt::kHeight}));
    // A finger while the mouse is pressed is not a second pointer.
    EXPECT_TRUE(Feed({{K::FingerDown, 0.5f, 0.5f, 7}}).empty());
    in.BeginFrame(Feed({{K::MouseUp, 30, 50}}));
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
    // Lifts the ignored finger so that the next sequence starts with nothing held down.
    Feed({{K::FingerUp, 0.5f, 0.5f, 7}});

    // Fingers: the first one down is the pointer until it lifts; others are ignored.
    e = Feed({{K::FingerDown, 0.25f, 0.75f, 1},
              {K::FingerDown, 0.9f, 0.1f, 2},
              {K::FingerMove, 0.9f, 0.2f, 2},
              {K::FingerMove, 0.5f, 0.5f, 1},
              {K::MouseMove, 3, 3}});
    // Five events go in and two come out, both from finger 1. Finger 2 and the mouse are ignored
    // while finger 1 is the pointer.
    ASSERT_EQ(Types(e), (std::vector<T>{T::PointerDown, T::PointerMove}));
    EXPECT_EQ(e[0].x, 0.25f * w);
    // Finger coordinates are fractions measured from the top, so 0.75 down becomes 0.25 of the
    // height with y up.
    EXPECT_EQ(e[0].y, 0.25f * h);
    // The batch holds a press and a move. This frame shows the press where it landed, and the
    // empty frame after it delivers the move, so a quick drag does not lose its starting point.
    in.BeginFrame(e);
    EXPECT_TRUE(in.GetPointerDown() && in.GetPointer());
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{0.25f * w, 0.25f * h}));  // where it went down
    in.BeginFrame({});  // the move that came with the press, a frame later
    EXPECT_TRUE(in.GetPointer() && !in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), (eng::Vec2{0.5f * w, 0.5f * h}));
    EXPECT_TRUE(Feed({{K::FingerUp, 0.9f, 0.2f, 2}}).empty());
    in.BeginFrame(Feed({{K::FingerUp, 0.5f, 0.5f, 1}}));
    EXPECT_TRUE(in.GetPointerUp());
    // With finger 1 gone, a new press by the formerly ignored finger 2 becomes the pointer. It
    // stays down for the focus test that follows.
    ASSERT_EQ(Types(Feed({{K::FingerDown, 0.1f, 0.1f, 2}})), (std::vector<T>{T::PointerDown}));

    // Losing focus mid-press releases the pointer where it last was (and suspends the game).
    e = Feed({{K::FocusLost}});
    // The release comes before the suspend, so the game sees the press end before it stops. The
    // focus event has no position of its own; the one checked next is from the last press.
    ASSERT_EQ(Types(e), (std::vector<T>{T::PointerUp, T::Suspend}));
    EXPECT_EQ(e[0].x, 0.1f * w);
    // The real lift arrives after the pointer was already released, and must not release it twice.
    EXPECT_TRUE(Feed({{K::FingerUp, 0.1f, 0.1f, 2}}).empty());
    EXPECT_EQ(Types(Feed({{K::FocusGained}})), (std::vector<T>{T::Resume}));
}

// All cases run on one platform, so each must end with no reason left holding the game; the last
// one depends on that, as it expects no events at all.
TEST_F(SdlInputTest, TheGameIsSuspendedWhileAnyReasonHoldsIt) {
    Open();
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        std::vector<eng::SyntheticEvent> feed;
        std::vector<T> want;
    } cases[] = {
        {"minimised and restored", {{K::Minimised}, {K::Restored}}, {T::Suspend, T::Resume}},
        {"a hidden tab shown again", {{K::Hidden}, {K::Shown}}, {T::Suspend, T::Resume}},
        {"a phone app sent away and back",
         {{K::Background}, {K::Foreground}},
         {T::Suspend, T::Resume}},
        {"two reasons: back only when both end",
         {{K::Minimised}, {K::FocusLost}, {K::Restored}, {K::FocusGained}},
         {T::Suspend, T::Resume}},
        {"a restore without a minimise", {{K::Restored}, {K::Shown}}, {}},
    };
    for (const Case& c : cases) {
        eng::InputEvents got;
        // In the two-reason case only the ends of the sequence speak: minimising suspends, losing
        // focus and being restored add nothing, and regaining focus resumes.
        for (const auto& s : c.feed) {
            eng::InputEvents e = Feed({s});
            got.insert(got.end(), e.begin(), e.end());
        }
        EXPECT_EQ(Types(got), c.want) << c.what;
    }
}

TEST_F(SdlInputTest, KeysTextAndCloseArriveAsEngineEvents) {
    Open();
    if (HasFatalFailure()) return;
    struct KeyCase {
        // SDL key codes are the character itself where the key has one; other keys are their
        // scancode with bit 30 set, as for f1 and left here.
        int code;
        const char* name;
    } keys[] = {{'g', "g"},     {'7', "7"},     {'\r', "enter"},        {'\b', "backspace"},
                {27, "escape"}, {' ', "space"}, {(1 << 30) | 58, "f1"}, {(1 << 30) | 80, "left"}};
    for (const KeyCase& k : keys) {
        // The three zeros fill the position and finger id, which key events do not use, so that
        // the code lands in its own field.
        eng::InputEvents e = Feed({{K::KeyDown, 0, 0, 0, k.code}, {K::KeyUp, 0, 0, 0, k.code}});
        ASSERT_EQ(Types(e), (std::vector<T>{T::KeyDown, T::KeyUp}));
        EXPECT_EQ(e[0].text, k.name);
    }
    eng::Input in;
    in.BeginFrame(Feed({{K::KeyDown, 0, 0, 0, 'p'}}));
    EXPECT_TRUE(in.GetKeyDown("p") && in.GetKey("p"));

    eng::SyntheticEvent text{K::Text}, editing{K::Editing};
    text.text = "小明";
    editing.text = "xiao";
    eng::InputEvents e = Feed({editing, text});
    // Unfinished input-method text has its own event kind, so a text field can tell the preview
    // from the committed characters.
    ASSERT_EQ(Types(e), (std::vector<T>{T::TextEditing, T::Text}));
    EXPECT_EQ(e[1].text, "小明");

    // Closing the window asks once, however many ways it is said.
    e = Feed({{K::Close}, {K::Close}});
    ASSERT_EQ(Types(e), (std::vector<T>{T::Quit}));
    in.BeginFrame(e);
    EXPECT_TRUE(in.quitRequested());
}

}  // namespace
