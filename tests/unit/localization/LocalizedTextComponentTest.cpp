// The scene text components fill their widget once from their key or their object's name, then
// remove themselves.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedText.h"

namespace okey {
namespace {

class LocalizedTextComponentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Engine::Get().RegisterScene(0, "t", [](engine::Scene&) {});
        engine::Engine::Get().LoadScene(0);
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        LocalizationManager::Reset();
        engine::Platform::SetSystemLanguage("");
    }
};

TEST_F(LocalizedTextComponentTest, ObjectNameGivesKeyAndCasingThenComponentIsGone) {
    engine::Platform::SetSystemLanguage("tr-TR");
    LocalizationManager::Reset();
    auto& scene = *engine::Engine::Get().ActiveScene();
    auto& title = scene.Create("Title_Quit_U");
    auto& text = title.AddComponent<engine::Text>();
    title.AddComponent<LocalizedTextGUI>();
    EXPECT_EQ(text.text(), "ÇIK");  // Turkish upper case of "Çık": dotless ı -> I

    auto& world = scene.Create("Label");
    auto& wt = world.AddComponent<engine::WorldText>();
    world.AddComponent<LocalizedTextWorld>("Score_Table", LocalizationManager::TextType::UPPER);
    EXPECT_EQ(wt.text(), "SKOR TABLOSU");

    engine::Engine::Get().Tick();
    EXPECT_EQ(title.GetComponent<LocalizedTextGUI>(), nullptr);
    EXPECT_EQ(world.GetComponent<LocalizedTextWorld>(), nullptr);
    EXPECT_EQ(title.GetComponent<engine::Text>(), &text);
    EXPECT_EQ(text.text(), "ÇIK");
}

TEST_F(LocalizedTextComponentTest, EnglishTitleCaseAndUnsplittableNameShowsTheMissingText) {
    engine::Platform::SetSystemLanguage("en-US");
    LocalizationManager::Reset();
    const std::string missing =
        LocalizationManager::GetLocalizedText("missingTextString", LocalizationManager::TextType::NORMAL);
    ASSERT_FALSE(missing.empty());
    auto& scene = *engine::Engine::Get().ActiveScene();
    // Four, two and one pieces: no key (a key with '_' needs textName), so the missing text shows,
    // on every kind of text widget, whatever text the widget was built with.
    auto& o = scene.Create("Header_Score_Table_T");
    auto& text = o.AddComponent<engine::Text>();
    text.SetText("as built");
    o.AddComponent<LocalizedTextUI>();
    EXPECT_EQ(text.text(), missing);
    auto& two = scene.Create("Label_Play");
    auto& twoText = two.AddComponent<engine::Text>();
    twoText.SetText("as built");
    two.AddComponent<LocalizedTextGUI>();
    EXPECT_EQ(twoText.text(), missing);
    auto& one = scene.Create("Label");
    auto& world = one.AddComponent<engine::WorldText>();
    world.SetText("as built");
    one.AddComponent<LocalizedTextWorld>();
    EXPECT_EQ(world.text(), missing);

    auto& p = scene.Create("Header");
    auto& t2 = p.AddComponent<engine::Text>();
    p.AddComponent<LocalizedTextUI>("Play_Again", LocalizationManager::TextType::TITLE);
    EXPECT_EQ(t2.text(), "Play Again");
}

}  // namespace
}  // namespace okey
