// What the game cannot play without, checked as each piece is made: a top needs a model to be
// seen and a collider to be hit; an arena needs a floor to stand on and walls to knock
// tops out. Each check says what is missing, or "" when the piece is sound.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace game {

std::string TopProblem(const eng::GameObject& top);
std::string ArenaProblem(const eng::GameObject& arena);

}  // namespace game
