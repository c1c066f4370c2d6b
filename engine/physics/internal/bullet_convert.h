// Conversions between engine math and Bullet's. Both use the same quaternion and cross
// product formulas, so values carry over unchanged.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace eng {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Quat r, Vec3 p) {
    return btTransform(ToBt(r), ToBt(p));
}

inline float MaxAbs(Vec3 v) {
    float a = std::fabs(v.x), b = std::fabs(v.y), c = std::fabs(v.z);
    return a > b ? (a > c ? a : c) : (b > c ? b : c);
}
inline Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace eng
