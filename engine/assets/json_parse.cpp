#include "engine/assets/json_parse.h"

namespace eng {

namespace {

using nlohmann::json;

// Reads past every value and keeps the one fault the parser reports; only a text already
// refused is read this way, for its message.
struct FaultOnly : nlohmann::json_sax<json> {
    std::string error;
    size_t byte = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = ex.what();
        byte = position;
        return false;
    }
};

}  // namespace

JsonParse ParseJson(std::string_view text) {
    JsonParse out;
    out.value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!out.value.is_discarded()) return out;
    FaultOnly fault;
    json::sax_parse(text, &fault);
    out.error = fault.error.empty() ? std::string("not JSON") : std::move(fault.error);
    out.byte = fault.byte;
    return out;
}

}  // namespace eng
