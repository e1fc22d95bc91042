/*
 * Packs a deal's opening into a fixed byte layout, hashes it, and converts the results to and from
 * hex. To check an opened seal, recompute DealCommitment from its seed, options and salt and pass
 * it with the published digest to SameCommitment. The layout is what both sides must agree on: any
 * change in field order or width alters every commitment.
 */
#include "game/rules/DealSeal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace okey::rules {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DealSealBytes(uint64_t seed, const DealOptions& options, const DealSalt& salt) {
    std::string bytes(kDealSealLabel);
    // Shifting the bytes out, highest first, gives the same result whatever the machine's byte
    // order: seed 0x0102 becomes six zero bytes, then 01, 02. Each field has a fixed width, so no
    // separators are needed and the total is 42 bytes.
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((seed >> shift) & 0xFF));
    bytes.push_back(static_cast<char>(options.startingSeat & 0xFF));
    bytes.push_back(static_cast<char>(options.okeyForSeat0 ? 1 : 0));
    bytes.push_back(static_cast<char>(options.tilesPerSeat & 0xFF));
    bytes.append(reinterpret_cast<const char*>(salt.data()), salt.size());
    return bytes;
}

DealDigest DealCommitment(uint64_t seed, const DealOptions& options, const DealSalt& salt) {
    const std::string bytes = DealSealBytes(seed, options, salt);
    // The unique_ptr frees the context on the throwing path as well.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    DealDigest digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        // Only a broken crypto library gets here; a seal of zeros would check as anything's.
        throw std::runtime_error("SHA-256 is not available");
    return digest;
}

RoundSeal MakeRoundSeal(uint64_t seed, const DealOptions& options, const DealSalt& salt) {
    // The commitment is computed from the very values stored beside it, so a new seal agrees with
    // its opening.
    return RoundSeal{seed, salt, options, DealCommitment(seed, options, salt)};
}

bool SameCommitment(const DealDigest& a, const DealDigest& b) {
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ToHex(const uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        // The high digit comes first and leading zeros stay, so byte 0x0A gives "0a" and the
        // length is exactly twice the size.
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

std::string ShortCommitment(const DealDigest& commitment, size_t digits) {
    // The default 12 digits cover the first six bytes; asking for more than 64 returns the whole
    // digest.
    return ToHex(commitment).substr(0, digits);
}

template <size_t N>
std::optional<std::array<uint8_t, N>> ParseHex(std::string_view text) {
    // Checking the length first keeps both indices below in range, and also turns away prefixes
    // and surrounding spaces.
    if (text.size() != 2 * N) return std::nullopt;
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        // HexValue's -1 must be caught before the digits are combined, or it would be folded into
        // a plausible byte.
        if (high < 0 || low < 0) return std::nullopt;
        out[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return out;
}

// The template's body is only in this source file, so each size used elsewhere needs an
// instantiation here: 16 for salts, 32 for digests. Another size would fail to link.
template std::optional<std::array<uint8_t, 16>> ParseHex<16>(std::string_view);
template std::optional<std::array<uint8_t, 32>> ParseHex<32>(std::string_view);

}  // namespace okey::rules
