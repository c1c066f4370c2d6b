// Where each kind of component runs within a frame's updates. Steering must move the player's top
// before the enemies chase it and the camera follows it; windows read what the battle wrote; the
// developer keys and the home tap check come last.
#pragma once

namespace game::update_order {

inline constexpr int kSteering = 100;       // InputManager, PlayerCollerTag
inline constexpr int kEnemyTops = 200;      // MoveEnemy
inline constexpr int kCameraFollow = 300;   // CameraManage
inline constexpr int kMotion = 400;         // RotateVector3, SpeedMove, Testlook
inline constexpr int kWindows = 500;        // open windows' frame steps (StageOptions)
inline constexpr int kDeveloperKeys = 600;  // G, K and friends
inline constexpr int kHomeTapCheck = 700;   // hides the bigger-match announcement on a tap

}  // namespace game::update_order
