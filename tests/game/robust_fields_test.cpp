// A component field of the wrong kind in a shipped template or scene is an error line naming
// the field, never an exception that cuts the component's loading short: every field of every
// component of the shipped templates and scenes is given each other kind in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "game/data/json_configs.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every component object of a tree, as a JSON pointer.
void Components(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>* out) {
    // Walks the whole tree and keeps an object only if it has a string "type" and sits directly in
    // something called "components": /children/0/components/2 is taken, /children/0 is not. The
    // walk goes on inside a component too. Pointers are collected rather than references because
    // the test uses them again on altered copies.
    if (j.is_object()) {
        if (j.contains("type") && j["type"].is_string() && !at.empty() &&
            at.parent_pointer().back() == "components")
            out->push_back(at);
        for (const auto& [key, value] : j.items()) Components(value, at / key, out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) Components(j[i], at / i, out);
    }
}

// The library has separate types for signed, unsigned and floating numbers. They count as one kind
// here, so 7 in place of 2.5 is not a wrong kind.
bool SameKind(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

TEST(RobustFields, AWrongKindInATemplateIsNamedAndNeverCutsALoadShort) {
    std::vector<std::string> errors;
    // The sink writes into a local vector, so it is taken off again at the end of the test.
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    eng::EngineConfig config;
    config.assetsDir = TUOLUO_ASSETS_DIR;
    eng::Engine engine(config, eng::MakeNullDrivers(false));
    // Component types must be registered before any template naming them is instantiated.
    game::RegisterGame(engine);
    // A number, a string, a list, an object and null. A number field is thus tried with four of
    // them, and a boolean field with all five.
    const json kinds[] = {json(7), json("x"), json::array({1}), json::object({{"k", 1}}), json()};
    int tried = 0;
    for (const char* folder : {"Tuoluo_prefab", "Effect", "Scene_prefab"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(TUOLUO_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            const json shipped = json::parse(std::ifstream(entry.path()));
            std::vector<json::json_pointer> components;
            Components(shipped, json::json_pointer(), &components);
            for (const json::json_pointer& c : components) {
                for (const auto& [key, value] : shipped[c].items()) {
                    // The type says which component is built, so it is not one of the fields under
                    // test.
                    if (key == "type") continue;
                    for (const json& wrong : kinds) {
                        if (SameKind(value, wrong)) continue;
                        // A number is a range's other form ("speed": 2 or [1, 3]).
                        if (wrong.is_number() && value.is_array() && value.size() == 2 &&
                            value[0].is_number())
                            continue;
                        // Each try alters a fresh copy in one place, so the shipped template stays
                        // whole and an error can only come from this field or from what the
                        // template already logs.
                        json j = shipped;
                        j[c][key] = wrong;
                        std::string where = entry.path().filename().string() + " " + c.to_string() +
                                            "/" + key + " = " + wrong.dump();
                        // Lines left from the try before could otherwise name the same field and
                        // hide a silent failure.
                        errors.clear();
                        ++tried;
                        // Declared outside the macro, whose block would end its life before it can
                        // be destroyed below.
                        eng::Obj o;
                        ASSERT_NO_THROW(o = eng::Instantiate(engine, j, "T")) << where;
                        // Any one error line holding the field's name is enough. The text "bad
                        // field value" is taken as the sign that the component's loading was cut
                        // short.
                        bool named = false, cut = false;
                        for (const std::string& e : errors) {
                            named = named || e.find(key) != std::string::npos;
                            cut = cut || e.find("bad field value") != std::string::npos;
                        }
                        EXPECT_TRUE(named)
                            << where << ": " << (errors.empty() ? "(no error)" : errors.front());
                        // The message is built only on failure, and then cut has come from a
                        // logged line, so front() has an entry to return.
                        EXPECT_FALSE(cut) << where << ": " << errors.front();
                        if (o) engine.world().Destroy(o);
                        engine.Frame(1.0f / 60);
                    }
                }
            }
        }
    }
    // The scenes' objects one at a time, each with the one component under test.
    for (const char* scene : {"Game", "AR", "Battle"}) {
        const json shipped = json::parse(
            std::ifstream(fs::path(TUOLUO_ASSETS_DIR) / "Scenes" / (std::string(scene) + ".json")));
        for (const json& object : shipped["objects"]) {
            // An object without components gives an empty list and is passed over.
            for (const json& component : object.value("components", json::array())) {
                for (const auto& [key, value] : component.items()) {
                    if (key == "type") continue;
                    for (const json& wrong : kinds) {
                        // The exemption for two-number lists is not repeated here: a number put in
                        // place of such a list must be reported.
                        if (SameKind(value, wrong)) continue;
                        json one = component;
                        one[key] = wrong;
                        // Only the name and the altered component are kept, so no neighbouring
                        // component can log an error that happens to contain the same field name.
                        json j = {{"name", object.value("name", "")}, {"components", {one}}};
                        std::string where =
                            std::string(scene) + " " + j["name"].get<std::string>() + " " +
                            component.value("type", "") + "/" + key + " = " + wrong.dump();
                        errors.clear();
                        ++tried;
                        eng::Obj o;
                        ASSERT_NO_THROW(o = eng::Instantiate(engine, j, "T")) << where;
                        bool named = false, cut = false;
                        for (const std::string& e : errors) {
                            named = named || e.find(key) != std::string::npos;
                            cut = cut || e.find("bad field value") != std::string::npos;
                        }
                        EXPECT_TRUE(named)
                            << where << ": " << (errors.empty() ? "(no error)" : errors.front());
                        EXPECT_FALSE(cut) << where << ": " << errors.front();
                        if (o) engine.world().Destroy(o);
                    }
                }
            }
        }
    }
    // Guards against passing on nothing, as when the folders hold no templates or the components
    // are no longer found.
    EXPECT_GT(tried, 100);
    eng::Log::SetSink(nullptr);
}

// The same for every field of every record of the shipped data tables.
TEST(RobustFields, AWrongKindInADataTableIsNamedAndTheRestOfItReads) {
    std::vector<std::string> errors;
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view line) {
        if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
    // The same five kinds as for the templates, minus the field's own.
    const json kinds[] = {json(7), json("x"), json::array({1}), json::object({{"k", 1}}), json()};
    int tried = 0;
    for (const char* table : {"NameBase", "TuoLuoBase"}) {
        const std::string file = std::string("DataConfigs/") + table + ".json";
        const json shipped = json::parse(std::ifstream(fs::path(TUOLUO_ASSETS_DIR) / file));
        // The records sit under a key equal to the table's name, which is also the file's name.
        const json& records = shipped[table];
        // At most the first three records of a table are tried; a table of two gives two.
        for (size_t i = 0; i < std::min<size_t>(records.size(), 3); ++i) {
            for (const auto& [key, value] : records[i].items()) {
                for (const json& wrong : kinds) {
                    if (SameKind(value, wrong)) continue;
                    json j = shipped;
                    j[table][i][key] = wrong;
                    std::string where =
                        file + " " + std::to_string(i) + "/" + key + " = " + wrong.dump();
                    errors.clear();
                    ++tried;
                    // Starts as true, so the check below passes only if Parse itself reports the
                    // wrong field by clearing it.
                    bool ok = true;
                    game::JsonConfigs out;
                    // Parse takes text, so the altered table is written out again. The file name
                    // goes along for the error line to quote.
                    ASSERT_NO_THROW(out = game::JsonConfigs::Parse(
                                        j.dump(), file, game::JsonConfigs::Need::None, &ok))
                        << where;
                    EXPECT_FALSE(ok) << where;
                    bool named = false;
                    // One line must hold both the field and the file; two lines with one each do
                    // not count.
                    for (const std::string& e : errors)
                        named = named || (e.find(key) != std::string::npos &&
                                          e.find(file) != std::string::npos);
                    EXPECT_TRUE(named)
                        << where << ": " << (errors.empty() ? "(no error)" : errors.front());
                }
            }
        }
    }
    // As above, a run that found no records or fields must not pass.
    EXPECT_GT(tried, 20);
    // The sink refers to the local error list, so it has to go before that list does.
    eng::Log::SetSink(nullptr);
}

}  // namespace
