// ParseJson: a JSON text read without exceptions (none are built into the browser's program):
// the value, or the parser's own account of where and why the text is not JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonParse {
    nlohmann::json value;  // discarded when the text is not JSON
    std::string error;     // empty when it is; else as the parser words it ("[json.exception...")
    size_t byte = 0;       // the count of bytes read when the parser stopped (1 = the first)
    bool ok() const { return error.empty(); }
};

JsonParse ParseJson(std::string_view text);

}  // namespace eng
