/*
 * Describes the guide as data, builds it once as objects and then runs it. MakePages lists the
 * pages as text keys, arguments and example tiles; BuildHowToPlayScreen turns them into a hidden
 * layer with section buttons, page areas and tile pictures that have no sprite yet, and hands the
 * controller pointers to them. The controller fills in the texts whenever it is enabled, and
 * ShowPage switches pages and has PaintPage draw a page's tiles when they are first needed. The
 * controller's pages, sectionButtons and tilePictures share one index, so the builder has to add
 * to them in step. Point values in the texts come from the rules, the configuration or the example
 * tiles themselves.
 */
#include "game/menu/HowToPlayScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/GameConfiguration.h"
#include "game/config/TileConfiguration.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/GiftMarketWidgets.h"
#include "game/model/TileDeckTheme.h"
#include "game/model/TileThemeArt.h"
#include "game/profile/GameSettings.h"
#include "game/rules/Scoring.h"
#include "game/rules/TileFace.h"

namespace okey {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Align = engine::Text::Anchor;
using namespace menuwidgets;
using C = TileEColor;
using Kind = GuideTile::Kind;

// --- Layout (canvas units; the panel fits the 1280x720 reference with room to spare) ---
constexpr Vec2 kPanelSize{1200, 660};
// The list spans x 24 to 274 and the page 300 to 1176 of the panel's 1200. Heights are negative
// because y grows upwards from a top anchor. Seven sections reach down to 92 + 7 * 54 + 6 * 10 =
// 530 of 660.
constexpr float kListX = 24, kListWidth = 250, kListTop = -92, kListButtonHeight = 54, kListGap = 10;
constexpr Vec2 kPageAt{300, -80};  // from the panel's top-left corner
// The page ends 80 + 492 = 572 below the panel's top, which leaves 88 units for the buttons along
// the bottom.
constexpr Vec2 kPage{876, 492};
constexpr Vec2 kTile{40, 64};
constexpr float kTileGap = 4, kSignWidth = 36, kGroupGap = 22;
constexpr float kTitleHeight = 44, kTextTop = -54, kTextHeight = 130, kScoreTextHeight = 112;
// Examples start at -54 - 130 - 10 = -194. A row uses 92 of its 100 units (tile 64, gap 4, caption
// 24), so three rows end at 194 + 200 + 92 = 486, just inside the page's 492. A fourth would not
// fit.
constexpr float kExampleTop = kTextTop - kTextHeight - 10, kExampleHeight = 100, kCaptionHeight = 24;
constexpr float kRowHeight = 27;
constexpr Vec2 kNavButton{160, 50};
constexpr Color kSection = Color::Rgb(52, 92, 70), kSectionOn = Color::Rgb(236, 168, 40);
constexpr Color kDimText = Color::Rgb(200, 214, 200);

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The last field is what GuideValue adds up; a plain tile counts its own number.
GuideTile Face(int number, C color) {
    return {Kind::Face, number, color, number};
}
// Number and colour are fillers, since PaintPage draws this kind without them. standsFor is the
// number the tile replaces, and 0 is used for one lying on its own.
GuideTile Okey(int standsFor) {
    return {Kind::Okey, 0, C::Black, standsFor};
}
GuideTile Joker(int standsFor) {
    return {Kind::Joker, 0, C::Black, standsFor};
}
// Both ends are included: Run(4, 7, ...) gives four tiles, and from above to gives none.
std::vector<GuideTile> Run(int from, int to, C color) {
    std::vector<GuideTile> run;
    for (int n = from; n <= to; ++n) run.push_back(Face(n, color));
    return run;
}

// An opening with runs and groups worth more than the threshold.
std::vector<std::vector<GuideTile>> SerialOpening() {
    // Worth 46 + 33 + 24 = 103. The opening and folding pages both show this sum in a caption, so
    // a change here changes both, and the total has to stay above rules::kOpenSerialPoints.
    return {Run(10, 13, C::Red),
            {Face(11, C::Black), Face(11, C::Blue), Face(11, C::Yellow)},
            Run(7, 9, C::Blue)};
}

std::vector<GuidePage> MakePages() {
    const std::string open = std::to_string(rules::kOpenSerialPoints);
    const std::string pairs = std::to_string(rules::kOpenPairsCount);
    const std::string penalty = std::to_string(rules::kPenaltyPoints);
    const std::string okeyOnRack =
        std::to_string(GameConfiguration::Load().PenaltyForHavingAnOkeyOnBoardOnRoundEnd);
    std::vector<GuidePage> pages;

    GuidePage sets{"Guide_Sets_Title", "Guide_Sets_Text", {}, {}, {}, false};
    sets.examples.push_back({{Run(4, 7, C::Red)}, {}, "Guide_Sets_Run", {}});
    sets.examples.push_back({{{Face(9, C::Black), Face(9, C::Blue), Face(9, C::Red), Face(9, C::Yellow)}},
                             {},
                             "Guide_Sets_Group",
                             {}});
    sets.examples.push_back(
        {{{Face(12, C::Yellow), Face(13, C::Yellow), Face(1, C::Yellow)}}, {}, "Guide_Sets_Not", {}});
    pages.push_back(sets);

    GuidePage opening{"Guide_Open_Title", "Guide_Open_Text", {open, pairs}, {open, pairs}, {}, false};
    const auto serial = SerialOpening();
    opening.examples.push_back(
        {serial, {"+", "+"}, "Guide_Open_Serial", {std::to_string(GuideValue(serial))}});
    // There must be at least rules::kOpenPairsCount entries for the example to be complete, as the
    // loop stops at the end of the list. All eight pairs fill 14 + 8 * 84 + 7 * 22 = 840 of the
    // page's 876 units, so a ninth would run over.
    const std::pair<int, C> pairFaces[] = {{3, C::Red}, {8, C::Blue},  {12, C::Yellow}, {5, C::Black},
                                           {1, C::Red}, {10, C::Blue}, {6, C::Yellow},  {2, C::Black}};
    GuideExample pairsExample;
    for (int i = 0; i < rules::kOpenPairsCount && i < static_cast<int>(std::size(pairFaces)); ++i) {
        const auto [n, c] = pairFaces[i];
        pairsExample.groups.push_back({Face(n, c), Face(n, c)});
    }
    // One sign fewer than there are pairs; an empty sign is laid out as a plain gap.
    pairsExample.signs.assign(pairsExample.groups.size() - 1, "");
    pairsExample.captionKey = "Guide_Open_Pairs";
    // Counts the pairs really shown, so the caption agrees with the picture even if the list above
    // is the shorter one.
    pairsExample.captionArgs = {std::to_string(pairsExample.groups.size())};
    opening.examples.push_back(pairsExample);
    pages.push_back(opening);

    // The indicator yellow 6 makes yellow 7 the okey.
    constexpr int kIndicator = 6;
    const int okey = rules::NextNumber(kIndicator);
    GuidePage okeyPage{"Guide_Okey_Title", "Guide_Okey_Text", {}, {}, {}, false};
    okeyPage.examples.push_back({{{Face(kIndicator, C::Yellow)}, {Face(okey, C::Yellow)}},
                                 {"\xe2\x86\x92"},  // →
                                 "Guide_Okey_Indicator",
                                 {std::to_string(kIndicator), std::to_string(okey)}});
    okeyPage.examples.push_back({{{Face(3, C::Blue), Okey(4), Face(5, C::Blue)}}, {}, "Guide_Okey_Wild", {}});
    // With okey 7 this is 6, the joker as 7, and 8. The neighbours are plain sums, so the
    // indicator has to be one whose okey lies between 2 and 12.
    okeyPage.examples.push_back({{{Face(okey - 1, C::Yellow), Joker(okey), Face(okey + 1, C::Yellow)}},
                                 {},
                                 "Guide_Okey_Joker",
                                 {std::to_string(okey)}});
    pages.push_back(okeyPage);

    GuidePage adding{"Guide_Add_Title", "Guide_Add_Text", {}, {}, {}, false};
    adding.examples.push_back({{Run(5, 7, C::Red), {Face(8, C::Red)}}, {"+"}, "Guide_Add_End", {}});
    // Reads as a step: the run with an okey as 4, plus the real blue 4, becomes the run 3 to 5 and
    // a freed okey. Four groups need the three signs in this order.
    adding.examples.push_back(
        {{{Face(3, C::Blue), Okey(4), Face(5, C::Blue)}, {Face(4, C::Blue)}, Run(3, 5, C::Blue), {Okey(0)}},
         {"+", "\xe2\x86\x92", "+"},
         "Guide_Add_Swap",
         {}});
    pages.push_back(adding);

    GuidePage penalties{"Guide_Penalty_Title", "Guide_Penalty_Text", {}, {penalty, okeyOnRack}, {}, false};
    // The yellow 12 would continue the run 9 to 11; the empty sign sets it apart with a gap and no
    // plus.
    penalties.examples.push_back(
        {{Run(9, 11, C::Yellow), {Face(12, C::Yellow)}}, {""}, "Guide_Penalty_Discard", {penalty}});
    penalties.examples.push_back({{{Okey(0)}}, {}, "Guide_Penalty_Okey", {okeyOnRack}});
    // The same tile as the rack shows it, with the switch of the question before such a discard.
    GuideTile marked = Face(12, C::Yellow);
    // Makes the builder lay the penalty marker over this tile's picture.
    marked.penaltyMark = true;
    penalties.examples.push_back({{{marked}}, {}, "Guide_Penalty_Mark", {penalty}});
    // The builder puts the switch in the row of the page's last example, so the marked tile has to
    // stay last.
    penalties.penaltyQuestionSwitch = true;
    pages.push_back(penalties);

    GuidePage scoring{
        "Guide_Score_Title", "Guide_Score_Text", {}, {std::to_string(rules::kNotOpenedPoints)}, {}, true};
    // One group, so no sign is drawn; the caption shows 7 + 9 = 16.
    const std::vector<std::vector<GuideTile>> rack = {{Face(7, C::Black), Face(9, C::Red)}};
    scoring.examples.push_back({rack, {}, "Guide_Score_Rack", {std::to_string(GuideValue(rack))}});
    pages.push_back(scoring);

    GuidePage folding{"Guide_Fold_Title", "Guide_Fold_Text", {}, {}, {}, false};
    // The caption gets the value of the opening and that value plus one, here 103 and 104.
    const int opened = GuideValue(serial);
    folding.examples.push_back(
        {serial, {"+", "+"}, "Guide_Fold_Example", {std::to_string(opened), std::to_string(opened + 1)}});
    pages.push_back(folding);
    return pages;
}

// The number a finish's row shows for the finisher ("-101") and for the others ("x2").
std::string Signed(int points) {
    // A negative number brings its own sign and zero gets none: 101 gives "+101", -101 gives
    // "-101" and 0 gives "0".
    return points > 0 ? "+" + std::to_string(points) : std::to_string(points);
}

}  // namespace

const std::vector<GuidePage>& GuidePages() {
    // Made on the first call and kept, so the reference stays valid and the configured penalty is
    // read once. Only text keys are stored, which lets the language change later.
    static const std::vector<GuidePage> pages = MakePages();
    return pages;
}

// Adds the value and not the number, so an okey or joker counts as the tile it replaces: blue 3,
// okey as 4 and blue 5 give 12.
int GuideValue(const std::vector<std::vector<GuideTile>>& groups) {
    int sum = 0;
    for (const auto& group : groups)
        for (const GuideTile& t : group) sum += t.value;
    return sum;
}

// Puts args[i] in place of every {i}: "{0} / {1}" with 2 and 7 gives "2 / 7". A placeholder
// without an argument stays in the text, and an argument without a placeholder is ignored.
std::string FillArgs(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text, so an argument that contains its own
        // placeholder cannot loop for ever.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + args[i].size()))
            text.replace(at, placeholder.size(), args[i]);
    }
    return text;
}

// --- Controller ---

void HowToPlayController::OnEnable() {
    // Looked up again at each enabling, so the texts follow a language changed while the guide was
    // closed.
    for (const FilledText& f : filledTexts)
        if (f.text) f.text->SetText(FillArgs(Localized(f.key), f.args));
    // Read afresh because the setting may have been changed elsewhere since the guide was last
    // open.
    if (penaltyQuestionState) ShowPenaltyQuestionState(GameSettings::LoadCurrent().confirmPenaltyDiscard);
    // Comes back to the page that was open last, and fills in the page number, which is not among
    // filledTexts.
    ShowPage(page_);
}

void HowToPlayController::TogglePenaltyQuestion() {
    // Loads the current settings, flips one field and saves them all, so the other settings keep
    // their values.
    GameSettings settings = GameSettings::LoadCurrent();
    settings.confirmPenaltyDiscard = !settings.confirmPenaltyDiscard;
    settings.SaveCurrent();
    ShowPenaltyQuestionState(settings.confirmPenaltyDiscard);
}

void HowToPlayController::ShowPenaltyQuestionState(bool on) {
    if (penaltyQuestionState) penaltyQuestionState->SetText(Localized(on ? "Setting_On" : "Setting_Off"));
}

void HowToPlayController::Update() {
    // Arrow keys are ignored while the layer or one of its parents is hidden.
    if (!IsOpen()) return;
    if (engine::Input::GetKeyDown(engine::Key::Left)) ShowPage(page_ - 1);
    if (engine::Input::GetKeyDown(engine::Key::Right)) ShowPage(page_ + 1);
}

bool HowToPlayController::IsOpen() const {
    return layer && layer->activeInHierarchy();
}

void HowToPlayController::Open() {
    if (layer) layer->SetActive(true);
}

void HowToPlayController::Close() {
    // Returns when already closed, so onClose runs once for each closing.
    if (!layer || !layer->activeSelf()) return;
    layer->SetActive(false);
    if (onClose) onClose();
}

void HowToPlayController::ShowPage(int index) {
    if (pages.empty()) return;
    // Callers may pass an index just outside the range: Left on the first page asks for -1 and
    // stays at 0. The key handler and both buttons rely on this.
    page_ = std::clamp(index, 0, pageCount() - 1);
    for (int i = 0; i < pageCount(); ++i) {
        pages[static_cast<size_t>(i)]->SetActive(i == page_);
        // The section list may be shorter than the page list; pages without a button are simply
        // not highlighted.
        if (static_cast<size_t>(i) < sectionButtons.size())
            if (auto* face =
                    sectionButtons[static_cast<size_t>(i)]->gameObject()->GetComponent<engine::UIImage>())
                face->SetColor(i == page_ ? kSectionOn : kSection);
    }
    if (previous) previous->SetInteractable(page_ > 0);
    if (next) next->SetInteractable(page_ < pageCount() - 1);
    if (pageNumber)
        pageNumber->SetText(
            FillArgs(Localized("Guide_Page"), {std::to_string(page_ + 1), std::to_string(pageCount())}));
    PaintPage(page_);
}

void HowToPlayController::PaintPage(int index) {
    // Sized here and not at the start, because the builder fills tilePictures after the controller
    // exists.
    if (painted_.size() < tilePictures.size()) painted_.resize(tilePictures.size(), false);
    if (index < 0 || static_cast<size_t>(index) >= tilePictures.size() ||
        painted_[static_cast<size_t>(index)])
        return;
    painted_[static_cast<size_t>(index)] = true;
    // The deck the player has chosen, in the tile configuration's look.
    const TileDeckTheme& deck = TileDeckTheme::ForDeck(TileDeckTheme::ActiveDeckIndex());
    // A copy, since ApplyColors writes the deck's colours into it and the loaded configuration
    // must keep its own.
    TileConfiguration::TileTheme theme = TileConfiguration::Load().Theme;
    deck.ApplyColors(theme);
    for (TilePicture& p : tilePictures[static_cast<size_t>(index)]) {
        switch (p.tile.kind) {
            case Kind::Face:
                p.image->SetSprite(TileThemeArt::PaintFace(theme, p.tile.number, p.tile.color, deck));
                break;
            case Kind::Joker:
                p.image->SetSprite(TileThemeArt::PaintJoker(theme));
                break;
            case Kind::Okey:
                // The okey is drawn as the back of a tile, which is why its number and colour are
                // never read.
                p.image->SetSprite(TileThemeArt::PaintBack(theme, deck));
                break;
        }
    }
}

engine::SpritePtr PaintHelpIcon(Color ink) {
    auto img = std::make_shared<engine::Image>(64, 64, engine::Rgba8{0, 0, 0, 0});
    engine::Painter p(*img);
    // The hook: an arc over the top and right, down to the middle, then the stem and the dot.
    constexpr int kSteps = 14;
    Vec2 last{};
    for (int i = 0; i <= kSteps; ++i) {
        // Runs from 1.05 pi, left of the centre, over the top and round to -0.5 pi, straight below
        // it. With y growing downwards the last point is (32, 22 + 13) = (32, 35), where the stem
        // takes over.
        const float a = engine::math::kPi * (1.05f - 1.55f * static_cast<float>(i) / kSteps);
        const Vec2 q{32 + 14 * std::cos(a), 22 - 13 * std::sin(a)};
        if (i > 0) p.Line(last, q, 7, ink);
        last = q;
    }
    p.Line(last, {32, 38}, 7, ink);
    p.Line({32, 38}, {32, 42}, 7, ink);
    p.FillCircle({32, 53}, 4.5f, ink);
    return engine::MakeSprite(img, 100.0f);
}

// --- Builder ---

HowToPlayParts BuildHowToPlayScreen(engine::Scene& scene, SceneObject& canvas) {
    Kit kit(scene);
    HowToPlayParts parts;
    // PopUp returns the box; its parent is the dimmed layer, and that is what Open and Close
    // switch.
    SceneObject& panel = kit.PopUp("HowToPlayScreen", &canvas, kPanelSize);
    SceneObject* layer = panel.parent();
    // Hidden before the controller is added, so that OnEnable does its work at Open, when the
    // parts below have been handed over.
    layer->SetActive(false);
    auto& controller = layer->AddComponent<HowToPlayController>();
    controller.layer = layer;
    HowToPlayController* c = &controller;
    parts.layer = layer;
    parts.panel = &panel;
    parts.controller = c;

    const Vec2 topLeft{0, 1};
    kit.KeyLabel("Title", &panel, {kListX + kListWidth * 0.5f, -44}, {kListWidth, 48}, "How_To_Play", 30,
                 kGold, topLeft)
        .SetBold(true);
    parts.close = &kit.Button("CloseButton", &panel, {-36, -36}, {52, 52}, kButtonGrey, "", 24, kInk,
                              [c] { c->Close(); }, {1, 1});
    kit.Label("Cross", parts.close->gameObject(), {0, 2}, {44, 44}, "\xc3\x97", 34, kInk).SetBold(true);  // ×

    const std::vector<GuidePage>& pages = GuidePages();
    for (size_t i = 0; i < pages.size(); ++i) {
        const GuidePage& page = pages[i];
        // A copy for the button's action, which runs long after the loop has ended.
        const int index = static_cast<int>(i);
        // The section's button in the list on the left.
        const float y =
            kListTop - static_cast<float>(i) * (kListButtonHeight + kListGap) - kListButtonHeight * 0.5f;
        // Section i is centred at -119 - 64 * i: the first at -119, the second at -183.
        engine::Button& section = kit.Button(
            "Section" + std::to_string(i), &panel, {kListX + kListWidth * 0.5f, y},
            {kListWidth, kListButtonHeight}, kSection, "", 17, kInk, [c, index] { c->ShowPage(index); },
            topLeft);
        // The empty key leaves this label blank. Its text goes through filledTexts instead,
        // because a title can take arguments, which the kit's key labels do not offer.
        engine::Text& sectionText = *section.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
        sectionText.SetWordWrap(true);
        sectionText.SetBestFit(true, 11);
        controller.filledTexts.push_back({&sectionText, page.titleKey, page.titleArgs});
        controller.sectionButtons.push_back(&section);

        // The page.
        engine::RectTransform& area = engine::RectTransform::Create(scene, "Page" + std::to_string(i), &panel,
                                                                    topLeft, topLeft, kPageAt, kPage, {0, 1});
        SceneObject* p = area.gameObject();
        controller.pages.push_back(p);
        engine::Text& title = kit.Label("Title", p, {kPage.x * 0.5f, -kTitleHeight * 0.5f},
                                        {kPage.x, kTitleHeight}, "", 28, kGold, topLeft, Align::MiddleLeft);
        title.SetBold(true);
        controller.filledTexts.push_back({&title, page.titleKey, page.titleArgs});
        // The scoring page gets a shorter text so that its table and an example fit below.
        const float textHeight = page.scoringTable ? kScoreTextHeight : kTextHeight;
        engine::Text& text = kit.Label("Text", p, {kPage.x * 0.5f, kTextTop - textHeight * 0.5f},
                                       {kPage.x, textHeight}, "", 21, kInk, topLeft, Align::UpperLeft);
        text.SetWordWrap(true);
        text.SetBestFit(true, 13);
        controller.filledTexts.push_back({&text, page.textKey, page.textArgs});

        float top = kExampleTop;
        if (page.scoringTable) {
            // Finish types with the finisher's points and the others' factor; the stock last.
            top = kTextTop - textHeight - 10;
            // The labels fill x 12 to 552, the finisher's column 570 to 710 and the others' 720 to
            // 860, all inside the page's 876.
            const float labelX = 12, finisherX = 640, othersX = 790;
            // Names the cells name + "Label", "Finisher" and "Others"; the lookups below depend on
            // these names. The dark strip behind a row takes no clicks, and the header has none.
            const auto row = [&](const std::string& name, float rowY, const std::string& label,
                                 const std::string& finisher, const std::string& others, Color ink) {
                if (name != "Header")
                    kit.Panel(name, p, {kPage.x * 0.5f, rowY}, {kPage.x, kRowHeight - 3},
                              Color::Rgb(0, 0, 0, 70), topLeft)
                        .SetRaycastTarget(false);
                kit.Label(name + "Label", p, {labelX + 270, rowY}, {540, kRowHeight - 4}, label, 17, ink,
                          topLeft, Align::MiddleLeft);
                kit.Label(name + "Finisher", p, {finisherX, rowY}, {140, kRowHeight - 4}, finisher, 17, ink,
                          topLeft);
                kit.Label(name + "Others", p, {othersX, rowY}, {140, kRowHeight - 4}, others, 17, ink,
                          topLeft);
            };
            // Built blank; its three cells are then found by name and put in filledTexts, so they
            // follow the language.
            row("Header", top - kRowHeight * 0.5f, "", "", "", kDimText);
            const std::pair<const char*, const char*> headers[] = {{"HeaderLabel", "Guide_Score_Finish"},
                                                                   {"HeaderFinisher", "Guide_Score_Finisher"},
                                                                   {"HeaderOthers", "Guide_Score_Others"}};
            for (const auto& [cell, key] : headers)
                controller.filledTexts.push_back(
                    {p->FindChild(cell, false)->GetComponent<engine::Text>(), key, {}});
            // Finish types by number, with 0 moved to the end. The same number forms the row's
            // name and its text key, such as "Guide_Finish_3", so renumbering the type needs the
            // language keys changed as well.
            const int order[] = {1, 2, 3, 4, 5, 0};
            for (int k = 0; k < 6; ++k) {
                const auto f = static_cast<rules::FinishType>(order[k]);
                // The header is centred half a row below top, so the first finish comes at one and
                // a half: -176 - 40.5 = -216.5.
                const float rowY = top - kRowHeight * (static_cast<float>(k) + 1.5f);
                const int finisher = rules::FinisherPoints(f);
                const std::string name = "Finish" + std::to_string(order[k]);
                // Type 0 shows a dash in place of the finisher's points.
                row(name, rowY, "", order[k] == 0 ? "\xe2\x80\x94" : Signed(finisher),  // —
                    "\xc3\x97" + std::to_string(rules::OthersFactor(f)), kInk);         // ×
                controller.filledTexts.push_back({p->FindChild(name + "Label")->GetComponent<engine::Text>(),
                                                  "Guide_Finish_" + std::to_string(order[k]),
                                                  {}});
            }
            // Seven rows, the header and six finishes, plus a gap: 189 + 12 takes top from -176 to
            // -377, and the example's 92 units then end at -469 of 492.
            top -= kRowHeight * 7 + 12;
        }

        std::vector<HowToPlayController::TilePicture> pictures;
        for (size_t e = 0; e < page.examples.size(); ++e) {
            const GuideExample& ex = page.examples[e];
            SceneObject* rowObject =
                engine::RectTransform::Create(scene, "Example" + std::to_string(e), p, topLeft, topLeft,
                                              {0, top}, {kPage.x, kExampleHeight}, {0, 1})
                    .gameObject();
            // The left edge of the next tile or sign; it moves right as the row is laid out.
            float x = 14;
            for (size_t g = 0; g < ex.groups.size(); ++g) {
                if (g > 0) {
                    // A missing sign counts as an empty one: the groups are then 22 units apart,
                    // while a drawn sign takes 36.
                    const std::string& sign = g - 1 < ex.signs.size() ? ex.signs[g - 1] : std::string();
                    if (sign.empty()) {
                        x += kGroupGap;
                    } else {
                        kit.Label("Sign" + std::to_string(g), rowObject,
                                  {x + kSignWidth * 0.5f, -kTile.y * 0.5f}, {kSignWidth, kTile.y}, sign, 28,
                                  kGold, topLeft)
                            .SetBold(true);
                        x += kSignWidth;
                    }
                }
                for (size_t t = 0; t < ex.groups[g].size(); ++t) {
                    // Created without a sprite. PaintPage paints it when its page is first shown,
                    // so building the screen does not paint every tile.
                    engine::UIImage& image =
                        kit.Picture("Tile" + std::to_string(g) + "_" + std::to_string(t), rowObject,
                                    {x + kTile.x * 0.5f, -kTile.y * 0.5f}, kTile, nullptr, topLeft);
                    pictures.push_back({&image, ex.groups[g][t]});
                    if (ex.groups[g][t].penaltyMark) {
                        // Painted once and shared by all marks. The mark is a child of the tile's
                        // picture, so it stays centred on it.
                        static const engine::SpritePtr mark = TileThemeArt::PaintPenaltyMarker();
                        kit.Picture("Mark", image.gameObject(), {0, 0},
                                    kTile * TileThemeArt::kPenaltyMarkScale, mark)
                            .SetRaycastTarget(false);
                    }
                    // The gap follows every tile but the last of its group, so three tiles take 3
                    // * 40 + 2 * 4 = 128 units.
                    x += kTile.x + (t + 1 < ex.groups[g].size() ? kTileGap : 0);
                }
            }
            engine::Text& caption =
                kit.Label("Caption", rowObject, {kPage.x * 0.5f, -kTile.y - 4 - kCaptionHeight * 0.5f},
                          {kPage.x - 28, kCaptionHeight}, "", 18, kDimText, topLeft, Align::MiddleLeft);
            controller.filledTexts.push_back({&caption, ex.captionKey, ex.captionArgs});
            if (page.penaltyQuestionSwitch && e + 1 == page.examples.size()) {
                // Beside the marked tile: the question's label and its On / Off button.
                kit.KeyLabel("AskLabel", rowObject, {400, -kTile.y * 0.5f}, {540, kTile.y},
                             "Guide_Penalty_Ask", 19, kInk, topLeft);
                engine::Button& toggle = kit.Button(
                    "AskSwitch", rowObject, {760, -kTile.y * 0.5f}, {130, 46}, kButtonGold, "", 20, kDarkInk,
                    [c] { c->TogglePenaltyQuestion(); }, topLeft);
                // Set only by a page with the switch; where it stays null,
                // ShowPenaltyQuestionState does nothing.
                controller.penaltyQuestionState =
                    toggle.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
            }
            top -= kExampleHeight;
        }
        // Added even when a page has no tiles, so that index i here is still page i.
        controller.tilePictures.push_back(std::move(pictures));
    }

    // Previous, the page number and Next along the bottom of the page.
    const Vec2 bottomRight{1, 0};
    // Measured from the right edge, Previous spans -460 to -300, the number -300 to -220 and Next
    // -220 to -60. They touch, so widening one means moving the others.
    controller.previous = &kit.Button(
        "Previous", &panel, {-380, 46}, kNavButton, kButtonGrey, "Guide_Previous", 22, kInk,
        [c] { c->ShowPage(c->page() - 1); }, bottomRight);
    controller.pageNumber = &kit.Label("PageNumber", &panel, {-260, 46}, {80, 40}, "", 22, kInk, bottomRight);
    controller.next = &kit.Button(
        "Next", &panel, {-140, 46}, kNavButton, kButtonGold, "Guide_Next", 22, kDarkInk,
        [c] { c->ShowPage(c->page() + 1); }, bottomRight);
    return parts;
}

}  // namespace okey
