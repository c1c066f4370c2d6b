#include "engine/assets/json_parse.h"

#include <utility>
#include <vector>

namespace eng {

namespace {

using nlohmann::json;

// Builds the value from the parser's events and keeps its one fault. The only parser the
// program instantiates: every JSON text it reads comes through here.
class Builder {
public:
    explicit Builder(JsonParse* out) : out_(out) {}

    bool null() {
        Add(nullptr);
        return true;
    }
    bool boolean(bool v) {
        Add(v);
        return true;
    }
    bool number_integer(json::number_integer_t v) {
        Add(v);
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Add(v);
        return true;
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        Add(v);
        return true;
    }
    bool string(json::string_t& v) {
        Add(std::move(v));
        return true;
    }
    bool binary(json::binary_t& v) {
        Add(json::binary(std::move(v)));
        return true;
    }
    bool start_object(size_t) {
        open_.push_back(Add(json::object()));
        return true;
    }
    bool key(json::string_t& k) {
        // A key given twice keeps its last value, as the parser's own tree does.
        slot_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(size_t) {
        open_.push_back(Add(json::array()));
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        out_->error = ex.what();
        out_->byte = position;
        return false;
    }

private:
    // The new value's place: the root, the next element of the open array, or the slot of
    // the key just read. Open containers are the last element of their parent, which grows
    // only after they close, so the pointers stay good.
    json* Add(json v) {
        if (open_.empty()) {
            out_->value = std::move(v);
            return &out_->value;
        }
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    JsonParse* out_;
    std::vector<json*> open_;
    json* slot_ = nullptr;
};

}  // namespace

JsonParse ParseJson(std::string_view text) {
    JsonParse out;
    Builder builder(&out);
    if (!json::sax_parse(text, &builder) && out.error.empty()) out.error = "not JSON";
    if (!out.ok()) out.value = json(json::value_t::discarded);
    return out;
}

}  // namespace eng
