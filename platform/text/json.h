#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace tarnwick {

/// One text member of a record under its JSON name. A table of these serves writing and reading.
template <class Record>
struct JsonField {
    std::string_view name;
    std::string Record::* member;
};

/// A JSON value, held in its compact written form; null unless made otherwise. Strings have "<", ">",
/// "&", U+2028 and U+2029 escaped, and U+FFFD for each byte that is not valid UTF-8.
class Json {
public:
    using Member = std::pair<std::string_view, Json>;

    Json() = default;
    Json(std::string_view text);
    Json(const std::string& text) : Json(std::string_view(text)) {}
    Json(std::same_as<bool> auto truth) : written(truth ? "true" : "false") {}

    template <std::integral Number>
        requires(!std::same_as<Number, bool>)
    Json(Number number) : written(std::to_string(number)) {}

    /// The members keep their order.
    [[nodiscard]] static Json object(std::initializer_list<Member> members);

    template <class Record, class Fields>
    [[nodiscard]] static Json record(const Record& record, const Fields& fields) {
        auto json = object({});
        for (const auto& field : fields) json.add(field.name, record.*field.member);
        return json;
    }

    template <class Range, class Convert>
    [[nodiscard]] static Json array(const Range& elements, Convert convert) {
        Json json;
        json.written = "[]";
        for (const auto& element : elements) json.insertLast(Json(convert(element)).written);
        return json;
    }

    /// Adds a last member to an object.
    void add(std::string_view name, const Json& value);

    [[nodiscard]] const std::string& text() const { return written; }

private:
    void insertLast(std::string_view item);

    std::string written = "null";
};

} // namespace tarnwick
