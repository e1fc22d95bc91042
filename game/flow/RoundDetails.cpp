/*
 * Lays out one seat's round breakdown as a row of tiles and a column of localized lines. Show
 * rebuilds the tiles on each call and reuses the scene's line texts, filling them from Lines,
 * which is static and needs no view. The deal's seal is set separately through ShowDeal, and Show
 * leaves it alone. The text and count read-outs report what was last laid out.
 */
#include "game/flow/RoundDetails.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/ConfigManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/SpriteRegistry.h"

namespace okey {

namespace {

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The text with every {name} placeholder replaced.
std::string Fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [placeholder, value] : values) {
        const std::string key = "{" + placeholder + "}";
        // The search resumes behind the inserted value, so a value that contains its own
        // placeholder is not expanded again and the loop ends.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

std::string N(int value) {
    return std::to_string(value);
}

}  // namespace

// Gives three lines for a plain result (tiles, basis, score) and up to six when okeys, a finish
// factor and penalties all apply. The scene needs that many line texts to show everything.
std::vector<std::string> RoundDetails::Lines(const rules::RoundBreakdown& b, rules::FinishType finishType) {
    std::vector<std::string> out;
    out.push_back(Fill(Localized("Details_Tiles"),
                       {{"count", N(static_cast<int>(b.tiles.size()))}, {"total", N(b.rackTotal)}}));
    // The test for more than zero okeys also guards the division below. With 2 okeys and 100 okey
    // points, the line names 50 each and 100 in total.
    if (b.okeysOnRack > 0 && b.basis != rules::ScoreBasis::Finisher) {
        const int each = b.okeyPoints / b.okeysOnRack;
        out.push_back(Fill(Localized("Details_Okeys"),
                           {{"count", N(b.okeysOnRack)}, {"points", N(each)}, {"total", N(b.okeyPoints)}}));
    }
    switch (b.basis) {
        case rules::ScoreBasis::Finisher:
            out.push_back(Fill(Localized("Details_Basis_Finisher"), {{"points", N(b.basePoints)}}));
            break;
        case rules::ScoreBasis::NotOpened:
            out.push_back(Fill(Localized("Details_Basis_Not_Opened"), {{"points", N(b.basePoints)}}));
            break;
        case rules::ScoreBasis::RackTotal:
            out.push_back(Fill(Localized("Details_Basis_Rack"), {{"points", N(b.basePoints)}}));
            break;
        case rules::ScoreBasis::RackTotalDoubled:
            out.push_back(Fill(Localized("Details_Basis_Rack_Doubled"),
                               {{"total", N(b.rackTotal)}, {"points", N(b.basePoints)}}));
            break;
    }
    // A factor of 1 changes nothing and gets no line.
    if (b.finishFactor > 1) {
        const int type = static_cast<int>(finishType);
        // The finish's name is looked up by the enum's numeric value, so renumbering FinishType
        // would pair finishes with the wrong texts unless the localization keys change too.
        out.push_back(Fill(Localized("Details_Factor"), {{"finish", Localized("Details_Finish_" + N(type))},
                                                         {"factor", N(b.finishFactor)},
                                                         {"points", N(b.settled)}}));
    }
    if (b.penalties > 0)
        out.push_back(Fill(Localized("Details_Penalties"),
                           {{"count", N(b.penalties)}, {"points", N(b.penaltyPoints)}}));
    out.push_back(Fill(Localized("Details_Score"), {{"score", N(b.score)}}));
    return out;
}

void RoundDetails::ClearTiles() {
    // The value texts sit on children of these tile objects, so both lists are emptied together
    // and no pointer to a destroyed tile's text remains.
    for (engine::SceneObject* o : tileObjects) o->Destroy();
    tileObjects.clear();
    tileValueTexts.clear();
}

void RoundDetails::Show(const std::string& name, int round, const rules::RoundBreakdown& breakdown) {
    gameObject()->SetActive(true);
    if (title)
        title->SetText(Fill(Localized("Details_Title"),
                            {{"name", engine::RichText::Escape(name)}, {"round", N(round)}}));

    // Without this, showing another seat would draw its tiles over the previous ones.
    ClearTiles();
    if (tileRow) {
        engine::Scene& scene = *gameObject()->scene();
        const TileConfiguration::TileTheme* theme =
            ConfigManager::TileConfig ? &ConfigManager::TileConfig->Theme : nullptr;
        const float count = static_cast<float>(breakdown.tiles.size());
        // One gap fewer than tiles. Three tiles take 3 * 30 + 2 * 3 = 96 units, and their centres
        // fall at -33, 0 and 33, so the row stays centred for any count. With no tiles the width
        // is negative, but the loop never uses it.
        const float width = count * kTileWidth + (count - 1.0f) * kTileGap;
        for (size_t i = 0; i < breakdown.tiles.size(); ++i) {
            const rules::BreakdownTile& tile = breakdown.tiles[i];
            const float x =
                -width * 0.5f + kTileWidth * 0.5f + static_cast<float>(i) * (kTileWidth + kTileGap);
            engine::RectTransform& cell = engine::RectTransform::Create(
                scene, "Tile" + N(static_cast<int>(i)), tileRow->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                {x, 12.0f}, {kTileWidth, kTileHeight});
            // Stays null when no tile configuration is loaded; the cell is still created, so the
            // tile's value is shown all the same.
            engine::SpritePtr sprite;
            if (theme)
                sprite = SpriteRegistry::Get(tile.face.IsJoker()
                                                 ? theme->JokerSprite
                                                 : theme->GetSprite(tile.face.number, tile.face.color));
            auto& image = cell.gameObject()->AddComponent<engine::UIImage>(std::move(sprite));
            image.SetPreserveAspect(true);
            image.SetRaycastTarget(false);
            engine::RectTransform& label =
                engine::RectTransform::Create(scene, "Value", cell.gameObject(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                              {0.0f, -12.0f}, {kTileWidth + kTileGap, 20.0f});
            // An okey on the rack is the costly tile: its value stands out.
            const engine::Color ink =
                tile.okey ? engine::Color::Rgb(255, 150, 130) : engine::Color::Rgb(250, 245, 230);
            auto& value = label.gameObject()->AddComponent<engine::Text>(N(tile.value), 14, ink);
            value.SetWordWrap(false);
            value.SetBestFit(true, 9);
            tileObjects.push_back(cell.gameObject());
            tileValueTexts.push_back(&value);
        }
    }

    // The finish type comes from the member, not from the breakdown, so it must be set before Show
    // for the factor line to name the right finish.
    const std::vector<std::string> texts = Lines(breakdown, finish);
    // Surplus lines are dropped from the end, which would lose the score first.
    if (texts.size() > lines.size())
        engine::Log::Warn("round details: {} lines for {} places", texts.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Places beyond the last line are emptied and hidden, so nothing from a longer earlier
        // breakdown remains, and ShownLines can tell used places by their active flag.
        lines[i]->SetText(i < texts.size() ? texts[i] : std::string());
        lines[i]->gameObject()->SetActive(i < texts.size());
        // The last line is the score the table shows: it stands out.
        lines[i]->SetBold(i + 1 == texts.size());
    }
}

void RoundDetails::ShowDeal(const std::string& reveal) {
    // The two objects are checked separately, since a scene may have one without the other.
    if (dealReveal) {
        dealReveal->SetText(reveal);
        dealReveal->gameObject()->SetActive(!reveal.empty());
    }
    if (dealCheck) dealCheck->SetActive(!reveal.empty());
}

void RoundDetails::Hide() {
    gameObject()->SetActive(false);
}

bool RoundDetails::IsShown() const {
    // Looks at the parents too: the view does not count as shown while an object above it is
    // hidden.
    return gameObject()->activeInHierarchy();
}

std::vector<std::string> RoundDetails::ShownLines() const {
    std::vector<std::string> out;
    for (engine::Text* t : lines)
        if (t->gameObject()->activeSelf()) out.push_back(t->text());
    return out;
}

std::vector<std::string> RoundDetails::TileValues() const {
    std::vector<std::string> out;
    for (engine::Text* t : tileValueTexts) out.push_back(t->text());
    return out;
}

}  // namespace okey
