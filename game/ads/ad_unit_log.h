// How the ad unit components report: the game log, and the module's sink when it is set.
#pragma once

#include <string>

namespace game {

class AdmobModule;

namespace adlog {

void Info(const char* source, const std::string& line);
void Error(const char* source, const std::string& line);
void Sink(AdmobModule& module, const std::string& line);

}  // namespace adlog
}  // namespace game
