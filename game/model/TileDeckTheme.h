#pragma once
// The looks of the five tile decks of the market, as data: the body colour, the four number
// colours and the joker's, how the number is drawn and the pattern of the back. Deck 0 is the
// classic look and keeps the tile configuration's own colours. Every look keeps the number large
// and dark on a light ground (or light on a dark plate) and the colour-blind marks under it.
// TileThemeArt paints a theme's pictures with one of these.
#include "engine/core/Math.h"
#include "game/config/TileConfiguration.h"

namespace engine {
class Painter;
}

namespace okey {

struct TileDeckTheme {
    enum class NumberStyle {
        Classic,     // the number alone
        Framed,      // inside a thin frame of its colour
        Plate,       // light, on a plate of its colour
        Underlined,  // with a bar of its colour below (6 and 9 cannot be confused)
        Shadowed,    // with a soft dark shadow
    };
    enum class BackPattern { Plain, Stripes, Dots, Diamonds, Checks };

    // Language-file key of the deck's name.
    const char* NameKey;
    // True: the body, number and joker colours are the tile configuration's (the classic deck).
    bool UseConfigColors;
    engine::Color Body, Black, Blue, Red, Yellow, Joker;
    NumberStyle Number;
    BackPattern Back;
    engine::Color BackColor, BackAccent;

    static constexpr int kCount = 5;
    // The look of a deck index; an index outside 0..4 (a damaged profile) gives deck 0, logged.
    static const TileDeckTheme& ForDeck(int deckIndex);
    // The deck the live profile has chosen (CurrentDeckIndex). Without a live profile store: the
    // profile on the device when readDevice (a scene entered before any store loaded; reading
    // only), else deck 0.
    static int ActiveDeckIndex(bool readDevice = false);

    // Gives a tile theme this deck's colours (the classic deck leaves it as configured).
    void ApplyColors(TileConfiguration::TileTheme& theme) const;
    // Where a number's ink must stay on a face (numberBox, in face pixels): inside a frame or plate
    // with room to spare; elsewhere no wider than three quarters of the face, so that two-digit
    // tiles lying side by side on the table keep a gap between their numbers.
    engine::Rect NumberArea(engine::Rect numberBox, int number) const;
    // The frame of the Framed style and the plate of the Plate style.
    static engine::Rect PlateRect(engine::Rect numberBox, int number);
    static constexpr float kFrameWidth = 4.0f;

    // Drawing steps of a face around its number (numberBox, in face pixels) and of a back's panel.
    void PaintUnderNumber(engine::Painter& p, engine::Rect numberBox, engine::Color ink, int number) const;
    engine::Color NumberInk(engine::Color ink) const;
    void PaintOverNumber(engine::Painter& p, engine::Rect numberBox, engine::Color ink) const;
    void PaintBackPanel(engine::Painter& p, engine::Rect panel) const;
};

}  // namespace okey
