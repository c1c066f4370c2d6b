#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "fuzz/fuzz_targets.h"
#include "game/data/init_data.h"
#include "game/data/json_configs.h"

namespace fuzz {

// A configuration text from arbitrary bytes, read as each table the game asks for and added
// to the process-wide tables, which must then answer lookups for every record they took.
int ConfigTables(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Log::SetSink([](eng::LogLevel, std::string_view, std::string_view) {});
    using Need = game::JsonConfigs::Need;
    for (Need need : {Need::None, Need::NameBase, Need::TuoLuoBase, Need::SceneBase}) {
        bool ok = true;
        game::JsonConfigs configs = game::JsonConfigs::Parse(text, "fuzz.json", need, &ok);
        game::InitData::ClearTables();
        int names = game::InitData::AddNames(configs.NameBase, "fuzz.json");
        int tops = game::InitData::AddTuoLuos(configs.TuoLuoBase, "fuzz.json");
        if (names > static_cast<int>(configs.NameBase.size()) ||
            tops > static_cast<int>(configs.TuoLuoBase.size()))
            __builtin_trap();
        for (const auto& n : configs.NameBase)
            if (!game::InitData::FindName(n.ID)) __builtin_trap();
        for (const auto& t : configs.TuoLuoBase)
            if (!game::InitData::FindTuoLuo(t.ID)) __builtin_trap();
    }
    game::InitData::ClearTables();
    eng::Log::SetSink(nullptr);
    return 0;
}

}  // namespace fuzz
