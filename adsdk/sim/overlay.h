// What the test ads look like on a window: a full-screen "test ad" card (a countdown, then a
// close button; a small cross closes early) and banner strips, laid out in drawable pixels.
#pragma once

#include <string>
#include <vector>

#include "adsdk/ad_types.h"
#include "adsdk/sim/draw2d.h"

namespace ads::sim {

// Density-independent points to pixels: a phone is about 360 points wide.
float PointScale(int drawableWidth);

Rect BannerRect(AdSize size, AdPosition position, int width, int height);

struct CardLayout {
    Rect card, header, cross, closeBar;
};
CardLayout LayoutCard(int width, int height);

struct CardView {
    std::string title;  // e.g. "REWARDED VIDEO"
    bool rewarded = false;
    double secondsLeft = 0;  // 0: the countdown is over
};

void DrawBanner(Painter& p, const Rect& r);
void DrawCard(Painter& p, const CardView& view, int width, int height);

}  // namespace ads::sim
