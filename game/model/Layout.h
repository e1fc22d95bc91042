#pragma once
// Every layout number of the game table, in world units (the camera is orthographic, 10 units high
// and about 17.78 wide at 16:9, centred on the origin; y points up). A tile is
// TileConfiguration::Scale = 0.5 x 0.8 (about 36 x 58 pixels at 1280x720); on the table it is shown
// at Table::scaleDownFactor (0.6), i.e. a slot of 0.3 x 0.48, and drawn at nine tenths of its slot
// so that neighbours stay apart.
//
//   y  5 +-----------------------------------------------------------------------+
//        | pile 2   |  serial col 0 (13)   serial col 1 (13)   3 double cols    | pile 1 |
//        | card 2   |  11 rows, row 0 at the top, step 0.5                    ^ | card 1 |
//        |        v |                                                           | put    |
//        | card 3   |          indicator  stock                                 | card 0 |
//        | pile 3   |  [ rack: top row / bottom row, 20 slots each ]            | pile 0 |
//   y -5 +-----------------------------------------------------------------------+
//
// Seats are in turn order 0 (user, bottom) -> 1 (right) -> 2 (opposite, top left) -> 3 (left),
// counter-clockwise round the table (the arrows beside the table show it); each seat discards onto
// its own pile, which lies in the corner between it and the next seat, and draws from the pile of
// the seat before it: the user draws from pile 3 (bottom left) and discards onto pile 0 (bottom
// right). Every card stands beside its own pile.
//
// The whole block is fitted to the window (the camera keeps 17.78 x 10 units in view), so it reads
// the same at every size; what the user's rack holds never depends on the window.
#include <array>

#include "engine/core/Math.h"

namespace okey::layout {

// --- Camera ---
constexpr float kCameraHalfHeight = 5.0f;
constexpr float kCameraFitWidth = 17.78f;

// --- Stock and indicator ---
constexpr engine::Vec2 kStockPosition{0.35f, -1.95f};
// The indicator lies one tile width + 0.1 left of the stock (the game manager places it there).
constexpr float kIndicatorGap = 0.1f;
// The okey's face, small, left of the indicator, with its caption below.
constexpr engine::Vec2 kOkeyFacePosition{-0.82f, -1.95f};
constexpr float kOkeyFaceScale = 0.6f;
constexpr engine::Vec2 kOkeyCaptionOffset{0.0f, -0.44f};
constexpr float kOkeyCaptionSize = 0.25f;
// Extra margin of the stock's hit box around a tile.
constexpr float kStockHitMargin = 0.2f;
constexpr float kStockCounterSize = 0.32f;
constexpr engine::Vec2 kStockCounterOffset{0.0f, -0.62f};

// --- The user's rack (seat 0) ---
// Row rectangles: x, y = left, bottom corner. W = 10.4 gives max(20, floor(10.4 / 0.5)) = 20 slots,
// centred with 0.2 to spare on each side; tiles sit on a row's bottom edge.
constexpr engine::Rect kBottomRowRect{-5.2f, -4.85f, 10.4f, 0.8f};
constexpr engine::Rect kTopRowRect{-5.2f, -4.0f, 10.4f, 0.8f};
// The rack's object sits at the centre of the two rows.
constexpr engine::Vec2 kRackPosition{0.0f, -4.025f};
constexpr engine::Vec2 kRackBodySize{11.0f, 1.95f};
// The counter shows the rack's value left of the rack, between it and the left-hand pile (which
// ends at x = -6.9), with its caption under it.
constexpr engine::Vec2 kRackCounterOffset{-6.2f, 0.45f};
constexpr float kRackCounterSize = 0.34f;
// Under the counter, its caption: the sets' value before opening, the penalty after.
constexpr engine::Vec2 kRackCounterCaptionOffset{0.0f, -0.36f};

// --- Table ---
constexpr int kTableRows = 11;
constexpr float kRowStartPositionY = 4.3f;  // row 0, at the top
constexpr float kRowEndPositionY = -0.7f;   // row 10
// Slot spacing inside a column equals a table tile's width (0.5 x 0.6 = 0.3), so that picking a
// slot from a point (half a tile either side of a slot centre) matches the drawn slots.
constexpr float kTableSlotStep = 0.3f;
struct ColumnX {
    float start, end;
};
constexpr std::array<ColumnX, 5> kColumnPositionsX{{
    {-5.3f, -5.3f + 12 * kTableSlotStep},    // serial column 0
    {-1.05f, -1.05f + 12 * kTableSlotStep},  // serial column 1
    {3.2f, 3.2f + kTableSlotStep},           // double column 0
    {3.95f, 3.95f + kTableSlotStep},         // double column 1
    {4.7f, 4.7f + kTableSlotStep},           // double column 2
}};
// The table's object, body and drop collider cover the grid with a margin.
constexpr engine::Vec2 kTablePosition{-0.15f, 1.8f};
constexpr engine::Vec2 kTableSize{11.2f, 5.8f};
// Native size of the highlighter sprite: the table scales it by 0.85 (w + w/13) x 0.6 step for a
// serial column (w = column width), which then covers the 13 slots with a small margin.
constexpr engine::Vec2 kHighlighterSpriteSize{1.18f, 1.83f};

// --- Seats: discard piles and player-card anchors, by seat index ---
constexpr std::array<engine::Vec2, 4> kDropPilePositions{{
    {7.3f, -3.9f},   // seat 0: the user's pile, bottom right
    {7.3f, 3.9f},    // seat 1: top right
    {-7.3f, 3.9f},   // seat 2: top left
    {-7.3f, -3.9f},  // seat 3: bottom left (the user draws from it)
}};
constexpr engine::Vec2 kDropPileSize{0.8f, 1.05f};
constexpr std::array<engine::Vec2, 4> kPlayerCardPositions{{
    {7.4f, -2.2f},   // seat 0: above its pile, bottom right
    {7.4f, 2.2f},    // seat 1: below its pile, top right
    {-7.4f, 2.2f},   // seat 2: below its pile, top left
    {-7.4f, -2.2f},  // seat 3: above its pile, bottom left
}};
// Arrows in the gaps beside the table: up the right side, down the left (counter-clockwise).
// Each is centred in its gap (the right one between the table and the put pile), its two-line
// caption under it.
constexpr engine::Vec2 kDirectionArrowRight{6.05f, 0.45f};
constexpr engine::Vec2 kDirectionArrowLeft{-6.4f, 0.45f};
constexpr float kDirectionArrowSize = 0.6f;
constexpr engine::Vec2 kDirectionCaptionOffset{0.0f, -0.6f};
constexpr engine::Vec2 kDirectionCaptionSize{1.1f, 0.6f};
// Player cards are laid out by their own code; this is the room kept for one.
constexpr engine::Vec2 kPlayerCardSize{2.6f, 1.2f};

// --- Text ---
// The smallest size of a world text that must be read (a name, a caption): 10 pixels in an
// 800x600 window, where a world unit is 800 / 17.78 = 45 pixels.
constexpr float kMinReadableText = 0.225f;
// Captions of the table's pieces (the rack's counter, the put pile, the direction arrows).
constexpr float kCaptionTextSize = 0.24f;

// --- Put pile: on the right, between the right player's card and the user's ---
constexpr engine::Vec2 kPutPilePosition{7.3f, 0.0f};
constexpr engine::Vec2 kPutPileSize{1.3f, 1.3f};
// Its caption, under it.
constexpr engine::Vec2 kPutPileCaptionOffset{0.0f, -0.82f};
constexpr engine::Vec2 kPutPileCaptionSize{1.9f, 0.3f};

}  // namespace okey::layout
