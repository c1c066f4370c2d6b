/*
 * Builds the log text of response information and ad errors; a load error appends its response to
 * the base error's text.
 */
#include "adsdk/ad_error.h"

#include <sstream>

namespace ads {

std::string ResponseInfo::ToString() const {
    if (responseId_.empty()) return "";
    std::ostringstream os;
    os << "{ResponseId: " << responseId_ << ", Adapter: " << adapter_
       << ", LatencyMillis: " << latencyMillis_ << "}";
    return os.str();
}

std::string AdError::ToString() const {
    std::ostringstream os;
    os << "Code: " << static_cast<int>(code_) << ", Message: " << message_;
    return os.str();
}

std::string LoadAdError::ToString() const {
    std::string response = response_.ToString();
    // An empty response id gives empty text, which is written here as none.
    return AdError::ToString() + ", Response: " + (response.empty() ? "none" : response);
}

}  // namespace ads
