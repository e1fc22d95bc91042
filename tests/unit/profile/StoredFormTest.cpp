// The stored form of the profile: the reference fixtures written by .NET's BinaryFormatter read to
// their recorded values and are rewritten byte for byte; tolerant reading of other layouts; clean
// refusal of damaged or foreign streams with bounded memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>

#include "game/profile/DataConverter.h"
#include "game/profile/NrbfReader.h"
#include "game/profile/ProfileError.h"
#include "unit/profile/OracleText.h"
#include "unit/profile/StreamBuilder.h"
#include "unit/profile/TestSupport.h"

// The largest single allocation made while g_trackAllocations is set.
namespace {
std::atomic<bool> g_trackAllocations{false};
std::atomic<std::size_t> g_largestAllocation{0};
}  // namespace

// Not inlined, so the compiler does not pair a caller's new with this free() and warn.
__attribute__((noinline)) void* operator new(std::size_t n) {
    if (g_trackAllocations.load(std::memory_order_relaxed)) {
        std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
        while (n > seen && !g_largestAllocation.compare_exchange_weak(seen, n)) {
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace profiletest;
using okey::DataConverter;
using okey::PlayerSaveData;
using okey::ProfileError;

PlayerSaveData Read(const std::vector<std::uint8_t>& bytes) {
    return DataConverter::ByteArrayToObject<PlayerSaveData>(bytes);
}

const char* const kFixtures[] = {"default", "rich", "local"};

TEST(StoredForm, FixturesReadToTheirRecordedValues) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const PlayerSaveData p = Read(ReadBytes(FixturePath(std::string(name) + ".bin")));
        EXPECT_EQ(OracleLines(p), ParseOracleText(ReadText(FixturePath(std::string(name) + ".txt"))));
    }
}

TEST(StoredForm, RewritingAFixtureGivesTheSameBytes) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const auto bytes = ReadBytes(FixturePath(std::string(name) + ".bin"));
        EXPECT_EQ(DataConverter::ObjectToByteArray(Read(bytes)), bytes);
    }
}

TEST(StoredForm, NewProfileIsWrittenAsTheDefaultFixture) {
    EXPECT_EQ(DataConverter::ObjectToByteArray(PlayerSaveData{}), ReadBytes(FixturePath("default.bin")));
}

TEST(StoredForm, EdgeValuesSurviveARoundTrip) {
    PlayerSaveData p;
    p.PlayerName = std::string(20000, 'x') + "ğüşİıöç";  // a three-byte length prefix
    p.userId = "";
    p.MascotID = std::nullopt;
    p.DeckConditions = std::vector<bool>{};
    p.CurrentGameType = static_cast<okey::GameType>(-7);
    p.CurrentGold = INT64_MIN;
    p.WatchAdReward = INT64_MAX;
    p.Level = INT32_MIN;
    p.GiftTime = {okey::DateTime::MaxTicks, okey::DateTime::DateTimeKind::Local};
    p._serializedMascotPos = PlayerSaveData::BFSerializeVec3QuickSolution(-0.0f, 1e-45f, 3.4028235e38f);
    EXPECT_EQ(Read(DataConverter::ObjectToByteArray(p)), p);
    p._serializedMascotPos.reset();
    EXPECT_EQ(Read(DataConverter::ObjectToByteArray(p)), p);
}

// Members in another order, under another library name, some unknown to the profile and many
// missing: matched by name, unknown ones skipped, missing ones at the profile's defaults.
TEST(StoredForm, ReadsOtherLayoutsByMemberName) {
    StreamBuilder s;
    s.Header().Library(2, "OtherName, Version=9.9.9.9");
    s.Class(1, "PlayerSaveData",
            {StreamBuilder::Prim("Level", kInt32), StreamBuilder::Str("Nickname"),
             StreamBuilder::Cls("Extra", "Some.Other+Type"), StreamBuilder::Str("PlayerName"),
             StreamBuilder::Prim("CurrentGameType", kInt32), StreamBuilder::Prim("Sounds", kBool)});
    s.I32(12);                 // Level
    s.String(3, "ignored");    // Nickname
    s.Library(7, "ThirdLib");  // a library named right before the object that uses it
    s.Class(-4, "Some.Other+Type", {StreamBuilder::Prim("a", kInt64)}, 7).I64(5);  // Extra, inline
    s.Ref(9);  // PlayerName, a string defined later
    s.I32(1);  // CurrentGameType as a plain Int32
    s.U8(0);   // Sounds off
    s.String(9, "Ayşe");
    s.End();

    PlayerSaveData expected;
    expected.Level = 12;
    expected.PlayerName = "Ayşe";
    expected.CurrentGameType = okey::GameType::Folding;
    expected.Sounds = false;
    EXPECT_EQ(Read(s.b), expected);  // everything else, the mascot position included, at its default
}

// Shared strings by reference, the array and the position after the root, the position class
// reused through ClassWithId, the enum as its class: the forms BinaryFormatter itself writes.
TEST(StoredForm, ResolvesReferencesAndReusedClassMetadata) {
    StreamBuilder s;
    s.Header(1).Library();
    s.Class(
        1, "PlayerSaveData",
        {StreamBuilder::Str("userId"), StreamBuilder::Str("MascotID"),
         StreamBuilder::PrimArray("DeckConditions", kBool), StreamBuilder::Cls("CurrentGameType", "GameType"),
         StreamBuilder::Cls("_serializedMascotPos", "PlayerSaveData+BFSerializeVec3QuickSolution"),
         StreamBuilder::Cls("Other", "PlayerSaveData+BFSerializeVec3QuickSolution")});
    s.String(3, "same");
    s.Ref(3);
    s.Ref(5);
    s.Class(-4, "GameType", {StreamBuilder::Prim("value__", kInt32)}).I32(1);
    s.Ref(6);
    s.Ref(8);
    s.U8(15).I32(5).I32(3).U8(kBool).U8(1).U8(0).U8(1);  // bool[3]
    s.Class(6, "PlayerSaveData+BFSerializeVec3QuickSolution",
            {StreamBuilder::Prim("z", kSingle), StreamBuilder::Prim("x", kSingle)});
    s.I32(0x40000000).I32(0x3F800000);    // z = 2, x = 1, y missing
    s.U8(1).I32(8).I32(6).I32(0).I32(0);  // ClassWithId reusing the position class
    s.End();

    const PlayerSaveData p = Read(s.b);
    EXPECT_EQ(p.userId, "same");
    EXPECT_EQ(p.MascotID, "same");
    EXPECT_EQ(p.DeckConditions, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.CurrentGameType, okey::GameType::Folding);
    ASSERT_TRUE(p._serializedMascotPos);
    EXPECT_EQ(*p._serializedMascotPos, PlayerSaveData::BFSerializeVec3QuickSolution(1.0f, 0.0f, 2.0f));
}

// A root class with the given members and values, for the refusal table.
std::vector<std::uint8_t> Root(const std::vector<StreamBuilder::Member>& members,
                               const std::function<void(StreamBuilder&)>& values,
                               const std::string& name = "PlayerSaveData") {
    StreamBuilder s;
    s.Header().Library();
    s.Class(1, name, members);
    values(s);
    s.End();
    return s.b;
}

TEST(StoredForm, RefusesForeignAndInconsistentStreams) {
    using B = StreamBuilder;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"root of another class", Root(
                                      {B::Prim("Level", kInt32)}, [](B& s) { s.I32(1); }, "Settings")},
        {"root is a string", StreamBuilder{}.Header(3).String(3, "PlayerSaveData").End().b},
        {"Level stored as a long", Root({B::Prim("Level", kInt64)}, [](B& s) { s.I64(1); })},
        {"name stored as an int", Root({B::Prim("PlayerName", kInt32)}, [](B& s) { s.I32(1); })},
        {"name refers to a class", Root({B::Str("PlayerName")}, [](B& s) { s.Ref(1); })},
        {"deck flags of ints", Root({B::PrimArray("DeckConditions", kInt32)},
                                    [](B& s) { s.Ref(4).U8(15).I32(4).I32(1).U8(kInt32).I32(1); })},
        {"game type of another class",
         Root({B::Cls("CurrentGameType", "Color")},
              [](B& s) { s.Class(-3, "Color", {B::Prim("value__", kInt32)}).I32(0); })},
        {"position of another class",
         Root({B::Cls("_serializedMascotPos", "Vec")},
              [](B& s) { s.Ref(4).Class(4, "Vec", {B::Prim("x", kSingle)}).I32(0); })},
        {"gift time past the largest date",
         Root({B::Prim("GiftTime", kDateTime)}, [](B& s) { s.I64(0x3FFFFFFFFFFFFFFF); })},
        {"a member twice",
         Root({B::Prim("Level", kInt32), B::Prim("Level", kInt32)}, [](B& s) { s.I32(1).I32(2); })},
        {"dangling reference", Root({B::Str("userId")}, [](B& s) { s.Ref(99); })},
        {"object id used twice",
         Root({B::Str("userId"), B::Str("MascotID")}, [](B& s) { s.String(3, "a").String(3, "b"); })},
        {"null run among members",
         Root({B::Str("userId"), B::Str("MascotID")}, [](B& s) { s.U8(13).U8(2); })},
        {"unknown class metadata",
         Root({B::Cls("_serializedMascotPos", "V")}, [](B& s) { s.U8(1).I32(4).I32(77); })},
        {"class from an unnamed library", StreamBuilder{}.Header().Class(1, "PlayerSaveData", {}, 5).End().b},
        {"format version 2.0", StreamBuilder{}.U8(0).I32(1).I32(-1).I32(2).I32(0).b},
        {"missing root", StreamBuilder{}.Header(42).Library().String(3, "x").End().b},
        {"no message end", StreamBuilder{}.Header().Library().Class(1, "PlayerSaveData", {}).b},
        {"unknown record type", StreamBuilder{}.Header().U8(21).End().b},
        {"primitive type 18 as a value", Root({B::Prim("Level", 18)}, [](B& s) { s.Lps("1"); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Read(c.bytes), ProfileError);
    }
}

TEST(StoredForm, EveryTruncationOfAFixtureFailsCleanly) {
    for (const char* name : kFixtures) {
        const auto bytes = ReadBytes(FixturePath(std::string(name) + ".bin"));
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<std::uint8_t> cut(bytes.begin(),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(Read(cut), ProfileError) << name << " cut at " << n;
        }
    }
}

// Random damage either reads (and the result then writes and reads back stably) or fails with
// ProfileError; nothing else may happen.
TEST(StoredForm, RandomDamageNeverBreaksTheReader) {
    std::mt19937 rng(20240229);
    int readable = 0;
    int refused = 0;
    for (const char* name : kFixtures) {
        const auto original = ReadBytes(FixturePath(std::string(name) + ".bin"));
        for (int round = 0; round < 3000; ++round) {
            auto bytes = original;
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < flips; ++k) {
                const std::size_t at = rng() % bytes.size();
                bytes[at] = static_cast<std::uint8_t>(round % 2 ? rng() : bytes[at] ^ (1u << (rng() % 8)));
            }
            try {
                const auto rewritten = DataConverter::ObjectToByteArray(Read(bytes));
                EXPECT_EQ(DataConverter::ObjectToByteArray(Read(rewritten)), rewritten);
                ++readable;
            } catch (const ProfileError&) {
                ++refused;
            }
        }
    }
    // Both outcomes occur, so the damage reaches values as well as structure.
    EXPECT_GT(readable, 0);
    EXPECT_GT(refused, 0);
}

// Lengths and counts near 2^31 are refused before anything is allocated for them.
TEST(StoredForm, AbsurdLengthsAreRefusedWithoutLargeAllocations) {
    using B = StreamBuilder;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    B deep;
    deep.Header(3);
    for (int i = 0; i < 5000; ++i) deep.U8(16).I32(3 + i).I32(1);  // object[1] holding object[1] ...
    deep.Null();
    std::vector<Case> cases = {
        {"string length 2^31-1", B{}.Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).b},
        {"string length prefix too long",
         B{}.Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).b},
        {"member count 2^31-1", B{}.Header().Library().U8(5).I32(1).Lps("PlayerSaveData").I32(0x7FFFFFFF).b},
        {"500000 members of empty names",
         [] {
             B s;
             s.Header().Library().U8(5).I32(1).Lps("PlayerSaveData").I32(500000);
             s.b.resize(s.b.size() + 600000, 0);
             return s.b;
         }()},
        {"bool array of 2^31-1", B{}.Header(3).U8(15).I32(3).I32(0x7FFFFFFF).U8(kBool).b},
        {"long array of 2^28", B{}.Header(3).U8(15).I32(3).I32(1 << 28).U8(kInt64).b},
        {"object array of 2^31-1 nulls",
         B{}.Header(3).U8(16).I32(3).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().b},
        {"null run past the array", B{}.Header(3).U8(16).I32(3).I32(2).U8(14).I32(3).End().b},
        {"rank-32 array",
         [] {
             B s;
             s.Header(3).U8(7).I32(3).U8(2).I32(32);
             for (int i = 0; i < 32; ++i) s.I32(0x7FFFFFFF);
             return s.b;
         }()},
        {"5000 nested arrays", deep.b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_largestAllocation = 0;
        g_trackAllocations = true;
        bool threw = false;
        try {
            okey::NrbfReader::Read(c.bytes);
        } catch (const ProfileError&) {
            threw = true;
        }
        g_trackAllocations = false;
        EXPECT_TRUE(threw);
        EXPECT_LT(g_largestAllocation.load(), std::size_t{1} << 20);
    }
}

TEST(StoredForm, InputLargerThanAProfileMayTakeIsRefused) {
    std::vector<std::uint8_t> big = ReadBytes(FixturePath("default.bin"));
    big.resize((1 << 20) + 1, 0);  // a valid profile followed by padding, past the size bound
    EXPECT_THROW(Read(big), ProfileError);
    big.resize(1 << 20);
    EXPECT_NO_THROW(Read(big));  // bytes after the end record are ignored
}

}  // namespace
