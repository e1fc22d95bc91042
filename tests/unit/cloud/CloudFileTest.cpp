// The profile as a file, where the platform exchanges files with the player (the browser; here a
// stand-in for its downloads and file picker): the panel offers Export and Import in the sign-in
// form's place, Export hands over the stored profile byte for byte, an Import that does not read
// as a profile is refused with its reason and changes nothing, and one that reads is asked about
// and then replaces the profile with the replaced one kept beside it.
#include <filesystem>

#include "engine/platform/FileTransfer.h"
#include "game/profile/ProfileLimits.h"
#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;
using engine::FileChoice;
using profiletest::ReadBytes;
using profiletest::WriteBytes;

class CloudFileTest : public CloudSceneTest {
  protected:
    void SetUp() override {
        CloudSceneTest::SetUp();
        engine::FileTransfer::SetStandIn(engine::FileTransfer::StandIn{
            [this](const std::string& name, std::span<const std::uint8_t> bytes) {
                downloads.push_back({name, {bytes.begin(), bytes.end()}});
                return true;
            },
            [this](std::uint64_t maxBytes) {
                askedMaxBytes = maxBytes;
                choice = std::make_shared<FileChoice>();
                return choice;
            }});
    }
    void TearDown() override {
        engine::FileTransfer::SetStandIn(std::nullopt);
        CloudSceneTest::TearDown();
    }
    // Presses Import and answers the picker as the platform would.
    void Import(FileChoice::State state, std::vector<std::uint8_t> bytes, std::uint64_t size = 0) {
        choice.reset();
        Panel()->OnImportProfile();
        ASSERT_TRUE(choice) << "no file picker was opened";
        Frames(2);  // the picker is open: nothing happens meanwhile
        EXPECT_FALSE(Shown(Panel()->ConfirmPopUp));
        const std::uint64_t n = size ? size : bytes.size();
        choice->Finish(state, std::move(bytes), "playerInfo.dat", n,
                       state == FileChoice::State::Failed ? "NotReadableError" : "");
        Frames(1);
    }
    std::vector<std::uint8_t> Stored() const { return ReadBytes(data / "playerInfo.dat"); }

    struct Download {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Download> downloads;
    std::shared_ptr<FileChoice> choice;
    std::uint64_t askedMaxBytes = 0;
    TempDir data;
};

TEST_F(CloudFileTest, OnlyWhereFilesAreExchangedThePanelOffersThemInTheSignInFormsPlace) {
    Open(data.path());
    EXPECT_TRUE(Shown(Panel()->FileGroup));
    EXPECT_FALSE(Shown(Panel()->SignInForm));
    EXPECT_FALSE(Shown(Panel()->SignInButton));
    // The desktop: no exchange of files, the sign-in form as ever.
    engine::FileTransfer::SetStandIn(std::nullopt);
    EXPECT_FALSE(engine::FileTransfer::Available());
    Open(data.path());
    EXPECT_FALSE(Shown(Panel()->FileGroup));
    EXPECT_TRUE(Shown(Panel()->SignInForm));
    EXPECT_TRUE(Shown(Panel()->SignInButton));
    Panel()->OnImportProfile();
    Panel()->OnExportProfile();
    Frames(2);
    EXPECT_FALSE(Progress()->IsShown());
}

TEST_F(CloudFileTest, ExportOffersTheStoredProfileByteForByte) {
    WriteBytes(data / "playerInfo.dat", Bytes(Profile(6, 4200, 31)));
    Open(data.path());
    Store()->PlayerData().CurrentGold = 4321;  // changed since the last save: the export saves first
    Panel()->OnExportProfile();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].name, "playerInfo.dat");
    EXPECT_EQ(downloads[0].bytes, Stored());
    EXPECT_EQ(okey::DataConverter::ByteArrayToObject<PlayerSaveData>(downloads[0].bytes).CurrentGold, 4321);
    EXPECT_EQ(Message(), Text("Export_Profile_Done"));
    EXPECT_TRUE(Shown(Progress()->SuccessIcon));
}

TEST_F(CloudFileTest, AnImportThatIsNoProfileIsRefusedWithItsReasonAndChangesNothing) {
    auto truncated = Bytes(Profile(9, 7777, 20));
    truncated.resize(truncated.size() / 2);
    const std::string html = "<html><body>Not found</body></html>";
    struct Case {
        const char* what;
        FileChoice::State state;
        std::vector<std::uint8_t> bytes;
        std::uint64_t size;
        std::string message;
    };
    const std::string refused = Text("Import_Profile_Refused");
    const std::vector<Case> cases{
        {"truncated", FileChoice::State::Chosen, truncated, 0, refused},
        {"an HTML page", FileChoice::State::Chosen, {html.begin(), html.end()}, 0, refused},
        {"empty", FileChoice::State::Chosen, {}, 0, refused},
        {"larger than a profile may be",
         FileChoice::State::TooLarge,
         {},
         5u << 20,
         "This file is too large to be a profile (at most 1024 KB). Nothing was changed."},
        {"unreadable for the browser", FileChoice::State::Failed, {}, 0, Text("Import_Profile_Failed")},
    };
    const auto local = Bytes(Profile(3, 5000, 3));
    WriteBytes(data / "playerInfo.dat", local);
    Open(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Import(c.state, c.bytes, c.size);
        EXPECT_EQ(askedMaxBytes, okey::ProfileLimits::MaxBytes);
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(Shown(Progress()->FailedIcon));
        EXPECT_FALSE(Shown(Panel()->ConfirmPopUp)) << "nothing to ask about";
        EXPECT_EQ(Stored(), local);
        EXPECT_EQ(Store()->PlayerData().CurrentGold, 5000);
        EXPECT_TRUE(profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-").empty());
        EXPECT_EQ(menuReloads, 0);
        Progress()->DisableScreen();
    }
    // Closing the picker without a file says nothing.
    Import(FileChoice::State::Cancelled, {});
    EXPECT_FALSE(Progress()->IsShown());
}

TEST_F(CloudFileTest, AnImportThatReadsIsAskedAboutAndReplacesTheProfileKeepingTheReplacedOne) {
    const auto local = Bytes(Profile(3, 5000, 3, "local-player"));
    // Another player's profile, behind this one: a file the player chose replaces it all the same.
    const auto file = Bytes(Profile(2, 900, 57, "desktop-player"));
    WriteBytes(data / "playerInfo.dat", local);
    Open(data.path());

    Import(FileChoice::State::Chosen, file);
    ASSERT_TRUE(Shown(Panel()->ConfirmPopUp));
    EXPECT_EQ(Panel()->ConfirmText->text(),
              "Replace the profile on this device (level 3, 3 games) with the one in the file (level 2, 57 "
              "games)? The profile on this device is kept as a copy.");
    Panel()->OnConfirm(false);
    EXPECT_EQ(Stored(), local);
    EXPECT_EQ(menuReloads, 0);
    EXPECT_TRUE(profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-").empty());

    Import(FileChoice::State::Chosen, file);
    ASSERT_TRUE(Shown(Panel()->ConfirmPopUp));
    Panel()->OnConfirm(true);
    EXPECT_EQ(Message(), Text("Import_Profile_Done"));
    EXPECT_TRUE(Shown(Progress()->SuccessIcon));
    EXPECT_EQ(menuReloads, 1);
    EXPECT_EQ(Store()->PlayerData().GamePlayed, 57);
    EXPECT_EQ(Store()->PlayerData().userId, "desktop-player");
    // Stored as it came (it keeps its own player id), and exported again the same.
    EXPECT_EQ(Stored(), file);
    const auto copies = profiletest::FilesStartingWith(data.path(), "playerInfo.dat.replaced-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(data / copies[0]), local);
    Panel()->OnExportProfile();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].bytes, file);
}

}  // namespace
