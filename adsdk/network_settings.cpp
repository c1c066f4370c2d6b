#include "adsdk/network_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ads {

namespace {

bool ReadNumber(const nlohmann::json& j, const char* key, double lo, double hi, double* out,
                std::string* error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        std::ostringstream os;
        os << "\"" << key << "\" must be a number from " << lo << " to " << hi;
        *error = os.str();
        return false;
    }
    *out = it->get<double>();
    return true;
}

}  // namespace

const char* ShowOutcomeName(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Earn:
            return "earn";
        case ShowOutcome::CloseEarly:
            return "close_early";
        case ShowOutcome::FailToShow:
            return "fail_to_show";
    }
    return "earn";
}

NetworkSettings NetworkSettings::FromJson(const std::string& text, std::string* error) {
    return FromJson(text, error, NetworkSettings());
}

NetworkSettings NetworkSettings::FromJson(const std::string& text, std::string* error,
                                          const NetworkSettings& base) {
    error->clear();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *error = "not a JSON object";
        return base;
    }
    NetworkSettings s = base;
    constexpr double kLong = 1e6;
    bool ok = ReadNumber(j, "fill_rate", 0, 1, &s.fillRate, error) &&
              ReadNumber(j, "load_latency_seconds", 0, kLong, &s.loadLatency, error) &&
              ReadNumber(j, "show_failure_rate", 0, 1, &s.showFailureRate, error) &&
              ReadNumber(j, "countdown_seconds", 0, kLong, &s.countdownSeconds, error) &&
              ReadNumber(j, "expiry_seconds", 0, kLong, &s.expirySeconds, error);
    if (!ok) return s;
    if (auto it = j.find("headless_outcome"); it != j.end()) {
        std::string name = it->is_string() ? it->get<std::string>() : "";
        if (name == "earn")
            s.headlessOutcome = ShowOutcome::Earn;
        else if (name == "close_early")
            s.headlessOutcome = ShowOutcome::CloseEarly;
        else if (name == "fail_to_show")
            s.headlessOutcome = ShowOutcome::FailToShow;
        else
            *error = "\"headless_outcome\" must be \"earn\", \"close_early\" or \"fail_to_show\"";
    }
    return s;
}

NetworkSettings NetworkSettings::LoadFromDataDir(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::string path = dataDir + "/ads.json";
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    NetworkSettings s = FromJson(text.str(), &error);
    if (!error.empty()) eng::Log::Error("MobileAds", path + ": " + error);
    return s;
}

}  // namespace ads
