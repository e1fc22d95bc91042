// The mascot: chosen from the catalogue by the profile's MascotID, placed where the profile keeps
// it, dragged by the user in or out of turn, and its new place written back to the profile.
#include <optional>

#include "HumanFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/players/Mascot.h"

namespace okey::humantest {
namespace {

class MascotTable : public HumanTable {
  protected:
    std::optional<std::string> chosen;
    engine::Vec3 storedAt{-2.0f, 0.5f, 0.0f};  // over the empty table
    void BeforeFirstFrame() override {
        PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
        profile.MascotID = chosen;
        profile.SetMascotPos(storedAt);
    }
    void Rebuild() {
        TearDown();
        SetUp();
    }
    PlayerSaveData& Profile() { return ProfileOwner::Inst()->PlayerData(); }
};

TEST_F(MascotTable, UnknownIdIsStoredAsEmptyAndHidesTheMascot) {
    struct Case {
        std::optional<std::string> id;
        std::string stored;
        bool shown;
    };
    for (const Case& c : {Case{"unicorn", "empty", false}, Case{std::nullopt, "empty", false},
                          Case{"empty", "empty", false}, Case{"cat", "cat", true}}) {
        SCOPED_TRACE(c.id.value_or("(none)"));
        chosen = c.id;
        Rebuild();
        ASSERT_NE(controls.mascot, nullptr);
        EXPECT_EQ(Profile().MascotID, c.stored);
        EXPECT_EQ(controls.mascot->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(controls.mascot->transform()->position(), storedAt);
            EXPECT_NE(controls.mascot->_spriteRenderer->sprite(), nullptr);
        }
    }
}

// Dragged out of turn, the mascot follows the pointer exactly, grows while held and is stored
// where it was let go.
TEST_F(MascotTable, DraggedMascotIsStoredWhereItWasLetGo) {
    chosen = "lion";
    Rebuild();
    Mascot* mascot = controls.mascot;
    ASSERT_TRUE(mascot->gameObject()->activeSelf());
    ASSERT_EQ(user->TurnState(), TS::Waiting);
    const Vec2 to{-5.9f, -2.6f};
    PressAndMove(storedAt.xy(), to);
    EXPECT_EQ(user->Dragged(), mascot);
    EXPECT_NEAR(mascot->transform()->localScale(), mascot->_highlightFactor, 1e-5);
    EXPECT_NEAR(mascot->transform()->position().x, to.x, 1e-4);
    EXPECT_NEAR(mascot->transform()->position().y, to.y, 1e-4);
    Release(to);
    EXPECT_NEAR(mascot->transform()->localScale(), 1.0f, 1e-5);
    const engine::Vec3 kept = Profile().MascotPos();
    EXPECT_NEAR(kept.x, to.x, 1e-4);
    EXPECT_NEAR(kept.y, to.y, 1e-4);
    EXPECT_EQ(kept.z, 0.0f);
    EXPECT_TRUE(gm->turnEnds.empty());
}

// A stored place off the table (a damaged or foreign profile) is pulled back onto it, so the
// figure can always be grabbed again.
TEST_F(MascotTable, StoredPlaceOffTheTableIsPulledBack) {
    chosen = "cat";
    storedAt = {400.0f, -90.0f, 0.0f};
    Rebuild();
    const engine::Vec3 p = controls.mascot->transform()->position();
    EXPECT_LT(p.x, layout::kCameraFitWidth * 0.5f);
    EXPECT_GT(p.y, -layout::kCameraHalfHeight);
}

}  // namespace
}  // namespace okey::humantest
