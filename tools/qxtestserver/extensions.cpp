/*
 * Answers the commands for pairing, checkpoints and file hashes. QXPAIR sends a signed proof and
 * QXCOMMIT then stores the device, while QXVERIFY sends the same kind of proof to a device that is
 * already paired. QXSTART keeps a checkpoint if the prefix matches the file here, and QXDONE uses
 * it up to check the whole file.
 */
#include "access/check.h"
#include "internal/pair/proof.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/number.h"
#include "platform/text/text.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {

Session::Outcome Session::xsha256(Argument quotedPath) {
    // Without a pair of quotes the argument is taken as it stands.
    const auto path = replaceAll(between(quotedPath, "\"", "\"").value_or(quotedPath), "\"\"", "\"");
    const auto file = TRY(openRegular(path, O_RDONLY));
    const auto hash = TRY(access::prefixSha256(file, TRY(file.status()).size()));
    return Reply{250, toHex(hash)};
}

Session::Outcome Session::prove() {
    const auto key = TRY(server.account.pairingKey());
    const auto binding = pair::Binding(userName, device, *conn.tls());
    // Without a binding the answer is well formed and proves nothing; the client must see to that.
    const auto signature = TRY(key.sign(binding.value_or("unbound")));
    return Reply{200, base64Unpadded.encode(key.publicKey() + signature)};
}

Session::Outcome Session::qxpair(Argument) {
    if (device.empty()) return Reply{530, "No device certificate"};
    offeredPairing = true;
    return prove();
}

Session::Outcome Session::qxcommit(Argument) {
    // The offer is cleared whatever follows, so each commit needs a QXPAIR of its own.
    if (!std::exchange(offeredPairing, false)) return Reply{503, "QXPAIR comes first"};
    TRY(server.account.pair(device));
    return Reply{200, "Paired; the password is retired"};
}

Session::Outcome Session::qxverify(Argument) {
    if (!server.account.isPaired(device)) return Reply{530, "This device is not paired"};
    return prove();
}

Session::Outcome Session::qxstart(Argument description) {
    // Cleared first, so that a refused QXSTART leaves no earlier checkpoint for QXDONE.
    checkpoint.reset();
    const auto fields = split(description, ' ');
    if (fields.size() != 5 || (fields[0] != "D" && fields[0] != "U")) {
        return Reply{501, "Malformed checkpoint"};
    }
    const bool download = fields[0] == "D";
    const auto path = '/' + TRY(base64Url.decode(fields[1]));
    const auto total = TRY(parseInteger<std::int64_t>(fields[2]));
    const auto offset = TRY(parseInteger<std::int64_t>(fields[3]));
    // This turns down a negative total too, since an offset of 0 or more is above it.
    if (offset < 0 || offset > total) return Reply{501, "Malformed checkpoint"};

    const bool isNew = !download && isAbsent(server.root.status(belowRoot(path)));
    // For an upload that has no file yet, /dev/null stands in as an empty one, so only offset 0
    // gets through the size check.
    const auto file = TRY(isNew ? File::open("/dev/null", O_RDONLY) : openRegular(path, O_RDONLY));
    // A download reads from the complete file here, an upload adds to a partial one. With total
    // 100 and offset 40, the file must have 100 bytes for D and 40 for U.
    if (TRY(file.status()).size() != (download ? total : offset)) {
        return Reply{550, "The file has another size"};
    }
    if (TRY(access::digest(file, offset)) != fields[4]) return Reply{551, "Prefix differs"};
    checkpoint = Checkpoint{path, total};
    return Reply{200, "Prefix accepted"};
}

Session::Outcome Session::qxdone(Argument digest) {
    const auto started = std::exchange(checkpoint, std::nullopt);
    if (!started) return Reply{503, "QXSTART comes first"};
    const auto file = TRY(openRegular(started->path, O_RDONLY));
    // The size is compared as well, because the digest covers just the first total bytes and would
    // miss anything after them.
    if (TRY(file.status()).size() != started->total || TRY(access::digest(file, started->total)) != digest) {
        return Reply{551, "File differs"};
    }
    return Reply{200, "File verified"};
}

} // namespace tarnwick::testserver
