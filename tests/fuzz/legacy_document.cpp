// libFuzzer target for the earlier app's player file: Base64 text of AES-128 ciphertext of a JSON
// document, converted into a profile. The first byte chooses what the rest is: the file's text as
// it stands (Base64 and decryption failures), or a JSON document that is encrypted with the key
// first, so the fuzzer reaches the JSON reader and the record mapping behind the cipher. Every
// input converts or is refused with ProfileError; a converted profile must store and read back.
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/profile/DataConverter.h"
#include "game/profile/DecryptionHelper.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileStore.h"

namespace {

constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff";

std::string EncryptToBase64(const std::string& plain) {
    const std::vector<std::uint8_t> key = okey::DecryptionHelper::ParseHexKey(kKeyHex);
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string fileText = (data[0] & 1) ? EncryptToBase64(rest) : rest;
    static const okey::ProfileStore store("/nonexistent", std::nullopt, kKeyHex);
    try {
        okey::PlayerSaveData p = store.ConvertLegacyDocument(fileText);
        p.CompleteDeckConditions();
        p.ClampToSaneRanges();
        const std::vector<std::uint8_t> bytes = okey::DataConverter::ObjectToByteArray(p);
        if (okey::DataConverter::ByteArrayToObject<okey::PlayerSaveData>(bytes) != p) std::abort();
    } catch (const okey::ProfileError&) {
        // a clean refusal
    }
    return 0;
}
