// Profiles pass both ways between this game and .NET's BinaryFormatter (Mono): what we write is
// read back by the C# reference program with every field intact, and what BinaryFormatter writes
// is read by us to the values it reports. The reference program is compiled here, at test time;
// without mcs and mono the tests are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "unit/profile/OracleText.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using okey::DataConverter;
using okey::PlayerSaveData;

// Runs a shell command; returns its exit status and stdout.
int Shell(const std::string& cmd, std::string* out = nullptr) {
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    const int status = ::pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BinaryFormatterInterop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (Shell("command -v mcs > /dev/null 2>&1") != 0 || Shell("command -v mono > /dev/null 2>&1") != 0) {
            skipReason_ =
                "mcs and mono are not installed (Debian packages mono-mcs, mono-runtime); interop not tested";
            return;
        }
        work_ = std::make_unique<TempDir>();
        // The assembly must be called Assembly-CSharp, as the stored form's library record says.
        const std::string source = std::string(OKEY_TEST_DATA) + "/nrbf/oracle/Oracle.cs";
        std::string log;
        if (Shell("mcs -out:'" + Exe() + "' '" + source + "' 2>&1", &log) != 0)
            skipReason_ = "the reference program does not compile: " + log;
    }
    static void TearDownTestSuite() { work_.reset(); }
    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    }

    static std::string Exe() { return *work_ / "Assembly-CSharp.exe"; }
    static std::string File(const std::string& name) { return *work_ / name; }

    // What BinaryFormatter reads from the file, as lines.
    static std::vector<std::string> OracleRead(const std::string& path) {
        std::string out;
        EXPECT_EQ(Shell("mono '" + Exe() + "' read '" + path + "' 2>&1", &out), 0) << out;
        return ParseOracleText(out);
    }

    inline static std::unique_ptr<TempDir> work_;
    inline static std::string skipReason_;
};

std::vector<PlayerSaveData> OurProfiles() {
    std::vector<PlayerSaveData> out;

    PlayerSaveData fresh;
    fresh.CompleteDeckConditions();
    out.push_back(fresh);

    PlayerSaveData turkish;
    turkish.userId = std::string(300, 'u');
    turkish.PlayerName = "Çağrı Şükrü İı ğĞüÜşŞıİöÖçÇ";
    turkish.MascotID = "bear";
    turkish.GiftSenderName =
        "Özge \"Ğül\" \\ şen € 😀\t\n" + std::string(20000, 'L') + " ıİ";  // 3-byte length
    turkish.DeckConditions = std::vector<bool>{true, false, true, true, false};
    turkish.CurrentDeckIndex = 3;
    turkish.Level = 42;
    turkish.CurrentGold = 123456789012;
    turkish.GiftTime = {638448219301234567, okey::DateTime::DateTimeKind::Utc};
    turkish.SetMascotPos({1.5f, -2.25f, 1e-7f});
    out.push_back(turkish);

    PlayerSaveData local;
    local.userId = "local-user";
    local.PlayerName.reset();
    local.GiftSenderName = "";
    local.DeckConditions = std::vector<bool>{};
    local.CurrentGameType = okey::GameType::Folding;
    local.CurrentGold = -500;
    local.TotalGoldEarned = INT64_MIN;
    local.WatchAdReward = INT64_MAX;
    local.HasGift = true;
    local.GiftTime = {638347698000000000, okey::DateTime::DateTimeKind::Local};
    local._serializedMascotPos.reset();
    out.push_back(local);

    PlayerSaveData flipped;
    for (const okey::ProfileField& f : okey::ProfileFields())
        if (auto* b = std::get_if<bool PlayerSaveData::*>(&f.field)) flipped.*(*b) = !(flipped.*(*b));
    flipped.UltimateVersion = 1;
    flipped.CurrentGameType = static_cast<okey::GameType>(7);
    flipped.Level = INT32_MIN;
    flipped.GiftTime = {okey::DateTime::MaxTicks, okey::DateTime::DateTimeKind::Unspecified};
    flipped._serializedMascotPos = PlayerSaveData::BFSerializeVec3QuickSolution(-0.0f, 1e-45f, 3.4028235e38f);
    out.push_back(flipped);
    return out;
}

TEST_F(BinaryFormatterInterop, OurProfilesReadBackThroughBinaryFormatter) {
    int i = 0;
    for (const PlayerSaveData& p : OurProfiles()) {
        SCOPED_TRACE("profile " + std::to_string(i));
        const std::string path = File("ours" + std::to_string(i++) + ".dat");
        WriteBytes(path, DataConverter::ObjectToByteArray(p));
        EXPECT_EQ(OracleRead(path), OracleLines(p));
    }
}

TEST_F(BinaryFormatterInterop, BinaryFormatterProfilesReadByUs) {
    for (const std::string variant : {"default", "rich", "local", "shared"}) {
        SCOPED_TRACE(variant);
        const std::string theirs = File("theirs-" + variant + ".bin");
        ASSERT_EQ(Shell("mono '" + Exe() + "' write '" + theirs + "' " + variant + " 2>&1"), 0);
        const auto bytes = ReadBytes(theirs);
        const PlayerSaveData p = DataConverter::ByteArrayToObject<PlayerSaveData>(bytes);
        const auto expected = OracleRead(theirs);
        EXPECT_EQ(OracleLines(p), expected);

        // Our rewrite: the same bytes, except where BinaryFormatter shared one string between
        // members (we write each string on its own); either way it reads back the same.
        const auto ours = DataConverter::ObjectToByteArray(p);
        if (variant != "shared") {
            EXPECT_EQ(ours, bytes);
        }
        const std::string rewritten = File("rewritten-" + variant + ".bin");
        WriteBytes(rewritten, ours);
        EXPECT_EQ(OracleRead(rewritten), expected);
    }
}

}  // namespace
