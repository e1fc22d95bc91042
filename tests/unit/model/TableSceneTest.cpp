// The built table as a whole: a seeded deal to the four racks, the user's sorted rack, and the
// painted tile theme.
#include <set>

#include "ModelFixture.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/TileThemeArt.h"

namespace okey::test {
namespace {

// Checks a fully built table, with PaintArt switched on so that tiles have real sprites to
// compare. The first test deals three seeded rounds by hand, accounts for every tile, then sorts
// the user's rack and compares slots, positions and sprites with what the sets and the indicator
// call for. The second reads pixels of the painted theme to show that faces carry their ink and
// that the colour marks differ in shape. Both find images by asking the theme for a sprite name
// and SpriteRegistry for the sprite behind it.
class PaintedTable : public ModelTest {
  protected:
    bool PaintArt() const override { return true; }
};

TEST_F(PaintedTable, SeededDealAndTheUsersSortedRack) {
    for (uint64_t seed : {7u, 2024u, 99991u}) {
        SCOPED_TRACE(seed);
        // The fixture's table is used again for each seed, so racks and recorded sets are cleared
        // first; tiles left from the previous round would spoil the counts below.
        for (int i = 0; i < 4; ++i) model.seats[static_cast<size_t>(i)]->SeatReset();
        SetManager::SetManagerReset();
        // Seeded just before PileReset, which draws its shuffle from engine::Random. The reset
        // shuffles the order the stock already has, so a later seed's deal also depends on the
        // rounds before it.
        engine::Random::Seed(seed);
        pile().PileReset();
        Tile* indicator = pile().DrawTile();
        // Which tiles are okeys follows from the indicator, so it has to be in place before the
        // sort and the IsOkey checks. The flip turns it face up, since a reset leaves every tile
        // face down.
        gm->indicator = indicator;
        indicator->Flip();
        for (int seat = 0; seat < 4; ++seat)
            for (int i = 0; i < 21; ++i) model.seats[static_cast<size_t>(seat)]->AddTile(pile().DrawTile());
        EXPECT_EQ(pile().RemainingTileCount(), 106 - 1 - 84);

        // Every tile is in exactly one place.
        std::multiset<Tile*> seen{indicator};
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(rack(seat).TileCount(), 21);
            for (const auto& row : rack(seat).Tiles())
                for (Tile* t : row)
                    if (t) seen.insert(t);
        }
        // Tiles() keeps drawn tiles in the list, so only the places from Index() on are still in
        // the stock: 85 to 105 here, after 1 + 84 draws.
        for (int i = pile().Index(); i < 106; ++i) seen.insert(pile().Tiles()[static_cast<size_t>(i)]);
        // Both sizes are needed. If one tile lay in two places and another were lost, the multiset
        // would still hold 106 entries, but the set of distinct tiles only 105.
        EXPECT_EQ(seen.size(), 106u);
        EXPECT_EQ(std::set<Tile*>(seen.begin(), seen.end()).size(), 106u);

        userRack().Sort(SetManager::SortType::Serial);
        // Lets the tiles finish moving, because the checks below compare their actual positions
        // and not their targets.
        Settle();
        const auto& sets = userRack().GetSets();
        for (const TileSet* set : sets) {
            // Find the set's stretch and check the slots around it are empty (or the row's end).
            const Tile* first = set->Tiles().front();
            int row = -1, slot = -1;
            for (int r = 0; r < 2; ++r)
                for (int s = 0; s < 20; ++s)
                    if (userRack().TileAt(r, s) == first) {
                        row = r;
                        slot = s;
                    }
            // Stops the test here if the set's first tile is not on the rack; going on would ask
            // for row -1.
            ASSERT_GE(row, 0);
            for (int k = 0; k < set->Size(); ++k)
                EXPECT_EQ(userRack().TileAt(row, slot + k), set->Tiles()[static_cast<size_t>(k)]);
            const int after = slot + set->Size();
            // A set of three starting at slot 17 fills 17 to 19, so after is 20, past the last
            // slot, and there is no neighbour to check.
            if (after < 20) {
                EXPECT_EQ(userRack().TileAt(row, after), nullptr) << "no gap after a set";
            }
            if (slot > 0) {
                EXPECT_EQ(userRack().TileAt(row, slot - 1), nullptr) << "no gap before a set";
            }
        }
        // Tiles stand in their slots, face up unless they are okeys; other racks stay hidden.
        for (int r = 0; r < 2; ++r)
            for (int s = 0; s < 20; ++s)
                if (Tile* t = userRack().TileAt(r, s)) {
                    EXPECT_EQ(t->transform()->position().xy(),
                              userRack().GetSlotWorldPosition2DFromIndex(r, s));
                    EXPECT_EQ(t->IsFlipped(), t->IsOkey());
                    // The order of the choice matters: a face-down tile shows the blank whatever
                    // it is, then a joker shows its own sprite, and the rest show the printed
                    // face. Stored values are used because Number() of a joker reads as the
                    // okey's.
                    EXPECT_EQ(
                        t->Body()->sprite(),
                        SpriteRegistry::Get(t->IsFlipped() ? ConfigManager::TileConfig->Theme.BlankSprite
                                            : t->Type() == Tile::EType::Joker
                                                ? ConfigManager::TileConfig->Theme.JokerSprite
                                                : ConfigManager::TileConfig->Theme.GetSprite(
                                                      t->StoredNumber(), t->StoredColor())));
                }
        for (const auto& row : rack(2).Tiles())
            for (Tile* t : row) {
                if (t) {
                    EXPECT_FALSE(t->gameObject()->activeSelf());
                }
            }
    }
}

// Share of pixels of a region whose colour is near c (straight RGB distance).
float InkShare(const engine::Image& img, engine::Color c, int y0, int y1) {
    // Rows run from y0 up to but not including y1, over the full width; the region needs at least
    // one pixel, or the share is 0 / 0.
    int near = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x) {
            const engine::Rgba8 p = img.at(x, y);
            ++total;
            const float dr = p.r / 255.0f - c.r, dg = p.g / 255.0f - c.g, db = p.b / 255.0f - c.b;
            // The limit is on the squared distance: 0.08 off in each channel gives 0.0192 and
            // counts, 0.1 off gives 0.03 and does not. The alpha test leaves out pixels that are
            // largely transparent.
            if (dr * dr + dg * dg + db * db < 0.02f && p.a > 200) ++near;
        }
    return static_cast<float>(near) / static_cast<float>(total);
}

TEST_F(PaintedTable, ThemeFacesCarryTheirColourAndADistinctMark) {
    const auto& theme = ConfigManager::TileConfig->Theme;
    std::set<const engine::Image*> images;
    for (int c = 0; c < 4; ++c)
        for (int n = 1; n <= 13; ++n) {
            const auto sprite = SpriteRegistry::Get(theme.GetSprite(n, static_cast<TileEColor>(c)));
            ASSERT_NE(sprite, nullptr);
            // Collected by address, so the count below shows that no two names share an image
            // object; it says nothing about their pixels.
            images.insert(sprite->image().get());
            const engine::Color ink = theme.GetColor(static_cast<TileEColor>(c));
            EXPECT_GT(InkShare(*sprite->image(), ink, 10, 100), 0.03f)
                << "number of colour " << c << " n " << n;
            // Rows 108 to 139 hold the colour mark, apart from the number above; the masks further
            // down are cut from the same band.
            EXPECT_GT(InkShare(*sprite->image(), ink, 108, 140), 0.02f) << "mark of colour " << c;
        }
    images.insert(SpriteRegistry::Get(theme.JokerSprite)->image().get());
    images.insert(SpriteRegistry::Get(theme.BlankSprite)->image().get());
    // 4 colours times 13 numbers give 52 faces, plus the joker and the blank.
    EXPECT_EQ(images.size(), 54u);
    // Painted together (on several threads, from one shared body) they are exactly what painting
    // each on its own gives.
    const struct {
        int number;
        TileEColor color;
    } faces[] = {
        {1, TileEColor::Black}, {10, TileEColor::Red}, {13, TileEColor::Yellow}, {8, TileEColor::Blue}};
    // One face of each colour, with one-digit and two-digit numbers among them; the pixels must
    // match exactly.
    for (const auto& f : faces)
        EXPECT_EQ(SpriteRegistry::Get(theme.GetSprite(f.number, f.color))->image()->pixels(),
                  TileThemeArt::PaintFace(theme, f.number, f.color)->image()->pixels())
            << f.number;
    EXPECT_EQ(SpriteRegistry::Get(theme.JokerSprite)->image()->pixels(),
              TileThemeArt::PaintJoker(theme)->image()->pixels());
    EXPECT_EQ(SpriteRegistry::Get(theme.BlankSprite)->image()->pixels(),
              TileThemeArt::PaintBack(theme)->image()->pixels());
    // The colour marks differ in shape, not only in colour: compare their coverage masks.
    std::vector<std::vector<bool>> masks;
    for (int c = 0; c < 4; ++c) {
        // The same number in all four colours, each measured against its own ink, so a difference
        // between masks comes from the shape.
        const auto img = SpriteRegistry::Get(theme.GetSprite(5, static_cast<TileEColor>(c)))->image();
        const engine::Color ink = theme.GetColor(static_cast<TileEColor>(c));
        std::vector<bool> m;
        for (int y = 108; y < 140; ++y)
            for (int x = 0; x < img->width(); ++x) {
                const engine::Rgba8 p = img->at(x, y);
                const float dr = p.r / 255.0f - ink.r, dg = p.g / 255.0f - ink.g, db = p.b / 255.0f - ink.b;
                // Pixels are added row by row, so an index means the same pixel in each mask as
                // long as the images are equally wide.
                m.push_back(dr * dr + dg * dg + db * db < 0.05f);
            }
        masks.push_back(m);
    }
    // Starting b at a + 1 compares each of the six pairs once.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[0].size(); ++i)
                differ += masks[static_cast<size_t>(a)][i] != masks[static_cast<size_t>(b)][i];
            EXPECT_GT(differ, 60) << "marks " << a << " and " << b << " look alike";
        }
    // No green joker ink on number faces, and plenty on the joker.
    EXPECT_GT(InkShare(*SpriteRegistry::Get(theme.JokerSprite)->image(), theme.JokerColor, 0, 160), 0.2f);
    EXPECT_LT(InkShare(*SpriteRegistry::Get(theme.GetSprite(8, TileEColor::Red))->image(), theme.JokerColor,
                       0, 160),
              0.001f);
}

}  // namespace
}  // namespace okey::test
