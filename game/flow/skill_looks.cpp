/*
 * Maps a skill number to its text ids and icon address, treating a number outside 1 to 3 as skill
 * 1.
 */
#include "game/flow/skill_looks.h"

namespace game {

namespace {

struct Look {
    const char* nameId;
    const char* descId;
};

const Look& LookOf(int skill) {
    static const Look looks[] = {
        {"skill.zjl", "skill.zjl_desc"},
        {"skill.hzl", "skill.hzl_desc"},
        {"skill.tj", "skill.tj_desc"},
    };
    // Skill 2 reads looks[1]; 0 or 7 reads looks[0].
    return looks[(skill >= 1 && skill <= 3 ? skill : 1) - 1];
}

}  // namespace

const char* SkillNameId(int skill) {
    return LookOf(skill).nameId;
}

const char* SkillDescId(int skill) {
    return LookOf(skill).descId;
}

// Repeats the range rule of LookOf(), so icon and texts fall back to the same skill.
std::string SkillIconUrl(int skill) {
    return "ui://TuoLuo/sk" + std::to_string(skill >= 1 && skill <= 3 ? skill : 1);
}

}  // namespace game
