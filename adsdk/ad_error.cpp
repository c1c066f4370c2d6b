/*
 * Builds the one-line log text of responses and errors; a load error puts its base class's text
 * first, then its response, or "none" when the response id is empty.
 */
#include "adsdk/ad_error.h"

#include "engine/core/text.h"

namespace ads {

std::string ResponseInfo::ToString() const {
    if (responseId_.empty()) return "";
    return eng::Str("{ResponseId: ", responseId_, ", Adapter: ", adapter_,
                    ", LatencyMillis: ", latencyMillis_, "}");
}

std::string AdError::ToString() const {
    return eng::Str("Code: ", static_cast<int>(code_), ", Message: ", message_);
}

std::string LoadAdError::ToString() const {
    std::string response = response_.ToString();
    return AdError::ToString() + ", Response: " + (response.empty() ? "none" : response);
}

}  // namespace ads
