// The table tells the player what happened to the profile: a damaged file moved aside shows as a
// banner with the copy's name, in the chosen language, until the player dismisses it.
#include <fstream>

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/localization/LocalizationManager.h"
#include "unit/flow/FlowFixture.h"
#include "unit/profile/TestSupport.h"

namespace okey::flowtest {
namespace {

// Press and release each get their own BeginFrame and Tick, so the game sees them in two separate
// frames. The point is the centre of the button's screen rectangle: x 100 with width 40 gives 120.
// The button must carry a RectTransform, since the result is used unchecked.
void Tap(engine::SceneObject* button) {
    const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::BeginFrame();
    engine::Input::OnPointerPress(p);
    engine::Engine::Get().Tick();
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(p);
    engine::Engine::Get().Tick();
    engine::Input::BeginFrame();
}

// Returns bare file names in no fixed order, so a caller must put the folder in front again. rfind
// with position 0 can match only at the start of the name, which makes it a prefix test. The
// folder must exist, or the iterator throws.
std::vector<std::string> DamagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("playerInfo.dat.damaged-", 0) == 0)
            out.push_back(e.path().filename().string());
    return out;
}

TEST_F(FlowTest, ADamagedProfileIsToldOnTheTableUntilDismissed) {
    for (const char* lang : {"en-US", "tr-TR"}) {
        SCOPED_TRACE(lang);
        engine::Platform::SetSystemLanguage(lang);
        LocalizationManager::Reset();
        // A copy left from the previous language's pass would raise the count below to 2.
        for (const std::string& old : DamagedCopies(dataDir)) std::filesystem::remove(dataDir + "/" + old);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game loads it.
        std::ofstream(dataDir + "/playerInfo.dat") << "<b>not</b> a profile";
        LoadAndStart();
        const auto copies = DamagedCopies(dataDir);
        // Stops the test here on any other count, because copies[0] is read below.
        ASSERT_EQ(copies.size(), 1u);

        auto* banner = engine::Engine::Get().ActiveScene()->Find("ProfileNoticeBanner");
        ASSERT_NE(banner, nullptr);
        const auto& banners = banner->GetComponent<ProfileNoticeBanner>()->Banners();
        ASSERT_EQ(banners.size(), 1u);
        const std::string shown = banners[0]->FindChild("Text")->GetComponent<engine::Text>()->text();
        // lang is a char pointer; wrapping it in std::string compares the characters, not the
        // addresses.
        const std::string expected =
            std::string(lang) == "en-US"
                ? "Your profile could not be read; a copy was kept as " + copies[0] + "."
                : "Profilin okunamadı; bir kopyası " + copies[0] + " olarak saklandı.";
        EXPECT_EQ(shown, expected);

        Tap(banners[0]->FindChild("Dismiss"));
        EXPECT_TRUE(banner->GetComponent<ProfileNoticeBanner>()->Banners().empty());
        engine::Engine::Get().Shutdown();
        std::filesystem::remove(dataDir + "/playerInfo.dat");
    }
}

TEST_F(FlowTest, ASaveThatFailsDuringTheGameIsToldAtOnce) {
    engine::Platform::SetSystemLanguage("en-US");
    LocalizationManager::Reset();
    LoadAndStart();
    auto* banner =
        engine::Engine::Get().ActiveScene()->Find("ProfileNoticeBanner")->GetComponent<ProfileNoticeBanner>();
    // Starting from no banners proves that the one counted later comes from the failed saves.
    EXPECT_TRUE(banner->Banners().empty());
    // The data folder becomes a plain file: no save can succeed.
    std::filesystem::remove_all(dataDir);
    std::ofstream(dataDir) << "not a folder";
    // Must exist before the saves, so that it catches the lines they log.
    profiletest::LogCapture log;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ProfileOwner::Inst()->Save());  // the same reason is told once
    Tick();
    ASSERT_EQ(banner->Banners().size(), 1u);
    // The log, too, gives the failure once with its reason.
    const std::string logged = log.Text();
    const size_t first = logged.find("the profile could not be saved: cannot create the data folder");
    ASSERT_NE(first, std::string::npos) << logged;
    // Searching from first + 1 finds any second report. The phrase leaves out the reason, so a
    // repeat with a different reason fails too.
    EXPECT_EQ(logged.find("the profile could not be saved", first + 1), std::string::npos) << logged;
    const std::string shown = banner->Banners()[0]->FindChild("Text")->GetComponent<engine::Text>()->text();
    // Only the start of the text is fixed; whatever follows the reason may vary.
    EXPECT_EQ(shown.rfind("Your progress could not be saved: cannot create the data folder", 0), 0u) << shown;
    std::filesystem::remove(dataDir);
}

TEST_F(FlowTest, NoticeDetailsShowLiterally) {
    engine::Platform::SetSystemLanguage("en-US");
    LocalizationManager::Reset();
    const ProfileNotice notice{ProfileNoticeKey::SaveFailed, "<color=#ff0000>disk</color> full"};
    // The tags in the detail must come out escaped, while the sentence around them stays as it is.
    // No scene is started for this call.
    EXPECT_EQ(ProfileNoticeBanner::NoticeText(notice),
              "Your progress could not be saved: " + engine::RichText::Escape(notice.detail));
}

}  // namespace
}  // namespace okey::flowtest
