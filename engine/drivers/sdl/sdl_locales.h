// The user's preferred locales as the system (or, in a browser, the page) reports them.
#pragma once

#include <string>
#include <vector>

namespace eng {

// Most preferred first, as "language" or "language-COUNTRY" ("zh-CN", "en"); empty when the
// system says nothing.
std::vector<std::string> SdlPreferredLocales();

}  // namespace eng
