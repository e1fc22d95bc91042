#include "game/model/SpriteRegistry.h"

#include <limits>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace okey {

namespace {

struct Entry {
    engine::SpritePtr sprite;
    const engine::Scene* owner = nullptr;      // null: lives for the whole process
    std::function<engine::SpritePtr()> paint;  // until the first Get of a picture made on first use
};

struct Store {
    std::unordered_map<SpriteHandle, Entry> entries;
    SpriteHandle last = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Lets go of a scene's art when the engine unloads it (a new scene load, or shutdown).
class SceneArtReleaser final : public engine::EngineSystem {
  public:
    // Relies on the engine still reporting the scene being unloaded as the active one; otherwise
    // the wrong entries would be released.
    void OnSceneUnload() override { SpriteRegistry::ReleaseScene(engine::Engine::Get().ActiveScene()); }
};

void WatchSceneUnloads() {
    static SceneArtReleaser releaser;
    engine::Engine::Get().AddSystem(&releaser);  // once: the engine ignores a second add
}

SpriteHandle Register(engine::SpritePtr sprite, const engine::Scene* owner,
                      std::function<engine::SpritePtr()> paint = {}) {
    if (!sprite && !paint) return SpriteHandle{};
    Store& store = TheStore();
    if (store.last == std::numeric_limits<SpriteHandle>::max()) {
        engine::Log::Error("sprite handles exhausted; the picture is not registered");
        return SpriteHandle{};
    }
    const SpriteHandle handle = ++store.last;
    store.entries.emplace(handle, Entry{std::move(sprite), owner, std::move(paint)});
    return handle;
}

}  // namespace

SpriteHandle SpriteRegistry::Add(engine::SpritePtr sprite) {
    WatchSceneUnloads();
    return Register(std::move(sprite), engine::Engine::Get().ActiveScene());
}

SpriteHandle SpriteRegistry::AddShared(engine::SpritePtr sprite) {
    return Register(std::move(sprite), nullptr);
}

SpriteHandle SpriteRegistry::AddSharedOnFirstUse(std::function<engine::SpritePtr()> paint) {
    return paint ? Register(nullptr, nullptr, std::move(paint)) : SpriteHandle{};
}

engine::SpritePtr SpriteRegistry::Get(SpriteHandle handle) {
    Store& store = TheStore();
    const auto it = store.entries.find(handle);
    if (it == store.entries.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.paint) {
        // Taken out first: painting may register other pictures, which can move the entry.
        const auto paint = std::move(entry.paint);
        entry.paint = nullptr;
        engine::SpritePtr painted = paint();
        if (const auto again = store.entries.find(handle); again != store.entries.end())
            again->second.sprite = std::move(painted);
        return Get(handle);
    }
    return entry.sprite;
}

void SpriteRegistry::ReleaseScene(const engine::Scene* scene) {
    // Shared entries have a null owner, so without this check a null scene would match and erase
    // them all.
    if (!scene) return;
    std::erase_if(TheStore().entries, [scene](const auto& e) { return e.second.owner == scene; });
}

int SpriteRegistry::Count() {
    return static_cast<int>(TheStore().entries.size());
}

}  // namespace okey
