// The browser's profile export and import (the page's Module.okeyExportProfile and
// Module.okeyImportProfile). Export hands the page the stored playerInfo.dat as it is, byte for
// byte the desktop's file. Import reads the chosen file as every profile load does
// (DataConverter: the MS-NRBF document and its fields); a file that does not read as a profile is
// refused with its reason and changes nothing. One that does is written through the same atomic
// save path, the running game stops without saving over it, and the page reloads onto it.
#include <emscripten.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/Platform.h"
#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileStore.h"

namespace {

std::string gLastImportError;

}  // namespace

// 1 when the bytes were adopted as the stored profile; 0 when refused (okey_import_error says why).
extern "C" EMSCRIPTEN_KEEPALIVE int okey_import_profile(const std::uint8_t* data, int size) {
    gLastImportError.clear();
    const std::span<const std::uint8_t> bytes(data, static_cast<size_t>(size > 0 ? size : 0));
    try {
        (void)okey::DataConverter::ByteArrayToObject<okey::PlayerSaveData>(bytes);
    } catch (const std::exception& e) {
        gLastImportError = e.what();
        engine::Log::Warn("the imported profile is refused: {}", gLastImportError);
        return 0;
    }
    try {
        engine::StopBrowserLoopWithoutSaving();
        okey::ProfileStore::WriteAtomically(
            engine::Platform::PersistentDataPath() + "/" + okey::ProfileStore::FileName, bytes);
    } catch (const std::exception& e) {
        gLastImportError = e.what();
        engine::Log::Error("the imported profile could not be stored: {}", gLastImportError);
        return 0;
    }
    engine::Log::Info("a profile was imported ({} bytes); the page starts again with it", size);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* okey_import_error() {
    return gLastImportError.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* okey_profile_path() {
    static std::string path;
    path = engine::Platform::PersistentDataPath() + "/" + okey::ProfileStore::FileName;
    return path.c_str();
}
