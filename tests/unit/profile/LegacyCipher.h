#pragma once
// Makes files of the earlier app for tests: Base64 of the AES-128-ECB (PKCS#7) encryption of a
// document, the form the legacy conversion reads.
#include <openssl/evp.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/profile/DecryptionHelper.h"

namespace profiletest {

inline std::string EncryptLegacyDocument(const std::string& plain, const std::string& keyHex) {
    const std::vector<std::uint8_t> key = okey::DecryptionHelper::ParseHexKey(keyHex);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    std::vector<unsigned char> out(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + tail));
    std::string b64(4 * ((out.size() + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), out.data(),
                                    static_cast<int>(out.size()));
    b64.resize(static_cast<std::size_t>(len));
    return b64;
}

}  // namespace profiletest
