#include "game/menu/StatisticsScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPolyline.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/GiftMarketWidgets.h"
#include "game/menu/HowToPlayScreen.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Align = engine::Text::Anchor;
using namespace menuwidgets;

// --- Layout (canvas units) ---
constexpr Vec2 kPanelSize{1200, 660};
// Each chart is a box of the panel (top-left corner, size) holding its title and its plot area.
constexpr Vec2 kRoomsAt{30, -120}, kRoomsSize{560, 250};
constexpr Vec2 kFinishAt{620, -120}, kFinishSize{550, 250};
// Spans the two boxes above, from 30 to 1170 (620 + 550). It starts 20 below their lower edge (120
// + 250 = 370) and ends at 630, which leaves 30 of the panel's 660.
constexpr Vec2 kGoldAt{30, -390}, kGoldSize{1140, 240};
constexpr float kChartTitle = 30;
constexpr float kAxisInk = 2;
constexpr float kValueLift = 10;  // a bar's count above its top
// The room counts and the legend reuse their bar's colour, which ties them together on screen; the
// finish bars share the colour of the wins.
constexpr Color kGamesBar = Color::Rgb(110, 170, 140), kWinsBar = Color::Rgb(255, 204, 64);
constexpr Color kAxis = Color::Rgb(200, 214, 200), kLine = Color::Rgb(255, 204, 64);
constexpr Color kChartGround = Color::Rgb(0, 0, 0, 70);

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// Anchor and pivot are both the parent's top-left corner, so y runs downwards as a negative
// number: {30, -120} is 30 to the right and 120 below the corner.
engine::RectTransform& Box(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 topLeft,
                           Vec2 size) {
    return engine::RectTransform::Create(scene, name, parent, {0, 1}, {0, 1}, topLeft, size, {0, 1});
}

// A bar: a plain rectangle filled from one side by the value's share.
engine::UIImage& Bar(Kit& kit, const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color,
                     Vec2 anchor, bool vertical) {
    engine::RectTransform& r = kit.Rect(name, parent, pos, size, anchor);
    auto& image = r.gameObject()->AddComponent<engine::UIImage>(nullptr, color);
    image.SetType(engine::UIImage::Type::Filled);
    image.SetFillMethod(vertical ? engine::UIImage::FillMethod::Vertical
                                 : engine::UIImage::FillMethod::Horizontal);
    image.SetFillOrigin(vertical ? engine::UIImage::FillOrigin::Bottom : engine::UIImage::FillOrigin::Left);
    // The rectangle keeps its full size and only the fill amount changes, from 0 here to the share
    // that Show sets. Show relies on this when it reads the bar's size as the plot height.
    image.SetFillAmount(0);
    image.SetRaycastTarget(false);
    return image;
}

// A line over the whole of a rectangle (axes, the gold line).
engine::UIPolyline& Line(engine::Scene& scene, const std::string& name, SceneObject* parent,
                         std::vector<Vec2> points, float thickness, Color color) {
    // Anchored to all of the parent with no extra size, so the points are fractions of it: {0, 1},
    // {0, 0}, {1, 0} runs down the left side and then along the bottom.
    engine::RectTransform& r = engine::RectTransform::Create(scene, name, parent, {0, 0}, {1, 1}, {}, {0, 0});
    return r.gameObject()->AddComponent<engine::UIPolyline>(std::move(points), thickness, color);
}

// A maximum of zero gives an empty bar instead of a division by zero, for example when no round
// has ended in any listed way.
float Share(int value, int max) {
    return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

}  // namespace

// Takes the lowest and highest value as the ends of the axis. No values give 0 to 1, which keeps
// the range above zero for the code that divides by it.
GoldAxis GoldAxisFor(const std::vector<std::int64_t>& gold) {
    if (gold.empty()) return {0, 1};
    const auto [lo, hi] = std::minmax_element(gold.begin(), gold.end());
    GoldAxis axis{*lo, *hi};
    // A flat line sits in the middle of a band around its value; gold is never negative.
    if (axis.low == axis.high) {
        // The pad is a tenth of the value but at least 10: 1000 gives 900 to 1100, 50 gives 40 to
        // 60, and 4 gives 0 to 14 because the lower end stops at zero.
        const std::int64_t pad = std::max<std::int64_t>(10, axis.low / 10);
        axis.low = std::max<std::int64_t>(0, axis.low - pad);
        axis.high = axis.high + pad;
    }
    return axis;
}

// Spreads the games evenly over the width and scales gold to the axis. On an axis of 100 to 300,
// the values 100, 300, 200 become {0, 0}, {0.5, 1}, {1, 0.5}.
std::vector<Vec2> GoldLinePoints(const std::vector<std::int64_t>& gold, GoldAxis axis) {
    std::vector<Vec2> points;
    const double range = static_cast<double>(axis.high - axis.low);
    for (size_t i = 0; i < gold.size(); ++i) {
        // A single game is placed in the middle, since size - 1 would be a zero divisor.
        const float x = gold.size() > 1 ? static_cast<float>(i) / static_cast<float>(gold.size() - 1) : 0.5f;
        const float y =
            range > 0 ? static_cast<float>(static_cast<double>(gold[i] - axis.low) / range) : 0.5f;
        // The clamp matters for an axis that doesn't enclose all the values; one from GoldAxisFor
        // for the same list does.
        points.push_back({x, std::clamp(y, 0.0f, 1.0f)});
    }
    return points;
}

void StatisticsController::Refresh() {
    // Reads the history again on every call, from the persistent data path unless dataFolder is
    // set.
    Show(ReadGameHistory(dataFolder.empty() ? engine::Platform::PersistentDataPath() : dataFolder));
}

void StatisticsController::Show(const GameHistory& history) {
    history_ = history;
    int played = history.games, won = history.wins;
    // The profile counts every game, also those from before the log or from a log since rotated.
    if (ProfileOwner* store = ProfileOwner::Inst()) {
        played = std::max(played, store->PlayerData().GamePlayed);
        won = std::max(won, store->PlayerData().GameWin);
    }
    if (summary)
        summary->SetText(FillArgs(Localized("Stats_Summary"), {std::to_string(played), std::to_string(won)}));
    const bool empty = history.empty();
    if (charts) charts->SetActive(!empty);
    if (emptyText) emptyText->gameObject()->SetActive(empty);
    if (empty) return;

    // Rooms: the highest rooms played, lowest first.
    const size_t first = history.rooms.size() > kRoomSlots ? history.rooms.size() - kRoomSlots : 0;
    int maxGames = 0;
    for (size_t i = first; i < history.rooms.size(); ++i)
        maxGames = std::max(maxGames, history.rooms[i].games);
    if (roomsMax) roomsMax->SetText(std::to_string(maxGames));
    for (size_t s = 0; s < rooms.size(); ++s) {
        RoomSlot& slot = rooms[s];
        const size_t i = first + s;
        const bool used = i < history.rooms.size();
        if (slot.root) slot.root->SetActive(used);
        if (!used) continue;
        const GameHistory::Room& r = history.rooms[i];
        slot.games->SetFillAmount(Share(r.games, maxGames));
        slot.wins->SetFillAmount(Share(r.wins, maxGames));
        slot.label->SetText(FillArgs(Localized("Stats_Room_Short"), {std::to_string(r.room + 1)}));
        slot.gamesValue->SetText(std::to_string(r.games));
        slot.winsValue->SetText(std::to_string(r.wins));
        // Each count stands just above its bar.
        for (auto [bar, value] :
             {std::pair{slot.games, slot.gamesValue}, std::pair{slot.wins, slot.winsValue}}) {
            engine::RectTransform& v = engine::RectTransform::Of(*value->gameObject());
            const float plotHeight = engine::RectTransform::Of(*bar->gameObject()).sizeDelta().y;
            v.SetAnchoredPosition({v.anchoredPosition().x, plotHeight * bar->fillAmount() + kValueLift});
        }
    }

    const int maxFinish = *std::max_element(history.finishes.begin(), history.finishes.end());
    for (size_t f = 0; f < finishes.size(); ++f) {
        finishes[f].bar->SetFillAmount(Share(history.finishes[f], maxFinish));
        finishes[f].value->SetText(std::to_string(history.finishes[f]));
    }

    const std::vector<std::int64_t> gold = history.LastGold(kGoldGames);
    const bool hasGold = !gold.empty();
    if (noGoldText) noGoldText->gameObject()->SetActive(!hasGold);
    const GoldAxis axis = GoldAxisFor(gold);
    const std::vector<Vec2> points = GoldLinePoints(gold, axis);
    if (goldLine) {
        goldLine->SetPoints(points);
        goldLine->gameObject()->SetActive(hasGold);
    }
    for (size_t d = 0; d < goldDots.size(); ++d) {
        if (!goldDots[d]) continue;
        goldDots[d]->gameObject()->SetActive(d < points.size());
        if (d < points.size()) goldDots[d]->SetPoints({points[d]});
    }
    for (int t = 0; t < kGoldTicks; ++t) {
        engine::Text* tick = goldTicks[static_cast<size_t>(t)];
        if (!tick) continue;
        tick->gameObject()->SetActive(hasGold);
        // In long double: the range times the step could pass the 64-bit range.
        const auto step = static_cast<long double>(axis.high - axis.low) * t / (kGoldTicks - 1);
        const std::int64_t value = axis.low + static_cast<std::int64_t>(step);
        tick->SetText(GoldFormatter::FormatGold(value));
    }
    if (gameTicks[0]) {
        gameTicks[0]->gameObject()->SetActive(hasGold);
        gameTicks[0]->SetText("1");
    }
    if (gameTicks[1]) {
        gameTicks[1]->gameObject()->SetActive(gold.size() > 1);
        gameTicks[1]->SetText(std::to_string(gold.size()));
    }
}

// Creates the whole pop-up below the canvas and returns its main parts. The layer starts hidden
// and the builder calls neither Refresh nor Show, so the bars are empty and the counts blank until
// one of them runs.
StatisticsParts BuildStatisticsScreen(engine::Scene& scene, SceneObject& canvas) {
    Kit kit(scene);
    StatisticsParts parts;
    SceneObject& panel = kit.PopUp("StatisticsScreen", &canvas, kPanelSize);
    SceneObject* layer = panel.parent();
    layer->SetActive(false);
    // The controller sits on the layer, the panel's parent, and so belongs to the object that the
    // close button hides.
    auto& controller = layer->AddComponent<StatisticsController>();
    controller.layer = layer;
    parts.layer = layer;
    parts.panel = &panel;
    parts.controller = &controller;

    const Vec2 topLeft{0, 1};
    kit.KeyLabel("Title", &panel, {230, -44}, {400, 48}, "Statistics", 30, kGold, topLeft).SetBold(true);
    controller.summary =
        &kit.Label("Summary", &panel, {760, -44}, {520, 36}, "", 20, kInk, topLeft, Align::MiddleRight);
    parts.close = &kit.Button("CloseButton", &panel, {-36, -36}, {52, 52}, kButtonGrey, "", 24, kInk,
                              [layer] { layer->SetActive(false); }, {1, 1});
    kit.Label("Cross", parts.close->gameObject(), {0, 2}, {44, 44}, "\xc3\x97", 34, kInk).SetBold(true);  // ×

    engine::Text& empty = kit.KeyLabel("EmptyText", &panel, {0, 0}, {800, 120}, "Stats_Empty", 26, kInk);
    empty.SetWordWrap(true);
    controller.emptyText = &empty;

    // All three charts hang on this one object, so Show can hide them together, while the title,
    // the summary and the empty text stay outside it on the panel.
    SceneObject* charts =
        engine::RectTransform::Create(scene, "Charts", &panel, {0, 0}, {1, 1}, {}, {0, 0}).gameObject();
    controller.charts = charts;
    // Makes the part the charts have in common, a rounded ground with a title at the top, and
    // returns the box so that each block can add its own plot.
    const auto chart = [&](const std::string& name, Vec2 at, Vec2 size,
                           const std::string& titleKey) -> SceneObject& {
        SceneObject& box = *Box(scene, name, charts, at, size).gameObject();
        box.AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kChartGround)
            .SetSliced(engine::UIImage::kRoundedRectRadius);
        box.GetComponent<engine::UIImage>()->SetRaycastTarget(false);
        kit.KeyLabel("Title", &box, {size.x * 0.5f, -kChartTitle * 0.5f - 6}, {size.x - 24, kChartTitle},
                     titleKey, 20, kGold, topLeft)
            .SetBold(true);
        return box;
    };

    // --- Games and wins per room: a pair of bars per room over a labelled axis ---
    {
        SceneObject& box = chart("RoomsChart", kRoomsAt, kRoomsSize, "Stats_Rooms");
        // The plot: left of it the axis' top value, below it the room names.
        const Vec2 plotAt{64, -70}, plotSize{kRoomsSize.x - 84, 116};
        // The plot is 476 by 116 and ends 20 before the box's right side. Its lower edge lies at
        // 70 + 116 = 186 of 250, which leaves 64 for the room names and the legend.
        SceneObject& plot = *Box(scene, "Plot", &box, plotAt, plotSize).gameObject();
        Line(scene, "Axes", &plot, {{0, 1}, {0, 0}, {1, 0}}, kAxisInk, kAxis);
        controller.roomsMax = &kit.Label("AxisMax", &box, {plotAt.x - 26, plotAt.y}, {44, 22}, "", 18, kAxis,
                                         topLeft, Align::MiddleRight);
        kit.Label("AxisZero", &box, {plotAt.x - 26, plotAt.y - plotSize.y}, {44, 22}, "0", 18, kAxis, topLeft,
                  Align::MiddleRight);
        const float slot = plotSize.x / StatisticsController::kRoomSlots;
        // The two bars stand 1.1 bar widths apart and together cover 2.1 bars, or about 0.67 of
        // the slot; the rest separates neighbouring rooms.
        const float bar = slot * 0.32f;
        for (int s = 0; s < StatisticsController::kRoomSlots; ++s) {
            StatisticsController::RoomSlot& r = controller.rooms[static_cast<size_t>(s)];
            const float cx = slot * (static_cast<float>(s) + 0.5f);
            // Each root covers the whole plot and not just its slot, so the positions below count
            // from the plot's corner. Hiding the root removes a room's bars, counts and name in
            // one step.
            SceneObject& root = *engine::RectTransform::Create(scene, "Room" + std::to_string(s), &plot,
                                                               {0, 0}, {1, 1}, {}, {0, 0})
                                     .gameObject();
            r.root = &root;
            const Vec2 bottomLeft{0, 0};
            r.games = &Bar(kit, "Games", &root, {cx - bar * 0.55f, plotSize.y * 0.5f}, {bar, plotSize.y},
                           kGamesBar, bottomLeft, true);
            r.wins = &Bar(kit, "Wins", &root, {cx + bar * 0.55f, plotSize.y * 0.5f}, {bar, plotSize.y},
                          kWinsBar, bottomLeft, true);
            r.label = &kit.Label("Label", &root, {cx, -14}, {slot - 4, 22}, "", 17, kInk, bottomLeft);
            // Starts at the height for an empty bar; Show later changes only y. A width of 1.05
            // bars stays below the distance of 1.1, so the two counts of a room do not overlap.
            r.gamesValue = &kit.Label("GamesValue", &root, {cx - bar * 0.55f, kValueLift}, {bar * 1.05f, 18},
                                      "", 13, kGamesBar, bottomLeft);
            r.winsValue = &kit.Label("WinsValue", &root, {cx + bar * 0.55f, kValueLift}, {bar * 1.05f, 18},
                                     "", 13, kWinsBar, bottomLeft);
            root.SetActive(false);
        }
        // The legend, along the bottom of the chart.
        const Vec2 bottom{0, 0};
        // One legend entry: a colour swatch and, 84 to its right, the text. The two entries start
        // 190 apart, so a wider text box needs a larger distance too.
        const auto key = [&](const std::string& name, float x, Color color, const std::string& textKey) {
            kit.Rect(name, &box, {x, 16}, {16, 12}, bottom)
                .gameObject()
                ->AddComponent<engine::UIImage>(nullptr, color)
                .SetRaycastTarget(false);
            kit.KeyLabel(name + "Text", &box, {x + 84, 16}, {150, 22}, textKey, 17, kInk, bottom)
                .SetAlignment(Align::MiddleLeft);
        };
        key("GamesKey", 72, kGamesBar, "Stats_Games");
        key("WinsKey", 262, kWinsBar, "Stats_Wins");
    }

    // --- How rounds ended: one horizontal bar per finish type ---
    {
        SceneObject& box = chart("FinishChart", kFinishAt, kFinishSize, "Stats_Finishes");
        const float labelWidth = 150, rowHeight = 32, top = -56;
        const Vec2 plotAt{labelWidth + 24, top}, plotSize{kFinishSize.x - labelWidth - 90, rowHeight * 6};
        // Carries only the axis. The labels, bars and counts are children of the box, so their
        // positions include the plot's offset.
        SceneObject& plot = *Box(scene, "Plot", &box, plotAt, plotSize).gameObject();
        Line(scene, "Axis", &plot, {{0, 1}, {0, 0}}, kAxisInk, kAxis);
        // The row number selects both the text key and the entry of history.finishes, so the texts
        // and the counts must keep the same order. Six rows of 32 take 192 and end at 248 of the
        // box's 250.
        for (int f = 0; f < 6; ++f) {
            // The middle of the row: -72 for the first and -232 for the last.
            const float y = top - rowHeight * (static_cast<float>(f) + 0.5f);
            kit.KeyLabel("Label" + std::to_string(f), &box, {labelWidth * 0.5f + 16, y},
                         {labelWidth, rowHeight - 6}, "Stats_Finish_" + std::to_string(f), 18, kInk, topLeft)
                .SetAlignment(Align::MiddleRight);
            StatisticsController::FinishRow& row = controller.finishes[static_cast<size_t>(f)];
            row.bar = &Bar(kit, "Bar" + std::to_string(f), &box, {plotAt.x + plotSize.x * 0.5f + 2, y},
                           {plotSize.x - 4, rowHeight - 10}, kWinsBar, topLeft, false);
            row.value = &kit.Label("Value" + std::to_string(f), &box, {plotAt.x + plotSize.x + 32, y},
                                   {56, rowHeight - 6}, "", 18, kInk, topLeft, Align::MiddleLeft);
        }
    }

    // --- Gold after the last games: a line over labelled axes ---
    {
        SceneObject& box = chart("GoldChart", kGoldAt, kGoldSize, "Stats_Gold");
        const Vec2 plotAt{150, -52}, plotSize{kGoldSize.x - 190, 140};
        SceneObject& plot = *Box(scene, "Plot", &box, plotAt, plotSize).gameObject();
        Line(scene, "Grid", &plot, {{0, 0.5f}, {1, 0.5f}}, 1, Color::Rgb(200, 214, 200, 60));
        Line(scene, "GridTop", &plot, {{0, 1}, {1, 1}}, 1, Color::Rgb(200, 214, 200, 60));
        Line(scene, "Axes", &plot, {{0, 1}, {0, 0}, {1, 0}}, kAxisInk, kAxis);
        // The points are fractions of a rectangle inset from the plot, so the dots stay inside it.
        engine::RectTransform& inner =
            engine::RectTransform::Create(scene, "Inner", &plot, {0, 0}, {1, 1}, {}, {0, 0});
        // The insets of 6 above and below reappear in the tick positions further down; change them
        // together or the values no longer line up with the line.
        inner.Stretch(10, 6, 10, 6);
        controller.goldLine = &Line(scene, "GoldLine", inner.gameObject(), {}, 3, kLine);
        // Makes one dot for each game the chart can show, without points for now; Show gives each
        // used dot a single point in the same rectangle as the line.
        for (int d = 0; d < StatisticsController::kGoldGames; ++d) {
            controller.goldDots[static_cast<size_t>(d)] =
                &Line(scene, "Dot" + std::to_string(d), inner.gameObject(), {}, 9, Color::Rgb(255, 236, 170));
        }
        for (int t = 0; t < StatisticsController::kGoldTicks; ++t) {
            // Follows the inset rectangle and not the plot: the lowest tick is at -52 - 140 + 6 =
            // -186 and the highest 128 above it, at -58.
            const float y =
                plotAt.y - plotSize.y + 6 +
                (plotSize.y - 12) * static_cast<float>(t) / (StatisticsController::kGoldTicks - 1);
            controller.goldTicks[static_cast<size_t>(t)] =
                &kit.Label("GoldTick" + std::to_string(t), &box, {plotAt.x - 74, y}, {124, 22}, "", 18, kAxis,
                           topLeft, Align::MiddleRight);
        }
        // Puts the game numbers 14 below the plot, at -206, and the axis name 4 lower, still
        // inside the box height of 240.
        const float axisY = plotAt.y - plotSize.y - 14;
        controller.gameTicks[0] =
            &kit.Label("FirstGame", &box, {plotAt.x + 22, axisY}, {40, 20}, "", 17, kAxis, topLeft);
        controller.gameTicks[1] = &kit.Label("LastGame", &box, {plotAt.x + plotSize.x - 12, axisY}, {40, 20},
                                             "", 15, kAxis, topLeft);
        kit.KeyLabel("GameAxis", &box, {plotAt.x + plotSize.x * 0.5f, axisY - 4}, {240, 22},
                     "Stats_Game_Axis", 17, kAxis, topLeft);
        // Placed in the middle of the plot but attached to the box, so it does not depend on the
        // line and the dots that Show hides when there is no gold.
        engine::Text& noGold =
            kit.KeyLabel("NoGold", &box, {plotAt.x + plotSize.x * 0.5f, plotAt.y - plotSize.y * 0.5f},
                         {plotSize.x - 40, 40}, "Stats_No_Gold", 20, kInk, topLeft);
        controller.noGoldText = &noGold;
    }
    return parts;
}

}  // namespace okey
