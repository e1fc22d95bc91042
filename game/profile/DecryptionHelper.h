#pragma once
// Decryption of the earlier app's player file: Base64 text of AES-128-ECB ciphertext with PKCS#7
// padding. Every failure (bad Base64, a key of the wrong size, wrong key or padding) raises
// ProfileError. Note that about one wrong key in 256 still passes the padding check, so the text
// that comes out must be validated by its reader.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace okey {

class DecryptionHelper {
  public:
    // An AES-128-ECB decryptor with PKCS#7 unpadding, configured with one key.
    class Cipher {
      public:
        ~Cipher();
        Cipher(Cipher&&) noexcept;
        Cipher& operator=(Cipher&&) noexcept;

      private:
        friend class DecryptionHelper;
        Cipher();
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

    // Base64 text in, decrypted UTF-8 text out.
    static std::string Decrypt(const std::vector<std::uint8_t>& key, const std::string& encryptedText);
    // The cipher configured with a 16-byte key.
    static Cipher GetCipher(const std::vector<std::uint8_t>& keyBytes);
    // Decrypts the whole buffer in one final-block operation.
    static std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& encrypted, Cipher& cipher);

    // Standard Base64 (with '=' padding); line breaks anywhere in the text are skipped.
    static std::vector<std::uint8_t> Base64Decode(std::string_view text);
    // A key written as hex digits (32 for 16 bytes), as the build settings hold it.
    static std::vector<std::uint8_t> ParseHexKey(std::string_view hex);
};

}  // namespace okey
