// An edited profile's values are clamped when loaded, far enough from the limits that a whole
// game's award on top of the largest of them stays in range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/economy/GameDynamics.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileStore.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using okey::DataConverter;
using okey::PlayerSaveData;
using okey::ProfileStore;

TEST(ProfileRanges, AnEditedProfileIsClampedWhenLoaded) {
    struct Case {
        const char* what;
        int level, experience;
        std::int64_t gold;
        int wantLevel, wantExperience;
        std::int64_t wantGold;
    };
    const Case cases[] = {
        {"largest values", INT_MAX, INT_MAX, INT64_MAX, 10000, INT_MAX, std::int64_t{1} << 62},
        {"negative values", -5, -1, -100, 1, 0, 0},
        {"level zero", 0, 10, 950, 1, 10, 950},
        {"sane values", 10000, 0, std::int64_t{1} << 62, 10000, 0, std::int64_t{1} << 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        PlayerSaveData edited;
        edited.Level = c.level;
        edited.CurrentExperience = c.experience;
        edited.CurrentGold = c.gold;
        WriteBytes(dir / "playerInfo.dat", DataConverter::ObjectToByteArray(edited));
        ProfileStore store(dir.path(), std::nullopt, "");
        PlayerSaveData p = store.Load();
        EXPECT_EQ(p.Level, c.wantLevel);
        EXPECT_EQ(p.CurrentExperience, c.wantExperience);
        EXPECT_EQ(p.CurrentGold, c.wantGold);
        // A whole game's award on top of the largest values (sanitizers abort on an overflow).
        okey::GameDynamics::AddExperience(p, okey::GameDynamics::GetGameExperience(true, 7, true));
        EXPECT_GE(p.CurrentExperience, 0);
        EXPECT_GE(p.Level, 1);
    }
}

}  // namespace
