/*
 * Turns the Base64 text of an encrypted player file back into plain text through OpenSSL's EVP
 * interface. The text overload of Decrypt runs the whole path: GetCipher binds a 16-byte key to a
 * context, Base64Decode yields the ciphertext, and the buffer overload decrypts and unpads it.
 * ParseHexKey stands before that path and makes such a key from its hex form. Failures are thrown
 * as ProfileError.
 */
#include "game/profile/DecryptionHelper.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>

#include "game/profile/ProfileError.h"

namespace okey {
namespace {

// Takes the oldest entry of OpenSSL's error queue and drops the rest, so that a later failure does
// not report a stale cause. With an empty queue the result is just `what`.
std::string OpenSslError(const char* what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

constexpr std::size_t kKeySize = 16;

}  // namespace

// Owns the context. EVP_CIPHER_CTX_free accepts null, so an Impl whose context was never created
// can still be destroyed. The key is kept because Decrypt sets the context up with it anew on each
// call.
struct DecryptionHelper::Cipher::Impl {
    EVP_CIPHER_CTX* ctx = nullptr;
    std::vector<std::uint8_t> key;
    ~Impl() { EVP_CIPHER_CTX_free(ctx); }
};

DecryptionHelper::Cipher::Cipher() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it. A
// moved-from Cipher has no Impl and must not be passed to Decrypt.
DecryptionHelper::Cipher::~Cipher() = default;
DecryptionHelper::Cipher::Cipher(Cipher&&) noexcept = default;
DecryptionHelper::Cipher& DecryptionHelper::Cipher::operator=(Cipher&&) noexcept = default;

DecryptionHelper::Cipher DecryptionHelper::GetCipher(const std::vector<std::uint8_t>& keyBytes) {
    if (keyBytes.size() != kKeySize)
        throw ProfileError("the legacy key must be 16 bytes, not " + std::to_string(keyBytes.size()));
    Cipher c;
    c.impl_->ctx = EVP_CIPHER_CTX_new();
    if (!c.impl_->ctx) throw ProfileError(OpenSslError("cannot create a cipher"));
    c.impl_->key = keyBytes;
    return c;
}

std::vector<std::uint8_t> DecryptionHelper::Decrypt(const std::vector<std::uint8_t>& encrypted,
                                                    Cipher& cipher) {
    EVP_CIPHER_CTX* ctx = cipher.impl_->ctx;
    // EVP lengths are int; the margin keeps both the input size and the output buffer size within
    // range.
    if (encrypted.size() > static_cast<std::size_t>(INT_MAX) - 32)
        throw ProfileError("encrypted data too large");
    // ECB, no initialisation vector; PKCS#7 padding is OpenSSL's default.
    if (EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, cipher.impl_->key.data(), nullptr) != 1)
        throw ProfileError(OpenSslError("cannot set up AES-128-ECB"));
    // One spare block, as EVP_DecryptUpdate asks for. A 20-byte text is 32 bytes encrypted: Update
    // writes 16 and holds the last block back, Final strips its 12 padding bytes and writes 4, and
    // the buffer shrinks to 20.
    std::vector<std::uint8_t> out(encrypted.size() + 16);
    int n = 0;
    if (EVP_DecryptUpdate(ctx, out.data(), &n, encrypted.data(), static_cast<int>(encrypted.size())) != 1)
        throw ProfileError(OpenSslError("decryption failed"));
    int tail = 0;
    // The padding is checked here, so input that is empty or not a whole number of blocks fails
    // here as well.
    if (EVP_DecryptFinal_ex(ctx, out.data() + n, &tail) != 1)
        throw ProfileError(OpenSslError("decryption failed (wrong key or damaged file)"));
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

std::string DecryptionHelper::Decrypt(const std::vector<std::uint8_t>& key,
                                      const std::string& encryptedText) {
    Cipher cipher = GetCipher(key);
    const std::vector<std::uint8_t> plain = Decrypt(Base64Decode(encryptedText), cipher);
    return std::string(plain.begin(), plain.end());
}

std::vector<std::uint8_t> DecryptionHelper::Base64Decode(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (char ch : text)
        if (ch != '\n' && ch != '\r') joined.push_back(ch);
    if (joined.size() > static_cast<std::size_t>(INT_MAX) - 80) throw ProfileError("Base64 text too large");

    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(),
                                                                        &EVP_ENCODE_CTX_free);
    if (!ctx) throw ProfileError(OpenSslError("cannot create a Base64 decoder"));
    EVP_DecodeInit(ctx.get());
    std::vector<std::uint8_t> out(joined.size() / 4 * 3 + 80);
    int n = 0;
    // Only a negative result is an error: 0 means that the end of the data was reached, 1 that
    // more may follow.
    if (EVP_DecodeUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(joined.data()),
                         static_cast<int>(joined.size())) < 0)
        throw ProfileError("the legacy file is not valid Base64");
    int tail = 0;
    if (EVP_DecodeFinal(ctx.get(), out.data() + n, &tail) < 0)
        throw ProfileError("the legacy file is not valid Base64");
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

std::vector<std::uint8_t> DecryptionHelper::ParseHexKey(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // The exact length also makes hex[i + 1] valid in the loop, which takes two digits per byte:
    // "3f" gives 3 * 16 + 15 = 63.
    if (hex.size() != kKeySize * 2) throw ProfileError("the legacy key setting must be 32 hex digits");
    std::vector<std::uint8_t> key;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) throw ProfileError("the legacy key setting must be 32 hex digits");
        key.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return key;
}

}  // namespace okey
