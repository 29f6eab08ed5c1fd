#include "platform/crypto/secret.h"

#include <openssl/crypto.h>

namespace tarnwick {
namespace {

void wipe(std::string& bytes) {
    bytes.resize(bytes.capacity());
    OPENSSL_cleanse(bytes.data(), bytes.size());
}

} // namespace

Secret::Secret(std::string&& bytes) noexcept {
    this->bytes.swap(bytes);
    // A short string lives inside its object, where a swap leaves a copy.
    wipe(bytes);
}

Secret Secret::copyOf(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const auto piece : pieces) size += piece.size();
    std::string bytes;
    bytes.reserve(size);
    for (const auto piece : pieces) bytes += piece;
    return Secret(std::move(bytes));
}

Secret::~Secret() {
    wipe(bytes);
}

} // namespace tarnwick
