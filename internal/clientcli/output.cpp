/*
 * Turns what the commands produce into JSON and prints it. The `toJson` overloads and `treeLine`
 * build values, and `output` writes them to standard output. Progress goes to standard error
 * instead, so it does not mix with the results. A failed `Status` is handed back to the caller
 * unprinted, and the usage text is the one thing here printed without being JSON.
 */
#include "internal/clientcli/output.h"

#include "platform/os/process.h"

namespace tarnwick::clientcli {
namespace {

constexpr std::string_view usage = R"(qxaccess [options] COMMAND [arguments]
  -site NAME | -host HOST[:PORT] -user USER
  -device FILE -ca FILE -remote DIR -local DIR -password-stdin -timeout 24h -progress
  servers | save NAME | forget NAME | keygen FILE | pair | check
  find DIR QUERY | compare LOCAL REMOTE | ls [DIR] | tree [DIR] | stat PATH | sha256 PATH
  put LOCAL REMOTE | get REMOTE LOCAL | batch (JSON lines on stdin)
  mkdir DIR | mkdirs BASE NAME... | rmdir DIR | mv OLD NEW | rm FILE
  help | version
Environment: TARNWICK_CONFIG, TARNWICK_KEY_DIR. Output is JSON.)";

Json okResult() {
    return Json::object({{"ok", true}});
}

Json progressEvent(std::string_view event, std::int64_t done, std::int64_t total) {
    return Json::object({{"bytes", done}, {"event", event}, {"total", total}});
}

Json entryJson(const access::FTPEntry& entry) {
    return Json::object({{"Name", entry.Name}, {"Directory", entry.Directory}, {"Size", entry.Size}});
}

// The visitor for `access::CommandResult`. `std::visit` compiles only if one of these operators
// accepts each alternative. A command that succeeds without a value still gives a line, the same
// one as `output` prints for a successful `Status`.
struct ResultJson {
    Json operator()(std::monostate /*none*/) const { return okResult(); }
    Json operator()(const std::string& text) const { return text; }

    Json operator()(const access::Facts& facts) const {
        auto object = Json::object({});
        for (const auto& [name, value] : facts) {
            // A fact is itself a variant, so a second visit picks the type it holds; each type it
            // may hold must convert to `Json`.
            object.add(name, std::visit([](const auto& fact) { return Json(fact); }, value));
        }
        return object;
    }

    Json operator()(const access::Entry& entry) const {
        // `Type` goes out as the number behind the enumerator, so renumbering the enumeration
        // would change what readers of the output see.
        return Json::object({{"Name", entry.Name},
                             {"Target", entry.Target},
                             {"Type", std::to_underlying(entry.Type)},
                             {"Size", entry.Size},
                             {"Time", entry.Time.rfc3339()}});
    }
};

} // namespace

Status printUsage() {
    return printLine(usage);
}

Status output(const Json& value) {
    return printLine(value.text());
}

Status output(const Status& outcome) {
    // Returns on a failure before anything is printed, so the line of `okResult` appears only
    // after a success.
    TRY(outcome);
    return output(okResult());
}

void printProgress(std::string_view event, std::int64_t done, std::int64_t total) {
    // A transfer does not fail because nobody is watching it.
    std::ignore = printErrorLine(progressEvent(event, done, total).text());
}

Json treeLine(const access::FTPEntry& entry, std::string_view path) {
    return Json::object({{"entry", entryJson(entry)}, {"path", path}});
}

Json toJson(const std::vector<std::string>& texts) {
    return Json::array(texts, std::identity());
}

Json toJson(const std::vector<access::FTPEntry>& entries) {
    return Json::array(entries, entryJson);
}

Json toJson(const std::vector<access::Difference>& rows) {
    return Json::array(rows, [](const access::Difference& row) {
        // A null pointer means that the row has no entry on that side; the key is written all the
        // same, with an empty `Json` as its value. The rows only point to their entries, so the
        // compared lists must still be alive here.
        const auto side = [](const access::FTPEntry* entry) { return entry ? entryJson(*entry) : Json(); };
        return Json::object({{"Name", row.Name},
                             {"State", row.State},
                             {"Local", side(row.Local)},
                             {"Remote", side(row.Remote)}});
    });
}

Json toJson(const access::CommandResult& result) {
    return std::visit(ResultJson(), result);
}

} // namespace tarnwick::clientcli
