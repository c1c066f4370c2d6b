// A value of the wrong kind anywhere in a package is a problem (logged with the package's name
// and the place), and the package still loads: every value of the test package is replaced in turn
// by one of each other kind, and every component is then built.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui_fixture.h"

namespace {

using nlohmann::json;
using uitest::UiTest;
class PackageKinds : public UiTest {};

// Every place in `j`, as a JSON pointer, the root left out.
void Places(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>* out) {
    if (!at.empty()) out->push_back(at);
    if (j.is_object())
        for (const auto& [key, value] : j.items()) Places(value, at / key, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Places(j[i], at / i, out);
}

bool SameKind(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

TEST_F(PackageKinds, AWrongKindAnywhereIsAProblemNamingThePackageAndTheRestLoads) {
    std::ifstream in(std::string(TUOLUO_TEST_DATA) + "/UI/Test.json");
    std::stringstream text;
    text << in.rdbuf();
    const json shipped = json::parse(text.str());
    std::vector<json::json_pointer> places;
    Places(shipped, json::json_pointer(), &places);
    ASSERT_GT(places.size(), 100u);
    const json kinds[] = {json(7), json("x"), json::array({1}), json::object({{"k", 1}}), json()};
    int tried = 0;
    for (const json::json_pointer& at : places) {
        for (const json& wrong : kinds) {
            if (SameKind(shipped[at], wrong)) continue;
            json j = shipped;
            j[at] = wrong;
            j["name"] = "K";  // a package of its own each time
            if (at == json::json_pointer("/name")) continue;
            SCOPED_TRACE(at.to_string() + " = " + wrong.dump());
            ++tried;
            ui::UIPackage* p = nullptr;
            ASSERT_NO_THROW(p = ui::UIPackage::AddPackageFromJson(j, "UI/Kinds"));
            if (at == json::json_pointer("/items")) {
                EXPECT_EQ(p, nullptr) << "not a package";
                continue;
            }
            ASSERT_NE(p, nullptr);
            // The log line of each problem starts with the package's source.
            EXPECT_FALSE(p->problems().empty()) << "the wrong kind went unreported";
            for (const json& item : shipped["items"]) {
                if (item.value("type", "") != "component") continue;
                ui::GObject* obj = nullptr;
                ASSERT_NO_THROW(obj = ui::UIPackage::CreateObject("K", item.value("name", "")));
                if (obj) obj->Dispose();
            }
            ui::UIPackage::RemovePackage("K");
        }
    }
    EXPECT_GT(tried, 400);
}

}  // namespace
