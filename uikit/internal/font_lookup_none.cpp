// Where the system has no fonts to look up (a browser page), the app ships its font and
// names its file.
#include "uikit/internal/font.h"

namespace ui::detail {

std::string Font::FindFamily(const std::string&) {
    return "";
}

}  // namespace ui::detail
