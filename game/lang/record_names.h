// Names from the configuration tables in the language the game speaks: the English column
// when it speaks English and the record has one, the Chinese name otherwise.
#pragma once

#include <string>

#include "game/data/name_base.h"
#include "game/data/tuoluo_base.h"

namespace game {

const std::string& EnemyName(const NameBase& record);
const std::string& TopName(const TuoLuoBase& record);

}  // namespace game
