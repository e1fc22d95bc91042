#pragma once
// What every scene test starts from: a fresh engine with no scene, the virtual clock at 60 frames
// a second and a 1280x720 screen; and a new empty data folder of its own.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace testsupport {

inline void ResetEngine(const char* logLevel = "error") {
    engine::Log::SetLevel(logLevel);
    engine::Engine::Get().Shutdown();
    engine::Time::Reset();
    engine::Time::SetVirtual(true, 1.0f / 60.0f);
    engine::Screen::SetSize(1280, 720);
}

// A new empty folder <temp>/<prefix>-XXXXXX; empty when it cannot be made.
inline std::string MakeTempFolder(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

}  // namespace testsupport
