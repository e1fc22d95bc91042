// How to play at the table: opening it from the top bar, turning its pages, pressing the table's
// shortcuts meanwhile and closing it with Esc leave the round exactly as it was (racks, piles,
// stock, turn state, the shared random stream); the table's keys work again once it is closed.
#include "HumanFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/TableGuide.h"

namespace okey::humantest {
namespace {

class TableGuide : public HumanTable {
  protected:
    static void KeyFrame(engine::Key key, char32_t ch = 0) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, ch);
        engine::Engine::Get().Tick();
    }
    // What the round is made of, as plain values.
    struct Snapshot {
        std::vector<std::vector<const Tile*>> racks, piles;
        int stock = 0;
        int turnState = 0;
        uint64_t draws = 0;
        size_t turnEnds = 0;
        std::vector<Vec2> positions;  // every rack tile's place
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        Snapshot s;
        for (int i = 0; i < 4; ++i) {
            std::vector<const Tile*> rack;
            for (const auto& row : SeatAt(i).Board()->Tiles())
                for (Tile* t : row) {
                    rack.push_back(t);
                    if (t) s.positions.push_back(At(t));
                }
            s.racks.push_back(rack);
            s.piles.push_back({SeatAt(i).DropPile()->Tiles().begin(), SeatAt(i).DropPile()->Tiles().end()});
        }
        s.stock = model.pile->RemainingTileCount();
        s.turnState = static_cast<int>(user->TurnState());
        s.draws = engine::Random::DrawCount();
        s.turnEnds = gm->turnEnds.size();
        return s;
    }
};

TEST_F(TableGuide, OpeningAndClosingHowToPlayLeavesTheRoundAsItWas) {
    engine::Scene& scene = *engine::Engine::Get().ActiveScene();
    const TableGuideParts guide = AddTableGuide(scene, *scene.Find("UI"), {-166, -34}, {56, 56});
    // An unsorted rack with a discard to take, the user to draw.
    Place(0, 0, {R(5), K(2), B(7), Y(7), R(6), R(7), B(9)});
    DiscardBefore(K(6));
    BeginTurn();
    const Snapshot before = Take();

    EXPECT_EQ(guide.screen->controller, nullptr) << "the guide is built when first asked for";
    Click(guide.button);
    ASSERT_NE(guide.screen->controller, nullptr);
    ASSERT_TRUE(guide.screen->controller->IsOpen());
    // The table's shortcuts and the pointer do not reach the round while the guide is open.
    KeyFrame(engine::Key::Char, U's');
    KeyFrame(engine::Key::Char, U'd');
    KeyFrame(engine::Key::Char, U'z');
    KeyFrame(engine::Key::Right);
    Click(guide.screen->controller->sectionButtons[5]);
    Click(guide.screen->controller->next);
    EXPECT_EQ(guide.screen->controller->page(), 6);
    Drag(PreviousPileAt(), Slot(0, 15));  // the dimmed layer takes the press
    Frames(120);
    KeyFrame(engine::Key::Escape);
    EXPECT_FALSE(guide.screen->controller->IsOpen());
    Settle();
    EXPECT_TRUE(Take() == before) << "the round changed under the guide";

    // Closed, the keys are the table's again: S sorts the rack.
    KeyFrame(engine::Key::Char, U's');
    Settle();
    EXPECT_FALSE(Take().racks == before.racks) << "S sorts the rack again";
}

}  // namespace
}  // namespace okey::humantest
