#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/error.h"

struct evp_md_ctx_st;

namespace tarnwick {

/// A SHA-256 over bytes that arrive in pieces.
class Sha256 {
public:
    static constexpr std::size_t size = 32;

    Sha256();

    void add(std::string_view bytes);

    /// The digest of all that was added, or the first failure on the way there. Call it once.
    Result<std::string> finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context;
    bool healthy;
};

Result<std::string> sha256(std::string_view bytes);

/// A CRC-32C (Castagnoli) over bytes that arrive in pieces.
class Crc32c {
public:
    void add(std::string_view bytes);
    [[nodiscard]] std::uint32_t value() const { return ~state; }

private:
    std::uint32_t state = ~0U;
};

} // namespace tarnwick
