// The profile store as a component: one live instance across scene loads, display settings,
// loading once, saving on pause; and the per-scene singleton base.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/SingletonInScene.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using engine::Engine;
using okey::PlayerSaveData;
using okey::ProfileOwner;

// These tests run the real engine loop against a temporary data folder and look at the profile
// component from outside, through its static instance, the file on disk and the platform settings.
// The fixture prepares the engine and registers the scenes; each test then loads a scene and ticks
// frames before it checks anything. Engine, platform and the player id source are process-wide
// state, so setup and teardown both shut the engine down.
class ProfileOwnerTest : public ::testing::Test {
  protected:
    // Shutdown comes first so that no scene or instance of an earlier test remains. The data path
    // is set before any scene loads, because the component reads its profile from there. Scenes 0
    // and 1 each create a ProfileOwner, so going from one to the other produces a second instance.
    void SetUp() override {
        Engine::Get().Shutdown();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Platform::SetPersistentDataPath(dir.path());
        okey::BuildSettings::Reload();
        for (int index : {0, 1})
            Engine::Get().RegisterScene(index, "scene" + std::to_string(index), [](engine::Scene& s) {
                s.Create("Profile").AddComponent<ProfileOwner>();
            });
    }
    // The id source is static and would otherwise carry over into the next test.
    void TearDown() override {
        Engine::Get().Shutdown();
        ProfileOwner::SetSignedInPlayerIdSource({});
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick();
    }
    TempDir dir;
};

TEST_F(ProfileOwnerTest, FirstInstanceLoadsAndSurvivesSceneLoads) {
    PlayerSaveData stored;
    stored.PlayerName = "stored";
    // The file has to exist before LoadScene, since the first instance reads it while the scene
    // starts.
    WriteBytes(dir / "playerInfo.dat", okey::DataConverter::ObjectToByteArray(stored));
    // These three values are the opposite of what is expected below, so the checks pass only if
    // the component set them itself.
    engine::Platform::SetTargetFrameRate(30);
    engine::Platform::SetNeverSleep(false);
    engine::Platform::SetLandscapeOnly(false);

    Engine::Get().LoadScene(0);
    Frames(1);
    ProfileOwner* first = ProfileOwner::Inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PlayerData().PlayerName, "stored");
    EXPECT_EQ(engine::Platform::TargetFrameRate(), 60);
    EXPECT_TRUE(engine::Platform::NeverSleep());
    EXPECT_TRUE(engine::Platform::LandscapeOnly());

    // The profile changes in memory and the file changes behind it; a scene holding another
    // instance is loaded: the first instance stays, nothing is loaded again, the duplicate goes.
    first->PlayerData().CurrentGold = 1;
    PlayerSaveData other;
    other.PlayerName = "other";
    WriteBytes(dir / "playerInfo.dat", okey::DataConverter::ObjectToByteArray(other));
    // Going to 1 and back to 0 brings in a duplicate twice. A reload would show up as the name
    // "other" or as gold other than 1.
    for (int index : {1, 0}) {
        Engine::Get().LoadScene(index);
        Frames(2);
        EXPECT_EQ(ProfileOwner::Inst(), first);
        EXPECT_EQ(first->PlayerData().PlayerName, "stored");
        EXPECT_EQ(first->PlayerData().CurrentGold, 1);
        EXPECT_EQ(Engine::Get().FindObjectsOfType<ProfileOwner>().size(), 1u);
    }
}

TEST_F(ProfileOwnerTest, PauseNotificationsSaveTheLiveProfile) {
    Engine::Get().LoadScene(0);
    Frames(1);
    ASSERT_NE(ProfileOwner::Inst(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "playerInfo.dat"));  // a new profile is not written by loading
    for (bool paused : {true, false}) {
        // The amounts differ so that the second pass proves a write of its own: a file left over
        // from the pause would still hold 4242, not 77.
        const std::int64_t gold = paused ? 4242 : 77;
        ProfileOwner::Inst()->PlayerData().CurrentGold = gold;
        Engine::Get().SendApplicationPause(paused);  // going to the background and coming back
        EXPECT_EQ(okey::DataConverter::ByteArrayToObject<PlayerSaveData>(ReadBytes(dir / "playerInfo.dat"))
                      .CurrentGold,
                  gold);
    }
}

TEST_F(ProfileOwnerTest, LoadUserTakesTheSignedInPlayersId) {
    ProfileOwner::SetSignedInPlayerIdSource([] { return std::optional<std::string>("gp-1"); });
    Engine::Get().LoadScene(0);
    Frames(1);
    PlayerSaveData cloud;
    cloud.userId = "someone";
    cloud.Level = 20;
    // The level comes from the cloud copy, but its id "someone" gives way to the one from the
    // source.
    ProfileOwner::Inst()->LoadUser(okey::DataConverter::ObjectToByteArray(cloud));
    EXPECT_EQ(ProfileOwner::Inst()->PlayerData().Level, 20);
    EXPECT_EQ(ProfileOwner::Inst()->PlayerData().userId, "gp-1");
}

class Counter : public okey::SingletonInScene<Counter> {
  public:
    // Static, so it outlives the instances and the test must reset it.
    inline static int created = 0;

  protected:
    void InitOnCreate() override { ++created; }
};

TEST_F(ProfileOwnerTest, SingletonInSceneLivesWithItsScene) {
    Counter::created = 0;
    Engine::Get().RegisterScene(5, "counters", [](engine::Scene& s) {
        s.Create("A").AddComponent<Counter>();
        s.Create("B").AddComponent<Counter>();
    });
    Engine::Get().LoadScene(5);
    Frames(1);
    Counter* first = Counter::Inst();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Counter::created, 1);
    EXPECT_EQ(first->gameObject()->name(), "A");
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Counter>().size(), 1u);  // B destroyed itself

    Engine::Get().LoadScene(5);  // the old scene goes; the new scene's first instance takes over
    Frames(1);
    ASSERT_NE(Counter::Inst(), nullptr);
    // Two loads made four components but only two initialisations: a duplicate never reaches
    // InitOnCreate.
    EXPECT_EQ(Counter::created, 2);
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Counter>().size(), 1u);
    Engine::Get().Shutdown();
    EXPECT_EQ(Counter::Inst(), nullptr);
}

}  // namespace
