#include "platform/text/json.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/text/text.h"

namespace tarnwick {

Json::Json(std::string_view text) : written(nlohmann::json(toValidUtf8(text)).dump()) {
    static constexpr auto escapes = std::to_array<std::pair<std::string_view, std::string_view>>(
        {{"<", "\\u003c"}, {">", "\\u003e"}, {"&", "\\u0026"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"}});
    for (const auto& [character, escape] : escapes) {
        if (written.contains(character)) written = replaceAll(written, character, escape);
    }
}

Json Json::object(std::initializer_list<Member> members) {
    Json json;
    json.written = "{}";
    for (const auto& [name, value] : members) json.add(name, value);
    return json;
}

void Json::add(std::string_view name, const Json& value) {
    insertLast(Json(name).written + ':' + value.written);
}

void Json::insertLast(std::string_view item) {
    const char closing = written.back();
    written.pop_back();
    if (written.size() > 1) written += ',';
    written += item;
    written += closing;
}

} // namespace tarnwick
