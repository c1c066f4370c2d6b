// The test ads follow the screen: banners sit at the edges of the safe area, the card is
// centred in it and whole, on phones, tablets and landscape windows.
#include <gtest/gtest.h>

#include <string>

#include "adsdk/sim/overlay.h"

namespace {

using ads::sim::Rect;
using ads::sim::Screen;

bool Inside(const Rect& r, const Rect& in) {
    const float e = 0.01f;
    return r.x0 >= in.x0 - e && r.y0 >= in.y0 - e && r.x1 <= in.x1 + e && r.y1 <= in.y1 + e;
}

TEST(AdOverlayLayout, BannersAndCardStayInTheSafeAreaOfEveryScreen) {
    const Screen screens[] = {
        {1080, 1920, {}},
        {1080, 2340, {132, 0, 102, 0}},
        {1080, 2520, {}},
        {1536, 2048, {}},
        {540, 960, {}},
        {1280, 720, {}},
        {2340, 1080, {0, 132, 63, 132}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const Rect safe = s.SafeRect();
        const float cx = (safe.x0 + safe.x1) / 2, cy = (safe.y0 + safe.y1) / 2;

        Rect bottom = ads::sim::BannerRect(ads::AdSize::Banner(), ads::AdPosition::Bottom, s);
        Rect top = ads::sim::BannerRect(ads::AdSize::Banner(), ads::AdPosition::Top, s);
        for (const Rect& b : {bottom, top}) {
            EXPECT_TRUE(Inside(b, safe)) << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
            EXPECT_NEAR((b.x0 + b.x1) / 2, cx, 0.01);
            // 320 x 50 points: the same shape everywhere.
            EXPECT_NEAR(b.width() / b.height(), 320.0f / 50.0f, 0.01);
        }
        EXPECT_NEAR(bottom.y1, safe.y1, 0.01);
        EXPECT_NEAR(top.y0, safe.y0, 0.01);

        ads::sim::CardLayout card = ads::sim::LayoutCard(s);
        EXPECT_TRUE(Inside(card.card, safe));
        EXPECT_NEAR((card.card.x0 + card.card.x1) / 2, cx, 0.01);
        EXPECT_NEAR((card.card.y0 + card.card.y1) / 2, cy, 0.01);
        EXPECT_TRUE(Inside(card.cross, card.card));
        EXPECT_TRUE(Inside(card.closeBar, card.card));
        // The close targets stay big enough to hit with a thumb (about 10 points or more).
        const float point = ads::sim::PointScale(s);
        EXPECT_GE(card.cross.width(), 10 * point);
    }
}

}  // namespace
