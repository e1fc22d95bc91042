// The cloud backup against a real WebDAV server (rclone on loopback): save and restore across data
// folders, a wrong password, a server that goes away, a version written meanwhile by another
// machine, and the app password kept out of every file and the log.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/services/WebDavProvider.h"
#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;
using profiletest::ReadBytes;
using profiletest::ReadText;
using profiletest::WriteBytes;
namespace fs = std::filesystem;

constexpr const char* kUser = "ayse";
constexpr const char* kPassword = "kx7-Qm2p-Zr9w-Ld4v";

class CloudWebDavTest : public CloudSceneTest {
  protected:
    void SetUp() override {
        CloudSceneTest::SetUp();
        ASSERT_TRUE(server.Start()) << "rclone serve webdav did not start (is rclone installed?)";
    }
    std::string ServerFile(const std::string& name) const { return root.path() + "/okey101/" + name; }

    TempDir first, second, root;
    WebDavServer server{root.path(), kUser, kPassword};
};

TEST_F(CloudWebDavTest, SaveThenLoadOnAnotherDataFolderAdoptsTheProfile) {
    WriteBytes(first / "playerInfo.dat", Bytes(Profile(9, 12000, 57)));
    Open(first.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(*Helper()->PlayerId(), std::string(kUser) + "@127.0.0.1");
    EXPECT_EQ(Panel()->PasswordField->text(), "") << "the field is emptied once read";
    EXPECT_EQ(Panel()->AccountText->text(),
              Text("Cloud_Provider_WebDav") + ": " + kUser + " @ " + server.Url());
    EXPECT_EQ(Panel()->AccountText->text().find(kPassword), std::string::npos);
    const auto realNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t beforeSave = realNow();
    Panel()->OnCloudSave();
    PumpUntilIdle();
    const std::int64_t afterSave = realNow();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    ASSERT_TRUE(Store()->Save());
    EXPECT_EQ(ReadBytes(ServerFile("user_cloud")), ReadBytes(first / "playerInfo.dat"));

    // The other machine's clock is far off: once loaded, the panel gives the server's time of the
    // saved game (its Last-Modified), not this machine's.
    okey::CloudClock::SetForTests([] { return std::int64_t{1777000000}; });
    Open(second.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    EXPECT_NE(Panel()->LastBackupText->text(), Text("Cloud_No_Backup_Yet")) << "the server holds one";
    EXPECT_TRUE(LoadAnswering(true));
    EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
    Frames(1);
    const std::string loaded = Panel()->LastBackupText->text();
    EXPECT_TRUE(loaded == okey::CloudLastBackupLine(beforeSave) ||
                loaded == okey::CloudLastBackupLine(afterSave))
        << loaded;
    okey::CloudClock::SetForTests({});
    EXPECT_EQ(menuReloads, 1);
    EXPECT_EQ(Store()->PlayerData().Level, 9);
    EXPECT_EQ(Store()->PlayerData().userId, std::string(kUser) + "@127.0.0.1");

    // Saving again over the version it read replaces it (the ETag still matches).
    Store()->PlayerData().GamePlayed = 58;
    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    EXPECT_EQ(okey::GamesPlayedOf(ReadBytes(ServerFile("user_cloud"))), 58);
    EXPECT_TRUE(profiletest::FilesStartingWith(root.path() + "/okey101", "user_cloud.kept").empty());
}

TEST_F(CloudWebDavTest, SavingFewerGamesPlayedOverTheBackupKeepsTheBackupBesideIt) {
    const auto backup = Bytes(Profile(9, 12000, 57));
    fs::create_directories(root.path() + "/okey101");
    WriteBytes(ServerFile("user_cloud"), backup);
    Open(first.path());  // a fresh profile: no game played
    SignInWebDav(server.Url(), kUser, kPassword);
    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    EXPECT_EQ(okey::GamesPlayedOf(ReadBytes(ServerFile("user_cloud"))), 0);
    EXPECT_EQ(ReadBytes(ServerFile("user_cloud.kept-1")), backup);
}

TEST_F(CloudWebDavTest, WrongPasswordFailsTheSignIn) {
    Open(first.path());
    SignInWebDav(server.Url(), kUser, "not-the-password");
    EXPECT_FALSE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(Message(), Text("Sign_Failed"));
    EXPECT_TRUE(Shown(Progress()->FailedIcon));
    EXPECT_TRUE(Shown(Panel()->SignInButton));
    // A password that failed is not kept for the next attempt.
    EXPECT_FALSE(okey::SecretStore::Get().Lookup(server.Url(), kUser));
}

TEST_F(CloudWebDavTest, ServerGoneMidWayFailsSaveAndLoadAndLeavesTheProfileAlone) {
    WriteBytes(first / "playerInfo.dat", Bytes(Profile(4, 2500, 22)));
    Open(first.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    Store()->PlayerData().userId = Helper()->PlayerId();
    ASSERT_TRUE(Store()->Save());
    const auto before = ReadBytes(first / "playerInfo.dat");
    server.Stop();

    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Failed"));
    EXPECT_TRUE(Shown(Progress()->FailedIcon));
    Panel()->OnCloudLoad();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Load_Failed"));
    EXPECT_EQ(menuReloads, 0);
    EXPECT_EQ(ReadBytes(first / "playerInfo.dat"), before);
}

TEST_F(CloudWebDavTest, FailedLoadUnderAnotherAccountSaysTheProfileNowBelongsToIt) {
    Open(first.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    Store()->PlayerData().userId = "someone@elsewhere";
    Store()->PlayerData().Level = 11;
    server.Stop();
    Panel()->OnCloudLoad();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Load_Failed_Account"));
    EXPECT_EQ(Store()->PlayerData().userId, std::string(kUser) + "@127.0.0.1");
    EXPECT_EQ(Store()->PlayerData().Level, 11);
}

TEST_F(CloudWebDavTest, VersionWrittenMeanwhileKeepsTheOneWithMoreGamesPlayed) {
    struct Case {
        int ours, theirs;
    };
    int folder = 0;
    for (const Case c : {Case{30, 12}, Case{8, 25}}) {
        SCOPED_TRACE("ours " + std::to_string(c.ours) + ", theirs " + std::to_string(c.theirs));
        // A backup folder of its own per case: .../okey101-<n>/
        const std::string name = "okey101-" + std::to_string(++folder);
        std::string url = server.Url();
        url.replace(url.rfind("okey101/"), 8, name + "/");
        okey::WebDavProvider::Options options;
        options.folderUrl = url;
        options.user = kUser;
        options.password = kPassword;
        okey::WebDavProvider provider(options);
        ASSERT_TRUE(provider.Authenticate());
        auto game = provider.Open("user_cloud");
        ASSERT_TRUE(game);
        const auto first_ = Bytes(Profile(1, 10, 1));
        ASSERT_TRUE(provider.Commit(*game, first_));
        game = provider.Open("user_cloud");
        ASSERT_TRUE(game);
        // Another machine writes a new version after this one opened it.
        const auto theirs = Bytes(Profile(3, 333, c.theirs)), ours = Bytes(Profile(3, 4444, c.ours));
        okey::WebDavProvider other(options);
        ASSERT_TRUE(other.Authenticate());
        auto otherGame = other.Open("user_cloud");
        ASSERT_TRUE(other.Commit(*otherGame, theirs));

        ASSERT_TRUE(provider.Commit(*game, ours));
        const auto& winner = c.ours > c.theirs ? ours : theirs;
        const auto& loser = c.ours > c.theirs ? theirs : ours;
        EXPECT_EQ(ReadBytes(root / (name + "/user_cloud")), winner);
        EXPECT_EQ(ReadBytes(root / (name + "/user_cloud.kept-1")), loser);
    }
}

TEST_F(CloudWebDavTest, PasswordIsInNoFileOfTheDataFolderAndNotInTheLog) {
    engine::Log::OpenFile(first / "okey101.log");
    profiletest::LogCapture log;
    Open(first.path());
    SignInWebDav(server.Url(), kUser, "a-wrong-one-first");
    SignInWebDav(server.Url(), kUser, kPassword);
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    Panel()->OnCloudSave();
    PumpUntilIdle();
    Panel()->OnCloudLoad();
    PumpUntilIdle();
    engine::Engine::Get().SendApplicationPause(true);
    // A new start of the game on the same data folder.
    Open(first.path());
    spdlog::default_logger()->flush();
    engine::Log::OpenFile(second / "other.log");  // closes the data folder's log file

    ASSERT_TRUE(fs::exists(first / "cloud.json"));
    ASSERT_TRUE(fs::exists(first / "okey101.log"));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(first.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        const std::string content = ReadText(e.path().string());
        EXPECT_EQ(content.find(kPassword), std::string::npos) << e.path();
        EXPECT_EQ(content.find("a-wrong-one-first"), std::string::npos) << e.path();
    }
    EXPECT_GE(files, 3);  // profile, cloud settings, log
    EXPECT_NE(ReadText(first / "okey101.log").find("Save 5"), std::string::npos)
        << "the log file was written";
    EXPECT_FALSE(log.Contains(kPassword));
    EXPECT_FALSE(log.Contains("a-wrong-one-first"));
}

TEST(WebDavAddress, OnlySafeAddressesAreUsed) {
    struct Case {
        const char* url;
        bool usable;
    };
    for (const Case c :
         {Case{"https://cloud.example.org/remote.php/dav/files/ayse/okey101/", true},
          Case{"http://127.0.0.1:8080/okey101/", true}, Case{"http://localhost/dav/", true},
          Case{"http://cloud.example.org/dav/", false}, Case{"https://ayse:secret@cloud.example.org/", false},
          Case{"ftp://cloud.example.org/", false}, Case{"file:///etc/", false}, Case{"not a url", false}}) {
        EXPECT_EQ(okey::WebDavProvider::CheckAddress(c.url).empty(), c.usable) << c.url;
    }
}

}  // namespace

namespace {

// HTTPS: a certificate nobody vouches for is refused; the same server is accepted once its CA is
// given.
TEST(WebDavHttps, CertificatesAreChecked) {
    TempDir dir, root;
    const std::string cert = dir / "cert.pem", key = dir / "key.pem";
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
        "subjectAltName=DNS:localhost -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    WebDavServer server(root.path(), kUser, kPassword);
    server.UseTls(cert, key);
    ASSERT_TRUE(server.Start());

    okey::WebDavProvider::Options options;
    options.folderUrl = server.Url();
    options.user = kUser;
    options.password = kPassword;
    okey::WebDavProvider untrusted(options);
    EXPECT_FALSE(untrusted.Authenticate());
    options.caFile = cert;
    okey::WebDavProvider trusted(options);
    EXPECT_TRUE(trusted.Authenticate());
}

}  // namespace
