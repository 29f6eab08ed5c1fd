#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/stream.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

namespace tarnwick {

/// Reads records of text members from JSON, leniently: names match in any letter case, unknown members
/// are ignored, null is an empty record or member, and each invalid byte becomes U+FFFD. A value of the
/// wrong type is left empty and reported, but the reading goes on.
class JsonReader {
public:
    explicit JsonReader(Reader source);
    ~JsonReader();

    /// Reads the whole input as one array of records. Broken syntax gives none of them.
    template <class Record, std::size_t count>
    Partial<std::vector<Record>> array(const std::array<JsonField<Record>, count>& fields) {
        std::vector<Record> records;
        const auto outcome = read(
            Shape::wholeArray, {[&] { records.emplace_back(); },
                                [&](std::string_view name) { return find(records.back(), fields, name); }});
        if (!outcome.syntax) return {{}, outcome.syntax};
        return {std::move(records), outcome.types};
    }

    /// Reads the next of a run of records without waiting for anything behind it; nothing at the end.
    template <class Record, std::size_t count>
    Result<std::optional<Record>> next(const std::array<JsonField<Record>, count>& fields) {
        if (TRY(atEnd())) return std::nullopt;
        Record record;
        const auto outcome = read(Shape::oneRecord,
                                  {[] {}, [&](std::string_view name) { return find(record, fields, name); }});
        TRY(outcome.syntax);
        TRY(outcome.types);
        return record;
    }

private:
    enum class Shape : std::uint8_t { oneRecord, wholeArray };

    struct Destination {
        std::function<void()> beginRecord;
        std::function<std::string*(std::string_view)> member; ///< Null for a name that is not wanted.
    };

    struct Outcome {
        Status syntax;
        Status types;
    };

    class Input;
    class Filler;

    template <class Record, class Fields>
    static std::string* find(Record& record, const Fields& fields, std::string_view name) {
        const auto wanted = toLower(name);
        for (const auto& field : fields) {
            if (toLower(field.name) == wanted) return &(record.*field.member);
        }
        return nullptr;
    }

    Result<bool> atEnd();
    Outcome read(Shape shape, const Destination& destination);

    std::unique_ptr<Input> input;
};

} // namespace tarnwick
