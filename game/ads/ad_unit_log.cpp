/*
 * Free functions that pass a line on unchanged, to the log under a source name or to the module's
 * callback.
 */
#include "game/ads/ad_unit_log.h"

#include "engine/core/log.h"
#include "game/ads/admob_module.h"

namespace game::adlog {

void Info(const char* source, const std::string& line) {
    eng::Log::Info(source, line);
}
void Error(const char* source, const std::string& line) {
    eng::Log::Error(source, line);
}

void Sink(AdmobModule& module, const std::string& line) {
    if (module.logEvent) module.logEvent(line);
}

}  // namespace game::adlog
