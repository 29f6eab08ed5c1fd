/*
 * Seals and opens messages with AES-GCM through OpenSSL. Both directions share `transform`, which
 * sets up key and nonce and runs the data through, and they differ in how they treat the tag.
 * Sealing finishes first and then fetches the tag; opening sets the expected tag first, because
 * finishing is what checks it.
 */
#include "platform/crypto/cipher.h"

#include <array>

#include <fmt/core.h>

#include "platform/crypto/openssl.h"
#include "platform/crypto/random.h"

namespace tarnwick {
namespace {

using openssl::input;
using CipherContext = Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

enum class Direction : std::uint8_t { open, seal };

// The key's length alone selects the variant. Null marks a length that AES does not have, and
// `create` relies on that to refuse such keys before a `Cipher` exists.
const EVP_CIPHER* algorithmFor(std::string_view key) {
    switch (key.size()) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
    }
}

struct Message {
    std::string_view nonce;
    std::string_view additionalData;
    std::string_view text;
};

/// Runs the cipher over a message, leaving only the tag to be dealt with; null when that fails.
CipherContext transform(Direction direction, std::string_view key, const Message& message,
                        std::span<char> result) {
    CipherContext context(EVP_CIPHER_CTX_new());
    const auto update = [&](unsigned char* to, std::string_view from) {
        int written = 0;
        return EVP_CipherUpdate(context.get(), to, &written, input(from), static_cast<int>(from.size())) == 1;
    };
    // The order matters: GCM takes the additional data before the text, and a null output is how
    // OpenSSL tells the two apart. The nonce's length is not set because 12 bytes is the default
    // for GCM. The chain stops at the first step that fails.
    const bool done = context &&
                      EVP_CipherInit_ex(context.get(), algorithmFor(key), nullptr, input(key),
                                        input(message.nonce), direction == Direction::seal ? 1 : 0) == 1 &&
                      update(nullptr, message.additionalData) &&
                      update(openssl::output(result), message.text);
    return done ? std::move(context) : nullptr;
}

bool finish(const CipherContext& context) {
    // GCM has no bytes left to write at the end, so this only gives the call somewhere to point.
    std::array<unsigned char, EVP_MAX_BLOCK_LENGTH> nothing{};
    int written = 0;
    return EVP_CipherFinal_ex(context.get(), nothing.data(), &written) == 1;
}

bool exchangeTag(const CipherContext& context, int request, std::string& tag) {
    return EVP_CIPHER_CTX_ctrl(context.get(), request, static_cast<int>(tag.size()), tag.data()) == 1;
}

} // namespace

Result<Cipher> Cipher::create(std::string_view key) {
    if (!algorithmFor(key)) return fail(fmt::format("cipher: invalid key size {}", key.size()));
    return Cipher(Secret::copyOf({key}));
}

Result<std::string> Cipher::seal(std::string_view plaintext, std::string_view additionalData) const {
    // Each message needs a fresh nonce, since GCM loses its protection when one repeats under the
    // same key. It travels in front of the ciphertext because `open` needs it again.
    const auto nonce = TRY(randomBytes(nonceSize));
    std::string ciphertext(plaintext.size(), '\0');
    std::string tag(tagSize, '\0');
    const auto context =
        transform(Direction::seal, key.view(), {nonce, additionalData, plaintext}, ciphertext);
    if (!context || !finish(context) || !exchangeTag(context, EVP_CTRL_AEAD_GET_TAG, tag)) {
        return openssl::failure("cipher");
    }
    return nonce + ciphertext + tag;
}

Result<Secret> Cipher::open(std::string_view sealed, std::string_view additionalData) const {
    // Made once so that a message that is too short and one whose tag does not match give the same
    // error.
    const auto forged = fail("cipher: message authentication failed");
    // The least is 28 bytes, which is a sealed empty text. Without this check the subtraction
    // below would wrap around for shorter input.
    if (sealed.size() < nonceSize + tagSize) return forged;
    const Message message{sealed.substr(0, nonceSize), additionalData,
                          sealed.substr(nonceSize, sealed.size() - nonceSize - tagSize)};
    std::string tag(sealed.substr(sealed.size() - tagSize));

    Secret plaintext(std::string(message.text.size(), '\0'));
    const auto context = transform(Direction::open, key.view(), message, plaintext.buffer());
    if (!context || !exchangeTag(context, EVP_CTRL_AEAD_SET_TAG, tag)) return openssl::failure("cipher");
    // `transform` has already written the plaintext, but nothing vouches for it until the tag has
    // been checked here, so it must not be returned earlier.
    if (!finish(context)) return forged;
    return plaintext;
}

} // namespace tarnwick
