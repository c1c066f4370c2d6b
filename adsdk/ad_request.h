// An ad request: no options, or keywords that target the ad.
#pragma once

#include <string>
#include <vector>

namespace ads {

class AdRequest {
public:
    AdRequest() = default;
    AdRequest& AddKeyword(std::string keyword) {
        keywords_.push_back(std::move(keyword));
        return *this;
    }
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    std::vector<std::string> keywords_;
};

}  // namespace ads
