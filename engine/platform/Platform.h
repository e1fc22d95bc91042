#pragma once
// Platform facilities the game reads: the persistent data folder, the shipped text resources,
// the device language, opening web addresses, quitting, and the display settings that a phone
// build would pass to its OS. Everything here is process-wide.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Platform {
public:
    // The persistent data folder: --data-dir, else $XDG_DATA_HOME/okey101, else
    // ~/.local/share/okey101. Created on first use. Ends without a slash.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    // The folder of the shipped assets, chosen once and logged: OKEY_ASSETS when set; else the
    // installed folder beside the executable (<bin>/../share/okey101) when it holds the assets;
    // else the assets/ folder of the source tree the binary was built from.
    static const std::string& AssetsPath();
    static void SetAssetsPath(const std::string& path);
    // The choice AssetsPath() makes, from its inputs: the OKEY_ASSETS value (null or empty when
    // unset), the executable's folder (empty when unknown) and the source tree's assets folder.
    static std::string ResolveAssetsPath(const char* envAssets, const std::string& executableDir,
                                         const std::string& sourceAssets);
    // The folder of the running executable (symbolic links resolved); empty when unknown.
    static std::string ExecutableDir();
    // A named text resource shipped under assets/, e.g. "Localization/tr-TR" (".json" is tried
    // when the name has no extension). Empty when it does not exist or cannot be read.
    static std::optional<std::string> LoadTextResource(const std::string& name);

    // The device language as a culture name ("tr-TR", "en-US"): --lang, else LANG/LC_ALL.
    static std::string SystemLanguage();
    static void SetSystemLanguage(const std::string& culture);
    // True when the device language is Turkish.
    static bool IsTurkish();

    // Opens a web address in the user's browser through the installed opener (set by the backend,
    // replaceable in tests). Returns false when no opener is installed.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Tells the user something that cannot wait for a scene (the game cannot start): logged as
    // an error, and shown in a message box with one button by the installed shower when there is
    // one (the SDL backend's, where a window is possible; none headless).
    using MessageBoxShower =
        std::function<bool(const std::string& title, const std::string& text, const std::string& button)>;
    static void ShowMessageBox(const std::string& title, const std::string& text,
                               const std::string& button = "OK");
    static void SetMessageBoxShower(MessageBoxShower shower);

    // Asks the app to quit at the end of the frame (a pause and then a quit notification follow).
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    // Display settings a phone build hands to its OS; the desktop keeps them and the loop honours
    // the frame rate.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
    static void SetLandscapeOnly(bool landscape);
    static bool LandscapeOnly();
};

}  // namespace engine
