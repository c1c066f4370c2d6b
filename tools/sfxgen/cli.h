#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace sfxgen {

// sfxgen OUTDIR [--only NAME]...  Renders the clips (all of them, or just the named ones)
// into OUTDIR. Returns the process exit code; problems go to err.
int RunSfxgen(std::span<const std::string_view> args, std::ostream& err);

}  // namespace sfxgen
