/*
 * Assembles the table's object tree in a scene and returns plain pointers to the parts other code
 * needs. BuildTableModel opens an engine batch, copies the configuration assets, optionally paints
 * sprites for them, then creates the configuration object ahead of the stock, table, seats and put
 * pile. Components get their fields filled in right after they are added and look up their parts
 * when the batch closes. The stock keeps a tile template that can still run after the builder has
 * returned. Wire then passes part of the result on to a game manager.
 */
#include "game/flow/GameTableBuilder.h"

#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/flow/GameManager.h"
#include "game/localization/LocalizedText.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Layout.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileThemeArt.h"

namespace okey {

using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

// Draw orders of the pieces that are not tiles (tiles draw in their own groups at 0..2).
constexpr int kOrderCloth = -10;
constexpr int kOrderPieces = -5;
constexpr int kOrderHighlighter = -1;
// Above the tiles' 0..2, so a counter stays readable when tiles lie under it.
constexpr int kOrderCounters = 5;

// Works on a private copy because the painting step writes sprites into the tile, board and table
// configurations; without the copy those writes would reach the caller's assets. A null asset
// becomes a default-constructed one, so the result is never null.
template <typename T>
std::shared_ptr<T> CopyOrDefault(const std::shared_ptr<T>& p) {
    return p ? std::make_shared<T>(*p) : std::make_shared<T>();
}

// Takes the sprite by value, so moving it into the renderer leaves the caller's pointer usable for
// the next piece, as the four discard piles need. A null sprite is allowed: the tile face, the
// cloth and the rack body start that way.
SpriteRenderer& AddSpriteChild(engine::Scene& scene, SceneObject& parent, const char* name,
                               engine::SpritePtr sprite, Vec2 size, int order, Vec3 local = {}) {
    SceneObject& child = scene.Create(name, &parent, local);
    auto& renderer = child.AddComponent<SpriteRenderer>(std::move(sprite), order);
    renderer.SetDrawSize(size);
    return renderer;
}

}  // namespace

// The put pile and the indicator's place are not handed over here; a caller that needs them takes
// them from the model.
void TableModel::Wire(GameManager& gameManager) const {
    gameManager.tilePile = pile;
    gameManager.seats = seats;
    gameManager.table = table;
}

TableModel BuildTableModel(engine::Scene& scene, const TableModelOptions& options) {
    // Components find their parts when the batch ends, as after an editor-made scene loads.
    engine::Engine::Get().BeginBatch();
    TableModel model;

    auto game = CopyOrDefault(options.assets.game);
    auto tile = CopyOrDefault(options.assets.tile);
    auto board = CopyOrDefault(options.assets.board);
    auto ai = CopyOrDefault(options.assets.ai);
    auto tableConfig = CopyOrDefault(options.assets.table);

    // These stay empty without paintArt. The child objects below are created all the same, so the
    // object tree has the same shape in both modes.
    engine::SpritePtr marker, penaltyMark, pileSprite, pileLit, putSprite, putLit, highlighterSprite,
        tableBody;
    if (options.paintArt) {
        TileThemeArt::PaintTheme(tile->Theme, TileDeckTheme::ForDeck(options.deckIndex));
        // The rack and the cloth go through the sprite registry and are stored in the
        // configuration; the sprites below are held directly and given to the pieces as they are
        // built.
        board->BoardSprite = SpriteRegistry::Add(TileThemeArt::PaintRack());
        tableConfig->BackgroundCloth = SpriteRegistry::Add(TileThemeArt::PaintCloth());
        marker = TileThemeArt::PaintPuttableMarker();
        penaltyMark = TileThemeArt::PaintPenaltyMarker();
        pileSprite = TileThemeArt::PaintPileSlot(false);
        pileLit = TileThemeArt::PaintPileSlot(true);
        putSprite = TileThemeArt::PaintPutPile(false);
        putLit = TileThemeArt::PaintPutPile(true);
        highlighterSprite = TileThemeArt::PaintHighlighter();
        tableBody = TileThemeArt::PaintTableBody();
    }
    // Read from the local copy, since the ConfigManager does not exist yet. The stock, the tile
    // template and the indicator's place all derive their sizes from it.
    const Vec2 tileSize = tile->Scale;

    // Configuration first: everything below reads it when it wakes.
    SceneObject& root = scene.Create("Table Model");
    SceneObject& configObject = scene.Create("Config", &root);
    model.config = &configObject.AddComponent<ConfigManager>(game, tile, board, ai, tableConfig);

    SceneObject& tilesRoot = scene.Create("Tiles", &root);
    model.tilesRoot = &tilesRoot;
    SceneObject& setManagerObject = scene.Create("SetManager", &root);
    model.setManager = &setManagerObject.AddComponent<SetManager>();
    // The same parent is given to the stock's TilePile below, so sets and tiles end up under one
    // root.
    model.setManager->tileParent = &tilesRoot;

    // --- Stock ---
    SceneObject& stock = scene.Create("Stock", &root, Vec3{layout::kStockPosition});
    stock.SetTag("Pile");
    stock.AddComponent<engine::BoxCollider>(
        Vec2{tileSize.x + layout::kStockHitMargin, tileSize.y + layout::kStockHitMargin});
    // Must come after PaintTheme, so that the lookup uses the blank sprite of the painted theme.
    AddSpriteChild(scene, stock, "Body", SpriteRegistry::Get(tile->Theme.BlankSprite), tileSize * 0.95f,
                   kOrderPieces);
    SceneObject& stockCounter = scene.Create("Counter", &stock, Vec3{layout::kStockCounterOffset});
    stockCounter.AddComponent<engine::WorldText>("", layout::kStockCounterSize, engine::Color::White(),
                                                 engine::TextAlign::Center, kOrderCounters);
    const bool art = options.paintArt;
    // Synthesised once and captured by the template, so the tiles share two clips instead of
    // making their own.
    auto pickUp = art ? engine::Synth::PickUpClick() : nullptr;
    auto drop = art ? engine::Synth::DropKnock() : nullptr;
    // Captures by value because the template is stored in the TilePile and outlives this
    // function's locals. The scene comes in as a parameter for the same reason.
    engine::Scene::Template tileTemplate = [tileSize, marker, penaltyMark, art, pickUp, drop](
                                               engine::Scene& s, SceneObject* parent) -> SceneObject& {
        SceneObject& o = s.Create("Tile", parent);
        o.SetTag("Tile");
        o.SetLayer(engine::Layers::Default);
        o.AddComponent<engine::SortingGroup>(0);
        o.AddComponent<engine::BoxCollider>(tileSize);
        AddSpriteChild(s, o, "Body", nullptr, tileSize, 0);
        // Offset from the tile's centre by 0.3 of its width and 0.36 of its height; the tile's
        // edges are at 0.5.
        SpriteRenderer& mark = AddSpriteChild(s, o, "IndicatorPuttable", marker, {0.2f, 0.2f}, 1,
                                              Vec3{tileSize.x * 0.3f, tileSize.y * 0.36f, 0});
        mark.gameObject()->SetActive(false);
        // Over the face and its marker: a discard that would cost the penalty.
        SpriteRenderer& penalty = AddSpriteChild(s, o, "IndicatorPenalty", penaltyMark,
                                                 tileSize * TileThemeArt::kPenaltyMarkScale, 2);
        penalty.gameObject()->SetActive(false);
        // Added after the face and both markers, so they already exist whenever the Tile looks for
        // its parts.
        Tile& t = o.AddComponent<Tile>();
        if (art) {
            t.pickUpAudioSource = &o.AddComponent<engine::AudioSource>();
            t.dropAudioSource = &o.AddComponent<engine::AudioSource>();
            t.pickUpSounds = {pickUp};
            t.dropSounds = {drop};
        }
        return o;
    };
    TilePile& pile = stock.AddComponent<TilePile>();
    pile.tileTemplate = std::move(tileTemplate);
    pile.tileParent = &tilesRoot;
    model.pile = &pile;

    // The indicator lies one tile width and a little more left of the stock.
    model.indicatorPlace = &scene.Create(
        "IndicatorPlace", &root,
        Vec3{layout::kStockPosition.x - (tileSize.x + layout::kIndicatorGap), layout::kStockPosition.y});

    // --- Table ---
    SceneObject& tableObject = scene.Create("Table", &root, Vec3{layout::kTablePosition});
    tableObject.SetLayer(engine::Layers::Table);
    tableObject.AddComponent<engine::BoxCollider>(layout::kTableSize);
    AddSpriteChild(scene, tableObject, "BGCloth", nullptr, layout::kTableSize, kOrderCloth);
    // Order -9: just over the cloth at -10 and still under the pieces at -5.
    AddSpriteChild(scene, tableObject, "Body", tableBody, layout::kTableSize, kOrderCloth + 1);
    AddSpriteChild(scene, tableObject, "Highlighter", highlighterSprite, layout::kHighlighterSpriteSize,
                   kOrderHighlighter);
    Table& table = tableObject.AddComponent<Table>();
    table.numberOfRows = layout::kTableRows;
    table.numberOfSerialColumns = 2;
    table.numberOfDoubleColumns = 3;
    // The entries below are appended, so leftover default columns would shift the layout's columns
    // to higher indices.
    table.columnPositionsX.clear();
    for (const auto& c : layout::kColumnPositionsX) table.columnPositionsX.push_back({c.start, c.end});
    table.rowStartPositionY = layout::kRowStartPositionY;
    table.rowEndPositionY = layout::kRowEndPositionY;
    model.table = &table;

    // --- Seats ---
    SceneObject& seatsRoot = scene.Create("Seats", &root);
    for (int i = 0; i < 4; ++i) {
        SceneObject& seatObject = scene.Create("Seat " + std::to_string(i), &seatsRoot);
        // Seat 0 is the local user. Its rack lies at the rack position, while the other three
        // racks sit at their player cards.
        const bool user = i == 0;
        // Just an anchor: the model keeps no pointer to it.
        SceneObject& card = scene.Create("PlayerCard", &seatObject,
                                         Vec3{layout::kPlayerCardPositions[static_cast<size_t>(i)]});
        (void)card;

        SceneObject& rack = scene.Create(
            "Board", &seatObject,
            Vec3{user ? layout::kRackPosition : layout::kPlayerCardPositions[static_cast<size_t>(i)]});
        rack.AddComponent<engine::BoxCollider>(layout::kRackBodySize);
        AddSpriteChild(scene, rack, "Body", nullptr, layout::kRackBodySize, kOrderPieces);
        SceneObject& counter = scene.Create("Counter", &rack, Vec3{layout::kRackCounterOffset});
        counter.AddComponent<engine::WorldText>("000", layout::kRackCounterSize, engine::Color::White(),
                                                engine::TextAlign::Center, kOrderCounters);
        scene.Create("Caption", &counter, Vec3{layout::kRackCounterCaptionOffset})
            .AddComponent<engine::WorldText>("", layout::kCaptionTextSize, engine::Color::Rgb(220, 230, 215),
                                             engine::TextAlign::Center, kOrderCounters);
        Board& b = rack.AddComponent<Board>();
        b.ownedByLocalUser = user;
        b.bottomRowRect = layout::kBottomRowRect;
        b.topRowRect = layout::kTopRowRect;

        SceneObject& pileObject =
            scene.Create("DropPile", &seatObject, Vec3{layout::kDropPilePositions[static_cast<size_t>(i)]});
        // The stock carries the same "Pile" tag, so it is the layer that tells a discard pile from
        // the stock.
        pileObject.SetLayer(engine::Layers::DropPile);
        pileObject.SetTag("Pile");
        pileObject.AddComponent<engine::BoxCollider>(layout::kDropPileSize);
        AddSpriteChild(scene, pileObject, "Body", pileSprite, layout::kDropPileSize, kOrderPieces);
        DropPile& dp = pileObject.AddComponent<DropPile>();
        dp.defaultSprite = pileSprite;
        dp.highlightedSprite = pileLit;

        // Added last, when the seat's rack and discard pile already hang below it. The array index
        // is the seat number used for the layout positions above.
        model.seats[static_cast<size_t>(i)] = &seatObject.AddComponent<Seat>();
    }

    // The direction of play: up the right side, down the left, each arrow captioned.
    const engine::Color captionInk = engine::Color::Rgb(220, 230, 215);
    // Captures by reference, so it may only be used inside this function. The text starts empty
    // because the localization key beside it names the caption.
    const auto caption = [&](SceneObject& parent, Vec2 offset, const char* key) {
        SceneObject& o = scene.Create("Caption", &parent, Vec3{offset});
        o.AddComponent<engine::WorldText>("", layout::kCaptionTextSize, captionInk, engine::TextAlign::Center,
                                          kOrderCounters);
        o.AddComponent<LocalizedTextWorld>(key, LocalizationManager::TextType::NORMAL);
    };
    // Class template deduction turns the string literals into const char*, which gives both tuples
    // the same type although their names differ in length; the braced list needs that. The arrows
    // are spelled as UTF-8 bytes, independent of the source file's encoding.
    for (const auto& [name, at, glyph] :
         {std::tuple{"PlayDirectionRight", layout::kDirectionArrowRight, "\xe2\x86\x91"},   // ↑
          std::tuple{"PlayDirectionLeft", layout::kDirectionArrowLeft, "\xe2\x86\x93"}}) {  // ↓
        SceneObject& arrow = scene.Create(name, &root, Vec3{at});
        arrow.AddComponent<engine::WorldText>(glyph, layout::kDirectionArrowSize,
                                              engine::Color::Rgb(230, 215, 170, 170),
                                              engine::TextAlign::Center, kOrderCounters);
        caption(arrow, layout::kDirectionCaptionOffset, "Caption_Play_Direction");
    }

    // --- Put pile ---
    SceneObject& putObject = scene.Create("PutPile", &root, Vec3{layout::kPutPilePosition});
    putObject.SetLayer(engine::Layers::PutPile);
    putObject.AddComponent<engine::BoxCollider>(layout::kPutPileSize);
    AddSpriteChild(scene, putObject, "Body", putSprite, layout::kPutPileSize, kOrderPieces);
    caption(putObject, layout::kPutPileCaptionOffset, "Caption_Put_Pile");
    PutPile& put = putObject.AddComponent<PutPile>();
    put.defaultSprite = putSprite;
    put.highlightedSprite = putLit;
    model.putPile = &put;

    // Fields set after AddComponent, such as the tile template, the column positions and the rack
    // rows, are in place by now. Closing the batch earlier would let components wake without them,
    // and a new early return above would leave the batch open.
    engine::Engine::Get().EndBatch();
    return model;
}

}  // namespace okey
