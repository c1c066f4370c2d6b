// How each skill shows: its name, its line of what it does and its icon, by skill roll
// (1 impact, 2 recoil, 3 volume).
#pragma once

#include <string>

namespace game {

const char* SkillNameId(int skill);
const char* SkillDescId(int skill);
std::string SkillIconUrl(int skill);

}  // namespace game
