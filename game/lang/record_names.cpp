/*
 * Picks the name column of a table record by the current language.
 */
#include "game/lang/record_names.h"

#include "game/lang/strings.h"

namespace game {

namespace {

// Returns a reference to one of its arguments, so the result lives only as long as the record.
const std::string& Pick(const std::string& zh, const std::string& en) {
    return Strings::current() == Language::en && !en.empty() ? en : zh;
}

}  // namespace

const std::string& EnemyName(const NameBase& record) {
    return Pick(record.Name_zh, record.Name_en);
}

const std::string& TopName(const TuoLuoBase& record) {
    return Pick(record.Name, record.Name_en);
}

}  // namespace game
