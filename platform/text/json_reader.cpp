#include "platform/text/json_reader.h"

#include <algorithm>
#include <istream>
#include <ranges>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace tarnwick {

/// Feeds the parser as the bytes arrive, mended into the valid UTF-8 that it insists on.
class JsonReader::Input : public std::streambuf {
public:
    explicit Input(Reader source) : source(std::move(source)) {}

    [[nodiscard]] const Status& status() const { return health; }

protected:
    int_type underflow() override {
        mended.clear();
        while (mended.empty() && !ended) fill();
        setg(mended.data(), mended.data(), mended.data() + mended.size());
        return mended.empty() ? traits_type::eof() : traits_type::to_int_type(mended.front());
    }

private:
    void fill() {
        std::array<char, 4096> buffer{};
        const auto count = source(buffer);
        health = withoutValue(count);
        ended = count.value_or(0) == 0;
        held.append(buffer.data(), count.value_or(0));

        // Bytes after the last ASCII one may be the first half of a character.
        const auto lastAscii =
            std::ranges::find_if(held | std::views::reverse, [](unsigned char byte) { return byte < 0x80; });
        const auto whole = ended ? held.size() : static_cast<std::size_t>(held.rend() - lastAscii);
        mended = toValidUtf8(std::string_view(held).substr(0, whole));
        held.erase(0, whole);
        // The parser would take NUL for the end of the input; any other control byte it refuses.
        std::ranges::replace(mended, '\0', '\1');
    }

    Reader source;
    std::string held;
    std::string mended;
    bool ended = false;
    Status health;
};

/// Takes the parser's events and fills the records, however deeply the unwanted values nest.
class JsonReader::Filler final : public nlohmann::json_sax<nlohmann::json> {
public:
    Filler(Shape shape, const Destination& destination)
        : destination(destination), recordDepth(shape == Shape::wholeArray ? 1 : 0) {}

    [[nodiscard]] const Outcome& outcome() const { return found; }

    bool null() override { return value(nullKind); }
    bool boolean(bool /*truth*/) override { return value("a boolean"); }
    bool number_integer(number_integer_t /*number*/) override { return value(numberKind); }
    bool number_unsigned(number_unsigned_t /*number*/) override { return value(numberKind); }
    bool number_float(number_float_t /*number*/, const string_t& /*text*/) override {
        return value(numberKind);
    }
    bool binary(binary_t& /*bytes*/) override { return false; }
    bool string(string_t& text) override { return value(stringKind, std::move(text)); }
    bool start_object(std::size_t /*size*/) override { return enter(objectKind); }
    bool start_array(std::size_t /*size*/) override { return enter(arrayKind); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }

    bool key(string_t& name) override {
        if (!skipping()) member = destination.member(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::json::exception& /*error*/) override {
        found.syntax = fail(fmt::format("json: invalid syntax at byte {}", position));
        return false;
    }

private:
    static constexpr std::string_view nullKind = "null";
    static constexpr std::string_view numberKind = "a number";
    static constexpr std::string_view stringKind = "a string";
    static constexpr std::string_view objectKind = "an object";
    static constexpr std::string_view arrayKind = "an array";

    [[nodiscard]] bool skipping() const { return skipped > 0; }

    [[nodiscard]] std::string_view wantedKind() const {
        if (depth < recordDepth) return arrayKind;
        return depth == recordDepth ? objectKind : stringKind;
    }

    bool value(std::string_view kind, std::string text = {}) {
        if (skipping() || (depth > recordDepth && !member)) return true;
        if (depth == recordDepth) destination.beginRecord();
        if (depth > recordDepth) *member = std::move(text);
        if (kind != wantedKind() && kind != nullKind && found.types) {
            found.types = fail(fmt::format("json: found {} where {} belongs", kind, wantedKind()));
        }
        return true;
    }

    bool enter(std::string_view kind) {
        value(kind);
        ++(skipping() || kind != wantedKind() ? skipped : depth);
        return true;
    }

    bool leave() {
        --(skipping() ? skipped : depth);
        return true;
    }

    const Destination& destination;
    std::size_t recordDepth;
    std::size_t depth = 0;   ///< Open containers of the wanted kind.
    std::size_t skipped = 0; ///< Open containers within an unwanted value.
    std::string* member = nullptr;
    Outcome found;
};

JsonReader::JsonReader(Reader source) : input(std::make_unique<Input>(std::move(source))) {}

JsonReader::~JsonReader() = default;

Result<bool> JsonReader::atEnd() {
    auto next = input->sgetc();
    while (next == ' ' || next == '\t' || next == '\r' || next == '\n') next = input->snextc();
    TRY(input->status());
    return next == Input::traits_type::eof();
}

JsonReader::Outcome JsonReader::read(Shape shape, const Destination& destination) {
    Filler filler(shape, destination);
    std::istream stream(input.get());
    nlohmann::json::sax_parse(stream, &filler, nlohmann::json::input_format_t::json,
                              shape == Shape::wholeArray);
    if (!input->status()) return {input->status(), {}};
    return filler.outcome();
}

} // namespace tarnwick
