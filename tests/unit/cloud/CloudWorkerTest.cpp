// The helper's threading: results arrive on the main thread, in order, once each, and a result that
// arrives after the panel's scene is gone does nothing.
#include <atomic>
#include <future>

#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;

// A provider whose Open waits until the test lets it go.
class GatedProvider : public okey::CloudProvider {
  public:
    std::string Kind() const override { return "gated"; }
    bool Authenticate() override { return authenticated = true; }
    bool IsAuthenticated() const override { return authenticated; }
    std::optional<std::string> PlayerId() const override { return std::string("gated-player"); }
    void SignOut() override { authenticated = false; }
    std::optional<okey::CloudSavedGame> Open(const std::string& name) override {
        gate.wait();
        workerThread = std::this_thread::get_id();
        return okey::CloudSavedGame{name, stored, {}, std::nullopt};
    }
    bool Commit(okey::CloudSavedGame&, std::span<const std::uint8_t> bytes) override {
        stored = okey::CloudBytes(bytes.begin(), bytes.end());
        return true;
    }
    std::optional<okey::CloudBytes> Read(const okey::CloudSavedGame& game) override {
        return game.bytes.value_or(okey::CloudBytes{});
    }

    std::atomic<bool> authenticated = false;
    std::shared_future<void> gate;
    std::optional<okey::CloudBytes> stored;
    std::thread::id workerThread;
};

class CloudWorkerTest : public CloudSceneTest {
  protected:
    void UseGated() {
        provider = std::make_shared<GatedProvider>();
        provider->gate = release.get_future().share();
        Helper()->UseProvider(provider);
        Helper()->SignIn({});
        PumpUntilIdle();
        ASSERT_TRUE(Helper()->IsAlreadySignIn());
    }
    TempDir data;
    std::promise<void> release;
    std::shared_ptr<GatedProvider> provider;
};

TEST_F(CloudWorkerTest, ResultsComeOnTheMainThreadInOrderOnce) {
    Open(data.path());
    UseGated();
    std::vector<std::string> calls;
    std::thread::id listenerThread;
    Helper()->SaveGameData({1, 2, 3}, [&](bool ok) {
        calls.push_back(ok ? "saved" : "save failed");
        listenerThread = std::this_thread::get_id();
    });
    Helper()->LoadGameData([&](bool ok, std::optional<okey::CloudBytes> bytes) {
        calls.push_back(ok && bytes && *bytes == okey::CloudBytes{1, 2, 3} ? "loaded" : "load failed");
    });
    Frames(30);
    EXPECT_TRUE(calls.empty()) << "nothing is delivered while the provider works";
    EXPECT_TRUE(Progress() != nullptr);
    release.set_value();
    PumpUntilIdle();
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"saved", "loaded"}));
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    EXPECT_NE(provider->workerThread, std::this_thread::get_id());
}

TEST_F(CloudWorkerTest, ALoadedBackupOfUnknownTimeIsNotCalledMissing) {
    Open(data.path());
    UseGated();
    release.set_value();
    Panel()->EnableSignButtons();
    EXPECT_EQ(Panel()->LastBackupText->text(), Text("Cloud_No_Backup_Yet"));
    // No saved game in the cloud: loading finds nothing, and the panel still says so.
    Panel()->OnCloudLoad();
    PumpUntilIdle();
    Frames(1);
    EXPECT_EQ(Panel()->LastBackupText->text(), Text("Cloud_No_Backup_Yet"));
    // A saved game whose time the provider cannot tell: once loaded, the panel says it was loaded.
    provider->stored = Bytes(Profile(3, 500, 4));
    Panel()->OnCloudLoad();
    PumpUntilIdle();
    Frames(1);
    EXPECT_EQ(Panel()->LastBackupText->text(), "Loaded from the backup");
}

TEST_F(CloudWorkerTest, ResultAfterThePanelIsGoneDoesNothing) {
    Open(data.path());
    UseGated();
    Panel()->EnableSignButtons();
    Panel()->OnCloudSave();
    Panel()->OnCloudLoad();  // ignored while the save runs
    // The menu is rebuilt (the player left the settings) while the save is on its way.
    engine::Engine::Get().LoadScene(0);
    Frames(2);
    ASSERT_NE(Helper(), nullptr) << "the helper lives across scene loads";
    release.set_value();
    PumpUntilIdle();
    EXPECT_TRUE(provider->stored.has_value()) << "the save itself completed";
    EXPECT_FALSE(Progress()->IsShown()) << "the new scene's overlay is not touched";
}

}  // namespace
