/*
 * Takes fields off the front of a view without copying the text. Blanks before a field are
 * skipped, but only one after it is consumed, so reading "a" from "a  b" leaves " b", and a file
 * name keeps its leading blanks.
 */
#include "ftp/scanner.h"

#include "platform/text/text.h"

namespace tarnwick::ftp {

std::string_view scanner::Next() {
    const auto [field, after] = cut(trimLeft(rest, " "), " ");
    rest = after.value_or("");
    return field;
}

std::vector<std::string_view> scanner::NextFields(std::size_t count) {
    std::vector<std::string_view> fields;
    fields.reserve(count);
    while (fields.size() < count) {
        const auto field = Next();
        if (field.empty()) break;
        fields.push_back(field);
    }
    return fields;
}

} // namespace tarnwick::ftp
