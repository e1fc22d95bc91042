#pragma once
// The tile art of the default deck, painted at start-up (no image files ship): an ivory body with
// a large number in the tile's colour and a small colour mark (Black ●, Blue ▲, Red ■, Yellow ◆)
// so that colour-blind players can tell the colours apart; a joker face; the plain back; the
// "puttable" marker; and the other table pieces' looks (rack, stock, piles, cloth, highlighter).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/config/TileConfiguration.h"
#include "game/model/TileDeckTheme.h"

namespace okey {

class TileThemeArt {
  public:
    // Face pictures are this many pixels wide and tall; at 1280x720 a tile is about 36x58 pixels,
    // so faces are drawn at more than twice that and scaled down.
    static constexpr int kFaceWidth = 100;
    static constexpr int kFaceHeight = 160;

    // Paints the theme's faces, joker and back in the look of a market deck (its colours replace
    // the theme's, except for the classic deck) and stores their handles in the theme. The
    // pictures are painted on several threads and registered in a fixed order.
    static void PaintTheme(TileConfiguration::TileTheme& theme,
                           const TileDeckTheme& deck = TileDeckTheme::ForDeck(0));
    // One face (number 1-13 in a colour), the joker and the back, in the theme's colours and the
    // deck's number style and back pattern. body, when given, is the tile body already painted in
    // the theme's colours (kFaceWidth x kFaceHeight); it is copied instead of painted again.
    static engine::SpritePtr PaintFace(const TileConfiguration::TileTheme& theme, int number,
                                       TileEColor color,
                                       const TileDeckTheme& deck = TileDeckTheme::ForDeck(0),
                                       const engine::Image* body = nullptr);
    static engine::SpritePtr PaintJoker(const TileConfiguration::TileTheme& theme,
                                        const engine::Image* body = nullptr);
    static engine::SpritePtr PaintBack(const TileConfiguration::TileTheme& theme,
                                       const TileDeckTheme& deck = TileDeckTheme::ForDeck(0),
                                       const engine::Image* body = nullptr);
    // Where a face's number is drawn (face pixels); the deck's NumberArea narrows it.
    static constexpr engine::Rect kNumberBox{6, 10, kFaceWidth - 12, 92};
    // The largest bold pixel size, up to largest, at which text is at most width pixels wide.
    static int NumberFontSize(const std::string& text, int largest, float width);

    // A small badge shown on a tile that can be added to the table.
    static engine::SpritePtr PaintPuttableMarker();
    // The penalty mark: a red frame around the whole tile with a "!" badge in its top-left corner,
    // on a tile whose discard would cost the penalty. It is kPenaltyMarkScale times a tile's size.
    static engine::SpritePtr PaintPenaltyMarker();
    static constexpr float kPenaltyMarkScale = 1.12f;

    // Looks of the other table pieces.
    static engine::SpritePtr PaintRack();
    static engine::SpritePtr PaintPileSlot(bool highlighted);
    static engine::SpritePtr PaintPutPile(bool highlighted);
    static engine::SpritePtr PaintCloth();
    static engine::SpritePtr PaintHighlighter();
    static engine::SpritePtr PaintTableBody();
};

}  // namespace okey
