// The root object of every configuration text: {"NameBase":[...],"TuoLuoBase":[...],
// "SceneBase":[...]}, read with the engine's field reader (engine/assets/json_reader.h).
// Parsing is forgiving: a malformed text, a missing or non-array list, a null or mistyped
// element is reported with the file and the place ("NameBase[2]"), and whatever is sound is
// kept; an element with a mistyped member is skipped. A key that no table or record has is
// reported and the rest kept; a missing member reads 0 or "".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/name_base.h"
#include "game/data/scene_base.h"
#include "game/data/tuoluo_base.h"

namespace game {

struct JsonConfigs {
    std::vector<game::NameBase> NameBase;
    std::vector<game::TuoLuoBase> TuoLuoBase;
    std::vector<game::SceneBase> SceneBase;

    // Which list the caller needs: its absence is an error; the others may be absent.
    enum class Need { None, NameBase, TuoLuoBase, SceneBase };

    // `file` names the source in error lines. *ok (optional) is false when anything was
    // reported.
    static JsonConfigs Parse(std::string_view text, std::string_view file, Need need = Need::None,
                             bool* ok = nullptr);
};

}  // namespace game
