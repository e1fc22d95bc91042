/*
 * Keeps one process-wide record of paths, language, callbacks and display settings, and answers
 * the static calls from it. Setters overwrite a field, and an empty path or language means the
 * getter works out a default from the environment or the executable's location. The two paths keep
 * that default once it is found, while the language is looked up again on each call.
 * LoadTextResource builds on AssetsPath, and OpenURL and ShowMessageBox pass their work to
 * callbacks installed beforehand.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/InputEvents.h"

#ifndef OKEY_INSTALLED_ASSETS
// Where an installed executable finds the assets, relative to its own folder.
#define OKEY_INSTALLED_ASSETS "../share/okey101"
#endif

namespace engine {
namespace {

struct PlatformState {
    std::string dataPath;
    std::string assetsPath;
    std::string language;
    std::function<bool(const std::string&)> opener;
    Platform::MessageBoxShower messageBox;
    bool quit = false;
    int fps = 60;
    bool neverSleep = false;
    bool landscape = true;
};

// Built on the first call, so a setter works even when it runs during another file's static
// initialisation.
PlatformState& S() {
    static PlatformState s;
    return s;
}

// A variable set to an empty string counts as unset. The last resort is relative to the working
// directory.
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/okey101";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/okey101";
    return "./okey101-data";
}

std::string CultureFromLocale(std::string v) {
    // "tr_TR.UTF-8" -> "tr-TR"; "C"/"POSIX" -> "en-US".
    if (auto dot = v.find('.'); dot != std::string::npos) v = v.substr(0, dot);
    // Only matters without a codeset: "sr_RS@latin" becomes "sr-RS", whereas in "de_DE.UTF-8@euro"
    // the cut at the dot already removed the modifier.
    if (auto at = v.find('@'); at != std::string::npos) v = v.substr(0, at);
    if (v.empty() || v == "C" || v == "POSIX") return "en-US";
    for (auto& c : v)
        if (c == '_') c = '-';
    return v;
}

}  // namespace

const std::string& Platform::PersistentDataPath() {
    auto& s = S();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    std::error_code ec;
    // Runs on every call, so a folder deleted meanwhile comes back. A failure is only logged and
    // the path is still returned, so callers must expect their own writes to fail.
    std::filesystem::create_directories(s.dataPath, ec);
    if (ec) Log::Warn("cannot create data folder {}: {}", s.dataPath, ec.message());
    return s.dataPath;
}

// "/tmp/okey//" is stored as "/tmp/okey", but a lone "/" stays. An empty path brings the default
// back at the next read.
void Platform::SetPersistentDataPath(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    S().dataPath = p;
}

std::string Platform::ExecutableDir() {
    std::error_code ec;
    // Relies on Linux's /proc. Where the link cannot be read the result is empty, which makes
    // ResolveAssetsPath skip the installed folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

// The environment value wins without any check that it exists. The ".." is folded as text, so
// "/opt/game/bin" leads to "/opt/game/share/okey101".
std::string Platform::ResolveAssetsPath(const char* envAssets, const std::string& executableDir,
                                        const std::string& sourceAssets) {
    namespace fs = std::filesystem;
    if (envAssets && *envAssets) return envAssets;
    if (!executableDir.empty()) {
        // An installed game: the assets folder counts only when it holds the language files, so
        // a stray empty share/okey101 does not hide the source tree of a development build.
        const fs::path installed = (fs::path(executableDir) / OKEY_INSTALLED_ASSETS).lexically_normal();
        std::error_code ec;
        if (fs::is_directory(installed / "Localization", ec)) return installed.string();
    }
    return sourceAssets;
}

const std::string& Platform::AssetsPath() {
    auto& s = S();
    if (s.assetsPath.empty()) {
        s.assetsPath = ResolveAssetsPath(std::getenv("OKEY_ASSETS"), ExecutableDir(), OKEY_SOURCE_ASSETS);
        Log::Info("assets from {}", s.assetsPath);
    }
    return s.assetsPath;
}

// Replaces even a path already chosen; an empty one makes AssetsPath choose and log again.
void Platform::SetAssetsPath(const std::string& path) { S().assetsPath = path; }

std::optional<std::string> Platform::LoadTextResource(const std::string& name) {
    namespace fs = std::filesystem;
    // Resource names are ours, but refuse anything that would leave the assets folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return std::nullopt;
    fs::path base = fs::path(AssetsPath()) / name;
    std::error_code ec;
    fs::path chosen = base;
    // The exact name is tried first. A name that has an extension, such as "rules.txt", gets no
    // second try.
    if (!fs::is_regular_file(chosen, ec) && !base.has_extension()) chosen = fs::path(base.string() + ".json");
    if (!fs::is_regular_file(chosen, ec)) return std::nullopt;
    std::ifstream in(chosen, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file yields an empty string, not nullopt, so callers can tell it from a missing
    // one.
    ss << in.rdbuf();
    return ss.str();
}

std::string Platform::SystemLanguage() {
    auto& s = S();
    if (!s.language.empty()) return s.language;
    // The first non-empty variable decides, even if it names no real language: LC_ALL=C gives
    // "en-US" although LANG is tr_TR.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v && *v) return CultureFromLocale(v);
    }
    return "en-US";
}

void Platform::SetSystemLanguage(const std::string& culture) { S().language = culture; }

bool Platform::IsTurkish() {
    const std::string lang = SystemLanguage();
    return lang.size() >= 2 && (lang[0] == 't' || lang[0] == 'T') && (lang[1] == 'r' || lang[1] == 'R');
}

bool Platform::OpenURL(const std::string& url) {
    auto& s = S();
    // Tested before the opener, so a replay returns false whether or not one is installed.
    if (InputEvents::Replaying()) {
        // A replayed press must not reach out of the machine (a browser, a store page).
        Log::Info("not opened during a replay: {}", url);
        return false;
    }
    if (!s.opener) {
        Log::Warn("no URL opener installed; cannot open {}", url);
        return false;
    }
    return s.opener(url);
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

void Platform::ShowMessageBox(const std::string& title, const std::string& text, const std::string& button) {
    // Logged first, so the text is kept even when no box can appear. A missing shower adds no
    // warning; one that returns false does.
    Log::Error("{}: {}", title, text);
    auto& s = S();
    if (s.messageBox && !s.messageBox(title, text, button)) Log::Warn("the message box could not be shown");
}

void Platform::SetMessageBoxShower(MessageBoxShower shower) {
    S().messageBox = std::move(shower);
}

// Only raises a flag, which stays up until ClearQuitRequest lowers it.
void Platform::Quit() { S().quit = true; }
bool Platform::QuitRequested() { return S().quit; }
void Platform::ClearQuitRequest() { S().quit = false; }

// Zero and negative rates become 60, so TargetFrameRate is always positive.
void Platform::SetTargetFrameRate(int fps) { S().fps = fps > 0 ? fps : 60; }
int Platform::TargetFrameRate() { return S().fps; }
void Platform::SetNeverSleep(bool neverSleep) { S().neverSleep = neverSleep; }
bool Platform::NeverSleep() { return S().neverSleep; }
void Platform::SetLandscapeOnly(bool landscape) { S().landscape = landscape; }
bool Platform::LandscapeOnly() { return S().landscape; }

}  // namespace engine
