#include "game/scenes/DealSealViews.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/flow/RoundDetails.h"
#include "game/flow/Scoreboard.h"
#include "game/localization/LocalizedText.h"
#include "game/scenes/SceneUi.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// --- Layout (canvas units; the table's canvas is 1280x720, Fit) ---
// The seal's label: in the gap between the table's bottom edge (-79) and the top of the stock and
// the indicator (-111.6), over the stock (see the table's layout test).
constexpr Vec2 kSealLabel{0, -96};
constexpr Vec2 kSealLabelSize{260, 22};
// 10 pixels in an 800x600 window (a canvas scale of 0.625), never shrunk below that.
constexpr float kSealTextSize = 16;
// The score table's panel grows by this much at its bottom, where the seal's lines go: the opened
// seal (its salt is long) and the note under it wrap onto two lines each instead of shrinking, so
// that they keep 10 pixels in an 800x600 window; the hint keeps one line.
constexpr float kPanelGrowth = 104;
constexpr float kRevealY = -588, kCheckY = -630, kHintY = -666;
constexpr Vec2 kLineSize{760, 22};
constexpr Vec2 kTwoLineSize{760, 42};
// The details view, over the score table's panel.
constexpr Vec2 kDetailsSize{860, 520};
constexpr float kDetailsTitleY = -36, kTileRowY = -104, kFirstLineY = -176, kLineStep = 34;
// The deal's two texts, under the score's lines and over the back button, two lines each.
constexpr float kDealRevealY = -386, kDealCheckY = -428;
constexpr int kDetailLines = 6;

constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kGold = Color::Rgb(255, 206, 84);
constexpr Color kSoft = Color::Rgb(200, 215, 200);

using Ui = SceneUi<Vec2{0.5f, 1.0f}>;

engine::Text& AddText(engine::Scene& scene, SceneObject* parent, const std::string& name, Vec2 at, Vec2 size,
                      float fontSize, Color color,
                      engine::Text::Anchor align = engine::Text::Anchor::MiddleCenter) {
    RectTransform& r = RectTransform::Create(scene, name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, at, size);
    auto& t = r.gameObject()->AddComponent<engine::Text>("", fontSize, color, align);
    t.SetWordWrap(false);
    t.SetBestFit(true, fontSize * 0.6f);
    return t;
}

void Grow(SceneObject* o, float by) {
    if (!o) return;
    if (auto* rect = o->GetComponent<RectTransform>()) rect->SetSizeDelta(rect->sizeDelta() + Vec2{0, by});
}

}  // namespace

engine::Text& BuildDealSealLabel(engine::Scene& scene, SceneObject& canvas) {
    RectTransform& r = RectTransform::Create(scene, "DealSeal", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f},
                                             kSealLabel, kSealLabelSize);
    auto& t = r.gameObject()->AddComponent<engine::Text>("", kSealTextSize, kSoft);
    t.SetWordWrap(false);
    t.SetBestFit(true, kSealTextSize);
    t.SetRaycastTarget(false);
    r.gameObject()->SetActive(false);
    return t;
}

void AddRoundDetails(engine::Scene& scene, Scoreboard& board) {
    SceneObject* root = board.gameObject();
    SceneObject* panel = root->FindChild("Panel");
    if (!panel) return;
    // The panel is centred, its children placed from its top: growing it moves its top up by half
    // the growth and leaves room at the bottom.
    Grow(panel, kPanelGrowth);
    if (SceneObject* win = root->FindChild("WinBackground")) {
        Grow(win, kPanelGrowth);
        Grow(win->FindChild("WinGlow"), kPanelGrowth);
    }

    board.dealReveal =
        &AddText(scene, panel, "DealReveal", {0, kRevealY}, kTwoLineSize, kSealTextSize, kSoft);
    board.dealReveal->SetWordWrap(true);
    board.dealReveal->SetBestFit(true, kSealTextSize);
    // In a player's words; the command itself is in the round details.
    engine::Text& check =
        AddText(scene, panel, "DealCheck", {0, kCheckY}, kTwoLineSize, kSealTextSize, kSoft);
    check.SetWordWrap(true);
    check.SetBestFit(true, kSealTextSize);
    check.gameObject()->AddComponent<LocalizedTextGUI>("Deal_Seal_Player_Note",
                                                       LocalizationManager::TextType::NORMAL);
    board.dealCheck = check.gameObject();
    engine::Text& hint = AddText(scene, panel, "DetailsHint", {0, kHintY}, kLineSize, 16, kGold);
    hint.gameObject()->AddComponent<LocalizedTextGUI>("Details_Hint", LocalizationManager::TextType::NORMAL);
    board.detailsHint = hint.gameObject();
    board.dealReveal->gameObject()->SetActive(false);
    board.dealCheck->SetActive(false);
    board.detailsHint->SetActive(false);

    // Each name opens its seat's details: a faint face over the name takes the press.
    Scoreboard* b = &board;
    if (board.nameRow) {
        for (int s = 0; s < 4; ++s) {
            SceneObject* name = board.nameRow->FindChild("Name" + std::to_string(s));
            if (!name) continue;
            RectTransform& face =
                RectTransform::Create(scene, "DetailsButton", name, {0, 0}, {1, 1}, {}, {0, 0});
            auto& image = face.gameObject()->AddComponent<engine::UIImage>(
                engine::UIImage::RoundedRectSprite(), Color{1, 1, 1, 0.08f});
            image.SetSliced(engine::UIImage::kRoundedRectRadius);
            face.gameObject()->AddComponent<engine::Button>().onClick().AddListener(
                [b, s] { b->ShowDetails(s); });
        }
    }

    // The details view: over the panel, with its own backdrop taking every press.
    RectTransform& viewRect = RectTransform::Create(scene, "RoundDetails", root, {0, 0}, {1, 1}, {}, {0, 0});
    SceneObject& view = *viewRect.gameObject();
    view.AddComponent<engine::UIImage>(nullptr, Color{0, 0, 0, 0.45f});
    Ui ui(scene);
    engine::UIImage& box =
        ui.Panel("Panel", &view, {0, 0}, kDetailsSize, Color::Rgb(18, 40, 30), {0.5f, 0.5f});
    SceneObject* frame = box.gameObject();
    RoundDetails& details = view.AddComponent<RoundDetails>();
    details.title = &AddText(scene, frame, "Title", {0, kDetailsTitleY}, {700, 40}, 26, kGold);
    details.title->SetBold(true);
    details.tileRow = &RectTransform::Create(scene, "Tiles", frame, {0.5f, 1.0f}, {0.5f, 1.0f},
                                             {0, kTileRowY}, {kDetailsSize.x - 20, 80});
    for (int k = 0; k < kDetailLines; ++k)
        details.lines.push_back(&AddText(scene, frame, "Line" + std::to_string(k),
                                         {0, kFirstLineY - kLineStep * static_cast<float>(k)}, {680, 30}, 19,
                                         kInk, engine::Text::Anchor::MiddleLeft));
    details.dealReveal = &AddText(scene, frame, "DealReveal", {0, kDealRevealY}, {kDetailsSize.x - 40, 40},
                                  kSealTextSize, kSoft);
    details.dealReveal->SetWordWrap(true);
    details.dealReveal->SetBestFit(true, kSealTextSize);
    engine::Text& command =
        AddText(scene, frame, "DealCheck", {0, kDealCheckY}, {kDetailsSize.x - 40, 40}, kSealTextSize, kSoft);
    command.SetWordWrap(true);
    command.SetBestFit(true, kSealTextSize);
    command.gameObject()->AddComponent<LocalizedTextGUI>("Deal_Seal_How_To_Check",
                                                         LocalizationManager::TextType::NORMAL);
    details.dealCheck = command.gameObject();
    details.dealReveal->gameObject()->SetActive(false);
    details.dealCheck->SetActive(false);
    RoundDetails* d = &details;
    engine::UIImage& back = ui.Panel("BackButton", frame, {0, -kDetailsSize.y + 40}, {200, 48},
                                     Color::Rgb(58, 96, 74), {0.5f, 1.0f});
    back.gameObject()->AddComponent<engine::Button>().onClick().AddListener([d] { d->Hide(); });
    engine::Text& backLabel = AddText(scene, back.gameObject(), "Text", {0, -24}, {180, 40}, 22, kInk);
    backLabel.SetBold(true);
    backLabel.gameObject()->AddComponent<LocalizedTextGUI>("Details_Close",
                                                           LocalizationManager::TextType::NORMAL);
    board.details = &details;
    view.SetActive(false);
}

}  // namespace okey
