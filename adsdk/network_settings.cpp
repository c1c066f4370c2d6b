/*
 * Turns JSON text into network settings, starting from a base set so that whatever is absent or
 * refused keeps the base value. Numeric keys are found through a table that pairs key, range and
 * member; the outcome key is matched against three words. Loading from the data directory checks
 * what kind of file is there before reading it, then parses the text and logs each problem as a
 * warning with the path in front.
 */
#include "adsdk/network_settings.h"

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/json_parse.h"
#include "engine/assets/json_reader.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace ads {

namespace {

// One numeric setting: its key, the range handed to the reader and the member it fills. The parse
// loop handles a new row without further code.
struct NumberField {
    const char* key;
    double lo, hi;
    double NetworkSettings::*field;
};

// Upper limit of the durations, in seconds: 1e6 is about eleven and a half days.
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
    // Reached only by a value outside the enum, such as one cast from an int.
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
    nlohmann::json j = eng::ParseJson(text).value;
    if (j.is_discarded() || !j.is_object()) {
        problems->push_back("not a JSON object; every field keeps its default");
        return base;
    }
    // Problems name the field; the caller adds the file.
    eng::JsonReader r({}, {}, [problems](const eng::JsonProblem& p) {
        problems->push_back(p.text + "; ignored");
    });
    NetworkSettings s = base;
    // In the file's key order, so the problems come in that order too.
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const NumberField* number = nullptr;
        for (const NumberField& f : kNumbers) {
            if (key == f.key) number = &f;
        }
        if (number) {
            s.*number->field = r.Number(j, key, number->lo, number->hi, s.*number->field);
        } else if (key == kOutcomeKey) {
            // The words must stand in the order of the enumerators, because the reader's int is
            // cast straight to ShowOutcome.
            s.headlessOutcome =
                static_cast<ShowOutcome>(r.Enum(j, key, {"earn", "close_early", "fail_to_show"},
                                                static_cast<int>(s.headlessOutcome)));
        } else {
            r.Problem("unknown field \"" + key + "\"");
        }
    }
    return s;
}

NetworkSettings NetworkSettings::LoadFromDataDir(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::string path = dataDir + "/ads.json";
    std::error_code ec;
    // The error_code overload does not throw. A status that fails for a reason other than absence
    // is not "regular" either, so it ends in the error branch below.
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // A FIFO would block the start for good.
    if (status.type() != std::filesystem::file_type::regular) {
        eng::Log::Error("MobileAds", path + " is not a regular file; using the defaults");
        return {};
    }
    std::string text, error;
    if (!eng::ReadRegularFile(path, &text, &error)) {
        eng::Log::Error("MobileAds", "cannot read " + path + "; using the defaults");
        return {};
    }
    std::vector<std::string> problems;
    NetworkSettings s = FromJson(text, &problems);
    for (const std::string& problem : problems)
        eng::Log::Warning("MobileAds", path + ": " + problem);
    return s;
}

}  // namespace ads
