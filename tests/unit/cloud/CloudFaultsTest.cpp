// The cloud backup against servers and folders that misbehave: an upload behind a reverse proxy
// that reads the body before the server asks for credentials, a server that ignores If-Match or
// answers a GET with bytes that are not a profile, one that refuses every conditional PUT, one
// that never answers, and backups that do not read as a profile. Nothing better is ever replaced
// without being kept, every operation ends in a few requests, and quitting never waits on a server.
#include <chrono>
#include <filesystem>

#include "game/services/SyncFolderProvider.h"
#include "game/services/WebDavProvider.h"
#include "unit/cloud/CloudTestSupport.h"
#include "unit/cloud/FakeDavServer.h"

namespace {

using namespace cloudtest;
using profiletest::ReadBytes;
using profiletest::WriteBytes;
namespace fs = std::filesystem;

constexpr const char* kUser = "ayse";
constexpr const char* kPassword = "kx7-Qm2p-Zr9w-Ld4v";

std::vector<std::uint8_t> Html() {
    const std::string page = "<html><body><h1>502 Bad Gateway</h1></body></html>\n";
    return {page.begin(), page.end()};
}

std::vector<std::uint8_t> Random(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

std::vector<std::uint8_t> Truncated() {
    auto bytes = Bytes(Profile(9, 7777, 20));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

okey::WebDavProvider::Options Options(const std::string& url) {
    okey::WebDavProvider::Options o;
    o.folderUrl = url;
    o.user = kUser;
    o.password = kPassword;
    o.timeoutSeconds = 20;
    return o;
}

std::vector<std::string> KeptNames(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const auto& n : names)
        if (okey::KeptNumber(n, "user_cloud")) kept.push_back(n);
    return kept;
}

// --- Uploads that can be sent again: directly to rclone and behind nginx's plain proxy_pass. ---

TEST(WebDavUpload, SavesDirectlyAndBehindAReverseProxy) {
    TempDir root;
    WebDavServer server(root.path(), kUser, kPassword);
    ASSERT_TRUE(server.Start()) << "rclone serve webdav did not start";
    NginxProxy proxy(server.Port());
    ASSERT_TRUE(proxy.Start()) << "nginx did not start (is nginx-light installed?)";
    struct Case {
        const char* how;
        std::string url;
    };
    // A folder of its own per case (the server caches what it listed).
    std::string direct = server.Url(), proxied = proxy.Url();
    direct.replace(direct.rfind("okey101/"), 8, "direct/");
    proxied.replace(proxied.rfind("okey101/"), 8, "proxied/");
    for (const Case& c : {Case{"direct", direct}, Case{"proxied", proxied}}) {
        SCOPED_TRACE(c.how);
        const std::string folder = root / c.how;
        okey::WebDavProvider provider(Options(c.url));
        ASSERT_TRUE(provider.Authenticate());
        // A new saved game, then one that replaces it (If-Match), then a kept copy (more games
        // played on the server than in the save).
        auto game = provider.Open("user_cloud");
        ASSERT_TRUE(game);
        const auto first = Bytes(Profile(5, 5000, 30)), second = Bytes(Profile(5, 5100, 31));
        ASSERT_TRUE(provider.Commit(*game, first));
        EXPECT_EQ(ReadBytes(folder + "/user_cloud"), first);
        ASSERT_TRUE(provider.Commit(*game, second));
        EXPECT_EQ(ReadBytes(folder + "/user_cloud"), second);
        game = provider.Open("user_cloud");
        ASSERT_TRUE(game);
        const auto fresh = Bytes(Profile(1, 500, 0));
        ASSERT_TRUE(provider.Commit(*game, fresh));
        EXPECT_EQ(ReadBytes(folder + "/user_cloud"), fresh);
        EXPECT_EQ(ReadBytes(folder + "/user_cloud.kept-1"), second);
    }
}

// A server that asks for credentials only when a PUT's body has come: the body is sent again.
TEST(WebDavUpload, ABodyRefusedForWantOfCredentialsIsSentAgain) {
    FakeDavServer::Behaviour asks;
    asks.askCredentialsForPut = true;
    FakeDavServer server(asks);
    ASSERT_TRUE(server.Start());
    okey::WebDavProvider provider(Options(server.Url()));
    ASSERT_TRUE(provider.Authenticate());
    auto game = provider.Open("user_cloud");
    ASSERT_TRUE(game);
    const auto bytes = Bytes(Profile(5, 5000, 30));
    ASSERT_TRUE(provider.Commit(*game, bytes));
    EXPECT_EQ(server.File("user_cloud"), bytes);
}

// --- A save never replaces what it could not read, or what has more games played, unkept. ---

class CloudKeepTest : public CloudSceneTest {
  protected:
    TempDir data, sync;
};

TEST_F(CloudKeepTest, AServerCopyThatDidNotReadIsKeptWithItsTrueBytes) {
    const auto better = Bytes(Profile(9, 7777, 20));
    struct Case {
        const char* what;
        FakeDavServer::Behaviour behaviour;
    };
    FakeDavServer::Behaviour html;
    html.getAnswer = Html();
    html.ignoreIfMatch = true;
    FakeDavServer::Behaviour empty;
    empty.getAnswer = std::vector<std::uint8_t>{};
    for (const Case& c :
         {Case{"an HTML page for the GET, If-Match ignored", html}, Case{"an empty GET", empty}}) {
        SCOPED_TRACE(c.what);
        FakeDavServer server(c.behaviour);
        ASSERT_TRUE(server.Start());
        server.Put("user_cloud", better);
        WriteBytes(data / "playerInfo.dat", Bytes(Profile(3, 5000, 3)));
        Open(data.path());
        SignInWebDav(server.Url(), kUser, kPassword);
        ASSERT_TRUE(Helper()->IsAlreadySignIn());
        Panel()->OnCloudSave();
        PumpUntilIdle();
        EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
        const auto ours = *server.File("user_cloud");
        EXPECT_EQ(okey::GamesPlayedOf(ours), 3);
        auto kept = KeptNames(server.Names());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(*server.File(kept[0]), better) << "the server's own bytes, not the answer to the GET";
        // Saving again: the GET is still not to be read, so what the server holds (this profile)
        // is kept once, however often.
        for (int again = 0; again < 2; ++again) {
            Panel()->OnCloudSave();
            PumpUntilIdle();
            EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
        }
        kept = KeptNames(server.Names());
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_TRUE((*server.File(kept[0]) == better && *server.File(kept[1]) == ours) ||
                    (*server.File(kept[1]) == better && *server.File(kept[0]) == ours));
        server.Stop();
    }
}

TEST_F(CloudKeepTest, AFolderCopyThatDoesNotReadIsKeptAndTheSameBytesAreKeptOnce) {
    for (const auto& bad : {Html(), Random(700), Truncated()}) {
        fs::remove_all(sync.path());
        fs::create_directories(sync.path());
        WriteBytes(sync / "user_cloud", bad);
        WriteBytes(data / "playerInfo.dat", Bytes(Profile(3, 5000, 3)));
        Open(data.path());
        SignInFolder(sync.path());
        Panel()->OnCloudSave();
        PumpUntilIdle();
        EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
        EXPECT_EQ(ReadBytes(sync / "user_cloud.kept-1"), bad);
        // The same bytes back (another machine, a sync conflict) and saved over again: kept once.
        WriteBytes(sync / "user_cloud", bad);
        Panel()->OnCloudSave();
        PumpUntilIdle();
        EXPECT_EQ(profiletest::FilesStartingWith(sync.path(), "user_cloud.kept-").size(), 1u);
    }
}

TEST_F(CloudKeepTest, TheSameBetterBackupIsKeptOnceOnAServer) {
    FakeDavServer server;
    ASSERT_TRUE(server.Start());
    const auto better = Bytes(Profile(9, 7777, 20));
    server.Put("user_cloud", better);
    WriteBytes(data / "playerInfo.dat", Bytes(Profile(3, 5000, 3)));
    Open(data.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    for (int round = 0; round < 2; ++round) {
        Panel()->OnCloudSave();
        PumpUntilIdle();
        EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
        server.Put("user_cloud", better);  // the other machine writes its version again
    }
    const auto kept = KeptNames(server.Names());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(*server.File(kept[0]), better);
}

TEST_F(CloudKeepTest, AKeptCopyWithMoreGamesIsOfferedAndLoadedWithTheLocalOneKept) {
    const auto better = Bytes(Profile(9, 7777, 20)), worse = Bytes(Profile(2, 900, 1)),
               between = Bytes(Profile(6, 3000, 8));
    fs::create_directories(sync.path());
    WriteBytes(sync / "user_cloud.kept-1", worse);
    WriteBytes(sync / "user_cloud.kept-2", better);
    WriteBytes(sync / "user_cloud.kept-3", between);
    WriteBytes(sync / "user_cloud.kept-4", better);  // the same bytes twice, from an earlier version
    const auto made = std::chrono::sys_seconds{std::chrono::seconds{1777000000}};
    for (const char* name : {"user_cloud.kept-2", "user_cloud.kept-3", "user_cloud.kept-4"})
        fs::last_write_time(sync / name, std::chrono::file_clock::from_sys(made));
    const auto local = Bytes(Profile(3, 5000, 3));
    WriteBytes(data / "playerInfo.dat", local);
    Open(data.path());
    SignInFolder(sync.path());
    ASSERT_TRUE(Shown(Panel()->KeptRow));
    EXPECT_EQ(Panel()->KeptText->text(), okey::CloudKeptOfferLine(1777000000, 20));
    EXPECT_NE(Panel()->KeptText->text().find("20"), std::string::npos);

    // Asked first; no keeps everything as it was and offers the next copy with more games (the
    // duplicate of the declined one is not offered again).
    Panel()->OnLoadKept();
    ASSERT_TRUE(Shown(Panel()->ConfirmPopUp));
    Panel()->OnConfirm(false);
    EXPECT_EQ(Store()->PlayerData().GamePlayed, 3);
    EXPECT_TRUE(profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-").empty());
    ASSERT_TRUE(Shown(Panel()->KeptRow));
    EXPECT_EQ(Panel()->KeptText->text(), okey::CloudKeptOfferLine(1777000000, 8));
    Panel()->OnLoadKept();
    Panel()->OnConfirm(false);
    EXPECT_FALSE(Shown(Panel()->KeptRow)) << "the one with fewer games than the profile is not offered";

    // A new survey (a new start) offers the best again, and yes loads it.
    Open(data.path());
    PumpUntilIdle();
    ASSERT_TRUE(Shown(Panel()->KeptRow));
    Panel()->OnLoadKept();
    Panel()->OnConfirm(true);
    PumpUntilIdle();
    EXPECT_EQ(Store()->PlayerData().GamePlayed, 20);
    EXPECT_EQ(Store()->PlayerData().CurrentGold, 7777);
    EXPECT_EQ(okey::GamesPlayedOf(ReadBytes(data / "playerInfo.dat")), 20);
    const auto copies = profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(data / copies[0]), local);
    EXPECT_EQ(menuReloads, 1);

    // With as many games played here, nothing is offered.
    Open(data.path());
    SignInFolder(sync.path());
    EXPECT_FALSE(Shown(Panel()->KeptRow));
}

// --- Bounded in requests and in time. ---

TEST(WebDavBounds, AServerThatRefusesEveryConditionalPutCostsAFewRequests) {
    struct Case {
        const char* what;
        int serverGames, ourGames;
    };
    for (const Case c : {Case{"ours has more games", 2, 5}, Case{"theirs has more games", 20, 5},
                         Case{"no saved game yet", -1, 5}}) {
        SCOPED_TRACE(c.what);
        FakeDavServer::Behaviour refuse;
        refuse.refuseConditionalPut = true;
        FakeDavServer server(refuse);
        ASSERT_TRUE(server.Start());
        for (int n = 1; n <= 3; ++n)
            server.Put("user_cloud.kept-" + std::to_string(n), Bytes(Profile(1, 1, n)));
        if (c.serverGames >= 0) server.Put("user_cloud", Bytes(Profile(4, 400, c.serverGames)));
        okey::WebDavProvider provider(Options(server.Url()));
        ASSERT_TRUE(provider.Authenticate());
        auto game = provider.Open("user_cloud");
        ASSERT_TRUE(game);
        const int before = server.Requests();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(provider.Commit(*game, Bytes(Profile(4, 500, c.ourGames))));
        EXPECT_LE(server.Requests() - before, 12) << "requests for one save";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (c.serverGames >= 0) {
            EXPECT_EQ(okey::GamesPlayedOf(*server.File("user_cloud")), c.serverGames);
        }
    }
}

TEST(WebDavBounds, OneOperationEndsAtItsTimeLimitHoweverManyRequestsItWouldTake) {
    FakeDavServer::Behaviour slow;
    slow.delayMs = 300;
    FakeDavServer server(slow);
    ASSERT_TRUE(server.Start());
    for (int n = 1; n <= 10; ++n) server.Put("user_cloud.kept-" + std::to_string(n), Bytes(Profile(1, 1, n)));
    auto options = Options(server.Url());
    options.operationTimeoutSeconds = 1;
    okey::WebDavProvider provider(options);
    ASSERT_TRUE(provider.Authenticate());
    // A survey reads every kept copy: eleven answers of 0.3 s each without the limit.
    const auto start = std::chrono::steady_clock::now();
    const auto survey = provider.Survey("user_cloud");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    ASSERT_TRUE(survey);
    EXPECT_LT(survey->kept.size(), 10u);
    // The next operation has its own time again.
    EXPECT_TRUE(provider.Open("user_cloud"));
}

class CloudQuitTest : public CloudSceneTest {
  protected:
    TempDir data;
};

TEST_F(CloudQuitTest, ClosingTheGameDuringAnOperationThatNeverEndsTakesUnderTwoSeconds) {
    for (const char* method : {"PUT", "GET"}) {
        SCOPED_TRACE(method);
        FakeDavServer::Behaviour hang;
        hang.hangOn = method;
        FakeDavServer server(hang);
        ASSERT_TRUE(server.Start());
        server.Put("user_cloud", Bytes(Profile(2, 900, 1)));
        WriteBytes(data / "playerInfo.dat", Bytes(Profile(3, 5000, 3)));
        Open(data.path());
        SignInWebDav(server.Url(), kUser, kPassword);
        ASSERT_TRUE(Helper()->IsAlreadySignIn());
        if (std::string(method) == "PUT")
            Panel()->OnCloudSave();
        else
            Panel()->OnCloudLoad();
        // The request is under way and unanswered.
        for (int i = 0; i < 25; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(Helper()->Idle());
        const auto start = std::chrono::steady_clock::now();
        engine::Engine::Get().Shutdown();  // the window closed
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        server.Stop();
    }
}

// --- A backup that does not read as a profile is reported so, and changes nothing. ---

TEST_F(CloudKeepTest, ABackupThatDoesNotReadIsReportedAndChangesNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"random bytes", Random(900)}, Case{"an HTML page", Html()}, Case{"empty", {}},
                          Case{"truncated", Truncated()}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        fs::create_directories(sync.path());
        WriteBytes(sync / "user_cloud", c.bytes);
        const auto local = Bytes(Profile(3, 5000, 3));
        WriteBytes(data / "playerInfo.dat", local);
        Open(data.path());
        SignInFolder(sync.path());
        const int reloads = menuReloads;
        EXPECT_FALSE(LoadAnswering(true)) << "nothing to ask about";
        EXPECT_EQ(Message(), Text("Load_Cloud_Unreadable"));
        EXPECT_TRUE(Shown(Progress()->FailedIcon));
        EXPECT_FALSE(Shown(Progress()->SuccessIcon));
        EXPECT_EQ(menuReloads, reloads);
        EXPECT_FALSE(okey::CloudSettings::Load(data.path()).lastBackupUnix) << "no backup time recorded";
        EXPECT_FALSE(Helper()->LoadedBackupOfUnknownTime());
        EXPECT_EQ(ReadBytes(data / "playerInfo.dat"), local);
        EXPECT_EQ(Store()->PlayerData().CurrentGold, 5000);
    }
}

// --- A load asks before it replaces the profile, and keeps the replaced one. ---

TEST_F(CloudKeepTest, LoadAsksBeforeReplacingAndKeepsTheReplacedProfile) {
    fs::create_directories(sync.path());
    const auto backup = Bytes(Profile(9, 12000, 57)), local = Bytes(Profile(3, 5000, 3));
    WriteBytes(sync / "user_cloud", backup);
    const auto made = std::chrono::sys_seconds{std::chrono::seconds{1777000000}};
    fs::last_write_time(sync / "user_cloud", std::chrono::file_clock::from_sys(made));
    WriteBytes(data / "playerInfo.dat", local);
    Open(data.path());
    SignInFolder(sync.path());
    // This machine never saved, but the folder holds a backup: its time is shown.
    EXPECT_EQ(Panel()->LastBackupText->text(), okey::CloudLastBackupLine(1777000000));

    EXPECT_TRUE(LoadAnswering(false));
    EXPECT_EQ(Store()->PlayerData().Level, 3);
    EXPECT_EQ(ReadBytes(data / "playerInfo.dat"), local);
    EXPECT_EQ(menuReloads, 0);
    EXPECT_TRUE(profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-").empty());

    EXPECT_TRUE(LoadAnswering(true));
    EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
    EXPECT_EQ(Store()->PlayerData().Level, 9);
    EXPECT_EQ(menuReloads, 1);
    const auto copies = profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(data / copies[0]), local);

    // Once the adopted profile is saved back, the backup is not ahead of it: nothing is asked
    // and nothing replaced.
    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_FALSE(LoadAnswering(true));
    EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
    EXPECT_EQ(profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-").size(), 1u);
}

TEST_F(CloudKeepTest, ABackupOnAServerIsNotCalledMissing) {
    TempDir root;
    WebDavServer server(root.path(), kUser, kPassword);
    ASSERT_TRUE(server.Start());
    fs::create_directories(root / "okey101");
    WriteBytes(root / "okey101/user_cloud", Bytes(Profile(9, 12000, 57)));
    Open(data.path());
    SignInWebDav(server.Url(), kUser, kPassword);
    const std::string line = Panel()->LastBackupText->text();
    EXPECT_NE(line, Text("Cloud_No_Backup_Yet"));
    EXPECT_EQ(line.rfind(Text("Cloud_Last_Backup") + ": ", 0), 0u) << line;
}

}  // namespace
