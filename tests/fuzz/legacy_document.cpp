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
#include "tests/unit/profile/LegacyCipher.h"

namespace {

constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff";

std::string EncryptToBase64(const std::string& plain) {
    return profiletest::EncryptLegacyDocument(plain, kKeyHex);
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
