// Art made for a scene belongs to it: loading the game scene again and again (menu -> game round
// trips, a new game after quitting) holds the same image memory and the same registered pictures
// as loading it once, and the last load's pictures are all there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/players/MascotArt.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

class SceneArt : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        dataDir = testsupport::MakeTempFolder("okey-art");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::string dataDir;
};

TEST_F(SceneArt, LoadingTheGameSceneTenTimesHoldsNoMoreImageMemory) {
    engine::Random::Seed(11);
    std::vector<int64_t> bytes;
    std::vector<int> sprites;
    for (int load = 0; load < 10; ++load) {
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        ASSERT_NE(GameManager::Instance(), nullptr);
        for (int f = 0; f < 30; ++f) engine::Engine::Get().Tick();  // dealt and under way
        bytes.push_back(engine::Image::LiveBytes());
        sprites.push_back(SpriteRegistry::Count());
    }
    // The first load also paints the process-wide catalogues (avatars, mascots); from the second
    // load on nothing may be left over from an earlier one.
    for (int load = 2; load < 10; ++load) {
        EXPECT_EQ(sprites[static_cast<size_t>(load)], sprites[1]) << "load " << load + 1;
        EXPECT_LE(bytes[static_cast<size_t>(load)], bytes[1]) << "load " << load + 1;
    }
    EXPECT_LE(bytes.back(), bytes.front());

    // The scene in use still has every picture it registered.
    const auto& theme = ConfigManager::TileConfig->Theme;
    ASSERT_NE(SpriteRegistry::Get(theme.BlankSprite), nullptr);
    ASSERT_NE(SpriteRegistry::Get(theme.JokerSprite), nullptr);
    for (int n = 1; n <= 13; ++n)
        EXPECT_NE(SpriteRegistry::Get(theme.GetSprite(n, TileEColor::Red)), nullptr);
    EXPECT_NE(SpriteRegistry::Get(ConfigManager::BoardConfig->BoardSprite), nullptr);

    // Unloading lets the scene's art go; its handles give nothing afterwards.
    const SpriteHandle back = theme.BlankSprite;
    engine::Engine::Get().Shutdown();
    EXPECT_EQ(SpriteRegistry::Get(back), nullptr);
    EXPECT_LT(SpriteRegistry::Count(), sprites[1]);
}

// The mascot catalogue paints a figure only when it is first looked up (the table shows one of its
// 21), keeps it, and paints the same pixels as a figure painted directly.
TEST_F(SceneArt, MascotsArePaintedWhenFirstLookedUpAndAsIfPaintedDirectly) {
    int painted = 0;
    const SpriteHandle later = SpriteRegistry::AddSharedOnFirstUse([&painted] {
        ++painted;
        return MascotArt::Paint("tiger");
    });
    ASSERT_TRUE(HasSprite(later));
    EXPECT_EQ(painted, 0);
    const engine::SpritePtr first = SpriteRegistry::Get(later);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SpriteRegistry::Get(later), first);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(SpriteRegistry::Get(SpriteRegistry::AddSharedOnFirstUse([] { return engine::SpritePtr{}; })),
              nullptr);

    // Making the catalogue paints nothing (whether this or an earlier test made it first).
    const int64_t before = engine::Image::LiveBytes();
    const MascotContainer& catalogue = MascotArt::DefaultCatalogue();
    EXPECT_EQ(engine::Image::LiveBytes(), before);
    int figures = 0;
    for (const MascotContainer::MascotData& entry : catalogue._collection) {
        if (!HasSprite(entry.Sprite)) continue;
        ++figures;
        const engine::SpritePtr shown = SpriteRegistry::Get(entry.Sprite);
        const engine::SpritePtr direct = MascotArt::Paint(entry.ID);
        ASSERT_NE(shown, nullptr) << entry.ID;
        EXPECT_EQ(shown->image()->pixels(), direct->image()->pixels()) << entry.ID;
        EXPECT_EQ(shown->pixelsPerUnit(), direct->pixelsPerUnit()) << entry.ID;
        EXPECT_EQ(SpriteRegistry::Get(entry.Sprite), shown) << entry.ID;
    }
    EXPECT_EQ(figures, 21);
}

}  // namespace
}  // namespace okey
