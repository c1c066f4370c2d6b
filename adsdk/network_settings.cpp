#include "adsdk/network_settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ads {

namespace {

struct NumberField {
    const char* key;
    double lo, hi;
    double NetworkSettings::*field;
};

constexpr double kLong = 1e6;
const NumberField kNumbers[] = {
    {"fill_rate", 0, 1, &NetworkSettings::fillRate},
    {"load_latency_seconds", 0, kLong, &NetworkSettings::loadLatency},
    {"show_failure_rate", 0, 1, &NetworkSettings::showFailureRate},
    {"countdown_seconds", 0, kLong, &NetworkSettings::countdownSeconds},
    {"expiry_seconds", 0, kLong, &NetworkSettings::expirySeconds},
};
constexpr const char* kOutcomeKey = "headless_outcome";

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

NetworkSettings NetworkSettings::FromJson(const std::string& text,
                                          std::vector<std::string>* problems) {
    return FromJson(text, problems, NetworkSettings());
}

NetworkSettings NetworkSettings::FromJson(const std::string& text,
                                          std::vector<std::string>* problems,
                                          const NetworkSettings& base) {
    problems->clear();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problems->push_back("not a JSON object; every field keeps its default");
        return base;
    }
    NetworkSettings s = base;
    for (const auto& [key, value] : j.items()) {
        const NumberField* number = nullptr;
        for (const NumberField& f : kNumbers) {
            if (key == f.key) number = &f;
        }
        if (number) {
            if (value.is_number() && value.get<double>() >= number->lo &&
                value.get<double>() <= number->hi) {
                s.*number->field = value.get<double>();
            } else {
                std::ostringstream os;
                os << "\"" << key << "\" is " << value.dump() << ", not a number from "
                   << number->lo << " to " << number->hi << "; ignored";
                problems->push_back(os.str());
            }
        } else if (key == kOutcomeKey) {
            std::string name = value.is_string() ? value.get<std::string>() : "";
            if (name == "earn")
                s.headlessOutcome = ShowOutcome::Earn;
            else if (name == "close_early")
                s.headlessOutcome = ShowOutcome::CloseEarly;
            else if (name == "fail_to_show")
                s.headlessOutcome = ShowOutcome::FailToShow;
            else
                problems->push_back("\"headless_outcome\" is " + value.dump() +
                                    ", not \"earn\", \"close_early\" or \"fail_to_show\"; "
                                    "ignored");
        } else {
            problems->push_back("\"" + key + "\" is not a setting; ignored");
        }
    }
    return s;
}

NetworkSettings NetworkSettings::LoadFromDataDir(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::string path = dataDir + "/ads.json";
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // A FIFO would block the start for good.
    if (status.type() != std::filesystem::file_type::regular) {
        eng::Log::Error("MobileAds", path + " is not a regular file; using the defaults");
        return {};
    }
    std::ifstream in(path);
    if (!in) {
        eng::Log::Error("MobileAds", "cannot read " + path + "; using the defaults");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    NetworkSettings s = FromJson(text.str(), &problems);
    for (const std::string& problem : problems)
        eng::Log::Warning("MobileAds", path + ": " + problem);
    return s;
}

}  // namespace ads
