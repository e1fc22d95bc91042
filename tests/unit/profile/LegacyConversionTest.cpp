// Conversion of the earlier app's player file (Base64 of AES-128-ECB ciphertext of a JSON
// document) into a new profile, and the fall-back to a new profile on every failure.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "game/profile/AvatarIndexMapping.h"
#include "game/profile/DecryptionHelper.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileStore.h"
#include "unit/profile/TestSupport.h"
#include "unit/profile/LegacyCipher.h"

namespace {

using namespace profiletest;
using okey::PlayerSaveData;
using okey::ProfileError;
using okey::ProfileStore;

const std::string kKeyHex = "00112233445566778899aabbccddeeff";

std::string Encrypt(const std::string& plain, const std::string& keyHex) {
    return EncryptLegacyDocument(plain, keyHex);
}

// Each piece gets a line end, the last one too: 100 characters at width 64 give 64 and 36, both
// followed by eol. The width must be above 0, or the loop never advances.
std::string Wrap(const std::string& b64, std::size_t width, const char* eol) {
    std::string out;
    for (std::size_t i = 0; i < b64.size(); i += width) out += b64.substr(i, width) + eol;
    return out;
}

// The overrides go in just before the closing brace, so they must begin with a comma. Overriding a
// field repeats its key, and the tests rely on the parser keeping the later value: with
// ",\"avatarIndex\":52" the document holds both 3 and 52, and 52 is converted.
std::string Document(const std::string& overrides = "") {
    return R"({"userId":"g-123","name":"Ayşe Öztürk","chips":123456789012,"avatarIndex":3,"level":9,)"
           R"("experience":120,"maxScore":400,"gamePlayed":77,"gameWin":33,"brokenPot":4,)"
           R"("lastGiftTime":637000000000000000,"hasGift":true,)"
           R"("giftSender":{"playerType":2,"name":"Can","avatarIndex":5,"level":3,"golds":1000},)"
           R"("adColonyTime":5,"adColonyStack":2,"sounds":false,"botAvatarsEnabled":false,)"
           R"("oyunTuruOptionIndex":1,"elSayisiOptionIndex":4,)"
           R"("mascotData":{"index":2,"name":"cat","positionHome":{"x":1.5,"y":2.5},)"
           R"("positionTable":{"x":0,"y":0},"isEnabled":true,"isFirstTimeUsed":false},)"
           R"("reviewData":{"userEventLimit":3,"dayForReminding":1,"userEventCount":9,)"
           R"("lastLaunchMillis":1600000000000,"cancelled":false,"rated":true},)"
           R"("privacyPolicyState":1,"unknownLaterField":[1,2,3])" +
           overrides + "}";
}

// A data folder whose legacy folder holds `fileText` as user_data.
struct LegacySetup {
    // Must stay declared before the store, whose initialiser reads dir.path(); members are
    // initialised in the order of declaration.
    TempDir dir;
    ProfileStore store{dir.path(), "legacy/files", kKeyHex};
    std::string Folder() const { return dir / "legacy/files"; }
    // Without a text the folder is made but stays empty. The store already exists when this body
    // runs, so it has to look for the file at Load, not at construction.
    explicit LegacySetup(const std::optional<std::string>& fileText, const char* fileName = "user_data") {
        fs::create_directories(Folder());
        if (fileText) WriteText(Folder() + "/" + fileName, *fileText);
    }
};

// Only loads and never saves. Each call has its own data folder, so one conversion cannot leave
// anything for the next.
PlayerSaveData Converted(const std::string& fileText) {
    LegacySetup s(fileText);
    return s.store.Load();
}

TEST(LegacyConversion, CarriesTheOldFieldsOver) {
    LogCapture log;
    const PlayerSaveData p = Converted(Encrypt(Document(), kKeyHex));
    EXPECT_TRUE(log.Contains("OLD FILE FOUND! CONVERTING."));
    EXPECT_TRUE(log.Contains("Got the files"));

    PlayerSaveData expected;
    expected.userId = "g-123";
    expected.PlayerName = "Ayşe Öztürk";
    // Too large for 32 bits, so a narrowed chip count would show here.
    expected.CurrentGold = 123456789012;
    // The old document has no total of gold earned; the chips count for both fields.
    expected.TotalGoldEarned = 123456789012;
    // Old avatar 3 becomes 31 through AvatarIndexMapping; the number is not carried over as it is.
    expected.AvatarIndex = 31;
    expected.MascotID = "cat";
    expected.Level = 9;
    expected.CurrentExperience = 120;
    expected.MaxExpThisLevel = 150;
    expected.RecoveredOldSave = true;
    // Comes from oyunTuruOptionIndex 1 in the document.
    expected.CurrentGameType = okey::GameType::Folding;
    expected.PotsBroken = 4;
    expected.GamePlayed = 77;
    expected.GameWin = 33;
    expected.SendNotification = true;
    expected.Sounds = false;
    expected.ShowOpponentAvatars = false;
    expected.PrivacyPolicyDecided = true;
    expected.ShowPersonalizedAds = true;
    expected.HasRated = true;
    // Load returns profiles with the deck conditions completed, so the expected one needs the same
    // step before the two are compared as a whole.
    expected.CompleteDeckConditions();
    // Round count, gift, versions and the rest stay at a new profile's values.
    EXPECT_EQ(p, expected);
}

TEST(LegacyConversion, LineBreaksInTheBase64TextDoNotMatter) {
    const std::string b64 = Encrypt(Document(), kKeyHex);
    // More than 128 characters give at least three lines at width 64 and two at width 76, so the
    // wrapped forms below really have inner line breaks.
    ASSERT_GT(b64.size(), 128u);
    const PlayerSaveData oneLine = Converted(b64);
    // Checks that the reference is a real conversion. Otherwise every form could fail alike, and
    // the equal fallback profiles would pass the comparisons.
    EXPECT_EQ(oneLine.PlayerName, "Ayşe Öztürk");
    EXPECT_EQ(Converted(b64 + "\n"), oneLine);
    EXPECT_EQ(Converted(Wrap(b64, 64, "\n")), oneLine);
    EXPECT_EQ(Converted(Wrap(b64, 76, "\r\n")), oneLine);
    // A UTF-8 byte order mark in front, and a width that is no multiple of 4, so the breaks fall
    // inside the four-character Base64 groups.
    EXPECT_EQ(Converted("\xEF\xBB\xBF" + Wrap(b64, 10, "\n")), oneLine);
}

// The file as the openssl command line makes it: wrapped at 64 characters, or on one line with -A.
TEST(LegacyConversion, ReadsFilesMadeByTheOpensslCommand) {
    if (std::system("openssl version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "the openssl command is not installed";
    TempDir work;
    WriteText(work / "doc.json", Document());
    for (const char* flags : {"-base64", "-base64 -A"}) {
        SCOPED_TRACE(flags);
        const std::string cmd = "openssl enc -aes-128-ecb -K " + kKeyHex + " " + flags + " -in '" +
                                (work / "doc.json") + "' -out '" + (work / "user_data") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = ReadText(work / "user_data");
        // Wrapped output has a line break before its last character. With -A a break is either the
        // last character or absent, and then find returns npos, the largest size_t; neither is
        // below size - 1, so both sides are false.
        EXPECT_EQ(std::string(flags).find("-A") == std::string::npos, text.find('\n') < text.size() - 1);
        const PlayerSaveData p = Converted(text);
        EXPECT_EQ(p.PlayerName, "Ayşe Öztürk");
        EXPECT_EQ(p.Level, 9);
    }
}

TEST(LegacyConversion, PrivacyStateGivesDecisionAndPersonalisedAds) {
    struct Case {
        int state;
        bool decided, personalised;
    };
    // State -1 is a decision against personalised ads, 0 is no decision yet, and 1 and 2 both
    // count as consent.
    for (const Case c :
         {Case{-1, true, false}, Case{0, false, false}, Case{1, true, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.state);
        const PlayerSaveData p =
            Converted(Encrypt(Document(",\"privacyPolicyState\":" + std::to_string(c.state)), kKeyHex));
        // Shows that the flags below come from a conversion and not from the fallback profile.
        EXPECT_TRUE(p.RecoveredOldSave);
        EXPECT_EQ(p.PrivacyPolicyDecided, c.decided);
        EXPECT_EQ(p.ShowPersonalizedAds, c.personalised);
    }
}

TEST(LegacyConversion, AvatarIndexMapping) {
    EXPECT_EQ(okey::AvatarIndexMapping::Map(3), 31);
    EXPECT_EQ(okey::AvatarIndexMapping::Map(52), 38);
    EXPECT_EQ(okey::AvatarIndexMapping::Map(1), 0);
    // 52 old indexes with 52 different targets between 0 and 51 mean that each new avatar is hit
    // exactly once. A duplicate in the table would make the set smaller.
    std::set<int> targets;
    for (int old = 1; old <= 52; ++old) targets.insert(okey::AvatarIndexMapping::Map(old));
    EXPECT_EQ(targets.size(), 52u);
    EXPECT_EQ(*targets.begin(), 0);
    EXPECT_EQ(*targets.rbegin(), 51);
    for (int bad : {0, -1, 53}) EXPECT_THROW(okey::AvatarIndexMapping::Map(bad), ProfileError);

    const PlayerSaveData p = Converted(Encrypt(Document(",\"avatarIndex\":52"), kKeyHex));
    EXPECT_EQ(p.AvatarIndex, 38);
}

// Each failure ends with a new profile, "Exception caught!!!!!" in the log and the file untouched.
TEST(LegacyConversion, EveryFailureFallsBackToANewProfile) {
    struct Case {
        const char* what;
        std::string fileText;
    };
    // Each case breaks a different stage: the Base64, the decryption, the parsing or a single
    // field. The cut text keeps 40 Base64 characters, which is 30 bytes and so no whole number of
    // 16-byte AES blocks. The chips value has 20 digits and is above the largest unsigned 64-bit
    // number, 18446744073709551615.
    const Case cases[] = {
        {"old avatar 0", Encrypt(Document(",\"avatarIndex\":0"), kKeyHex)},
        {"wrong key", Encrypt(Document(), "ffeeddccbbaa99887766554433221100")},
        {"not Base64", "this is not base64 !!!"},
        {"cut ciphertext", Encrypt(Document(), kKeyHex).substr(0, 40)},
        {"empty file", ""},
        {"not JSON", Encrypt("name=Ayşe", kKeyHex)},
        {"JSON array", Encrypt("[1,2]", kKeyHex)},
        {"no mascotData", Encrypt(R"({"name":"x","avatarIndex":1,"reviewData":{"rated":true}})", kKeyHex)},
        {"null reviewData", Encrypt(Document(",\"reviewData\":null"), kKeyHex)},
        {"level as text", Encrypt(Document(",\"level\":\"9\""), kKeyHex)},
        {"chips past 64 bits", Encrypt(Document(",\"chips\":99999999999999999999"), kKeyHex)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacySetup s(c.fileText);
        LogCapture log;
        // Compares with a complete new profile, so a field already taken over before the failure
        // would be noticed.
        EXPECT_EQ(s.store.Load(), [] {
            PlayerSaveData fresh;
            fresh.CompleteDeckConditions();
            return fresh;
        }());
        EXPECT_TRUE(log.Contains("Exception caught!!!!!"));
        EXPECT_EQ(ReadText(s.Folder() + "/user_data"), c.fileText);
        // Load alone stores nothing after a failure; the profile file appears with a Save.
        EXPECT_FALSE(fs::exists(s.store.ProfilePath()));
    }
}

// A missing reviewData is accepted, while a null one or a missing mascotData makes the conversion
// fail. A null mascot name leaves MascotID unset.
TEST(LegacyConversion, AbsentReviewDataCountsAsNotRated) {
    const PlayerSaveData p =
        Converted(Encrypt(R"({"name":"x","avatarIndex":1,"level":1,"mascotData":{"name":null}})", kKeyHex));
    EXPECT_TRUE(p.RecoveredOldSave);
    EXPECT_FALSE(p.HasRated);
    EXPECT_FALSE(p.MascotID);
}

TEST(LegacyConversion, OnlyAFileNamedExactlyUserDataCounts) {
    LegacySetup s(Encrypt(Document(), kKeyHex), "user_data.bak");
    // A folder whose name merely begins with user_data must not count either.
    fs::create_directory(s.Folder() + "/user_data_dir");
    LogCapture log;
    EXPECT_FALSE(ProfileStore::DoesOldFileExist(s.Folder()));
    const PlayerSaveData p = s.store.Load();
    EXPECT_FALSE(p.RecoveredOldSave);
    // The name of a new profile.
    EXPECT_EQ(p.PlayerName, "Player2804");
    EXPECT_TRUE(log.Contains("user_data.bak"));
    // Finding no legacy file is a normal start, not a failed conversion.
    EXPECT_FALSE(log.Contains("Exception caught"));
}

TEST(LegacyConversion, AStoredProfileWinsOverTheLegacyFile) {
    LegacySetup s(Encrypt(Document(), kKeyHex));
    PlayerSaveData mine;
    mine.PlayerName = "already converted";
    s.store.Save(mine);
    EXPECT_EQ(s.store.Load().PlayerName, "already converted");
}

// A folder that is absent or not configured gives an empty result from GetOldFilePath, but
// DoesOldFileExist throws when it is handed a missing folder. The last lookup passes a path that
// already contains the data folder and must come back unchanged, whereas "legacy/files" is looked
// up below the data folder.
TEST(LegacyConversion, FolderLookup) {
    TempDir dir;
    EXPECT_FALSE(ProfileStore(dir.path(), "legacy/files", kKeyHex).GetOldFilePath());  // not there
    EXPECT_FALSE(ProfileStore(dir.path(), std::nullopt, kKeyHex).GetOldFilePath());    // not configured
    fs::create_directories(dir / "elsewhere");
    EXPECT_EQ(ProfileStore(dir.path(), dir / "elsewhere", kKeyHex).GetOldFilePath(), dir / "elsewhere");
    EXPECT_THROW(ProfileStore::DoesOldFileExist(dir / "missing"), ProfileError);
}

TEST(LegacyConversion, KeySettingMustBe32HexDigits) {
    // Empty, too short, the right length with letters that are not hex digits, and two digits too
    // many.
    for (const char* bad :
         {"", "0011", "zz112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff00"})
        EXPECT_THROW(okey::DecryptionHelper::ParseHexKey(bad), ProfileError) << bad;
    LegacySetup s(Encrypt(Document(), kKeyHex));
    LogCapture log;
    // A bad key does not stop the store from being built; it ends in the usual fallback at Load.
    ProfileStore noKey(s.dir.path(), "legacy/files", "");
    EXPECT_FALSE(noKey.Load().RecoveredOldSave);
    EXPECT_TRUE(log.Contains("Exception caught!!!!!"));
}

// A start with the wrong key falls back and saves a new profile at exit; the next start (right
// key) converts after all, and once that is saved the retry marker is gone.
TEST(LegacyConversion, AFailedConversionIsRetriedWhileNoGameWasPlayed) {
    LegacySetup s(Encrypt(Document(), kKeyHex));
    const std::string file = s.Folder() + "/user_data";
    const std::string legacyText = ReadText(file);
    {
        // Shares the data folder with the stores below, which therefore find the saved profile and
        // the marker as a later start would.
        ProfileStore wrongKey(s.dir.path(), "legacy/files", "ffeeddccbbaa99887766554433221100");
        const PlayerSaveData fallback = wrongKey.Load();
        EXPECT_FALSE(fallback.RecoveredOldSave);
        wrongKey.Save(fallback);  // the exit save
    }
    ASSERT_TRUE(fs::exists(s.dir / ProfileStore::LegacyRetryFileName));
    const auto marker = nlohmann::json::parse(ReadText(s.dir / ProfileStore::LegacyRetryFileName));
    // The marker describes the file that failed to convert, by its size in bytes and a "modified"
    // entry.
    EXPECT_EQ(marker.at("size").get<std::uintmax_t>(), legacyText.size());
    EXPECT_TRUE(marker.contains("modified"));

    ProfileStore rightKey(s.dir.path(), "legacy/files", kKeyHex);
    LogCapture log;
    // A stored profile exists by now, yet the conversion runs: the marker is there and the stored
    // profile has no games played.
    const PlayerSaveData converted = rightKey.Load();
    EXPECT_TRUE(converted.RecoveredOldSave);
    EXPECT_EQ(converted.PlayerName, "Ayşe Öztürk");
    EXPECT_TRUE(log.Contains("trying again"));
    EXPECT_TRUE(fs::exists(s.dir / ProfileStore::LegacyRetryFileName));  // until it is on the device
    rightKey.Save(converted);
    EXPECT_FALSE(fs::exists(s.dir / ProfileStore::LegacyRetryFileName));
    EXPECT_EQ(ReadText(file), legacyText);
    // With the marker gone the stored profile is read as usual, and it must equal the converted
    // one in full, so nothing is lost in saving.
    EXPECT_EQ(ProfileStore(s.dir.path(), "legacy/files", kKeyHex).Load(), converted);
}

TEST(LegacyConversion, AProfileThatPlayedAGameIsNeverReplacedByALateConversion) {
    LegacySetup s(Encrypt(Document(), kKeyHex));
    {
        ProfileStore wrongKey(s.dir.path(), "legacy/files", "");
        PlayerSaveData played = wrongKey.Load();
        // One played game is what separates this case from the retry above.
        played.GamePlayed = 1;
        played.PlayerName = "new profile";
        wrongKey.Save(played);
    }
    ASSERT_TRUE(fs::exists(s.dir / ProfileStore::LegacyRetryFileName));
    LogCapture log;
    ProfileStore rightKey(s.dir.path(), "legacy/files", kKeyHex);
    EXPECT_EQ(rightKey.Load().PlayerName, "new profile");
    EXPECT_TRUE(log.Contains("the earlier app's file is left alone"));
    EXPECT_FALSE(fs::exists(s.dir / ProfileStore::LegacyRetryFileName));  // said once, not every start
    // A further start, now without the marker, still keeps the played profile.
    EXPECT_EQ(ProfileStore(s.dir.path(), "legacy/files", kKeyHex).Load().PlayerName, "new profile");
}

// The sample was made outside the test's own encryption helper, so a mistake shared by both
// directions cannot hide. Its text is 16 bytes long, as "ş" takes two in UTF-8, so PKCS#7 adds a
// whole block of padding: 32 bytes, or 44 Base64 characters. Decrypt must remove that entire
// block.
TEST(DecryptionHelper, DecryptsTheReferenceSample) {
    // echo -n '{"name":"Ayşe"}' | openssl enc -aes-128-ecb -K 00112233445566778899aabbccddeeff -base64
    EXPECT_EQ(okey::DecryptionHelper::Decrypt(okey::DecryptionHelper::ParseHexKey(kKeyHex),
                                              "yY1iVBv2jfU6VBRaEqwjHwBlfqFAZVpEeCdHcF1CL60="),
              "{\"name\":\"Ayşe\"}");
}

}  // namespace
