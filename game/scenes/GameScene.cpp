// Scene 2, the game table, built as an editor would: the profile store and the menu-to-game state
// (made here when the scene is entered without the menu), the tile model (GameTableBuilder), the
// player cards, the screen UI (opening thresholds, table gold and pot, the user's buttons, the
// message box, the pot celebration, the score table) and the game manager wired to all of it.
//
// Screen layout: a 1280x720 canvas (Fit) over a world camera that keeps 17.78 x 10 units in view, so
// one world unit is 72 canvas units in every window and the world point (x, y) lies 72 (x, y) from
// the canvas centre.
#include "game/scenes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "engine/ui/UIImage.h"
#include "game/config/Avatars.h"
#include "game/config/ConfigManager.h"
#include "game/config/DataContainer.h"
#include "game/economy/GameDynamics.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/flow/PopUpMessage.h"
#include "game/flow/PotBroken.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/flow/Scoreboard.h"
#include "game/flow/TableCues.h"
#include "game/flow/TurnIndicator.h"
#include "game/localization/LocalizedText.h"
#include "game/model/Layout.h"
#include "game/model/PlayerCard.h"
#include "game/model/Seat.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/TileDeckTheme.h"
#include "game/model/TilePile.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/AutoplayContinue.h"
#include "game/scenes/AvatarArt.h"
#include "game/scenes/DealSealViews.h"
#include "game/scenes/GameControls.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/TableGuide.h"
#include "game/scenes/TableHints.h"
#include "game/scenes/TableSoundSwitch.h"
#include "game/services/LaunchOptions.h"
#include "game/services/ProcessServices.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// --- Layout ---
constexpr Vec2 kCanvas{1280, 720};
// Controls that belong to the table are placed from the canvas centre, which lies over the world's
// centre at 72 canvas units per world unit in every window (engine::ScreenLayout); those that
// belong to the window anchor at its corners. The band between the rack (top edge -220) and the
// table (bottom edge -79) holds the stock and the indicator in the middle and the user's buttons
// (GameControls) in two rows left of them and in the upper row right of them; the displays, each
// with its caption over its value, take the lower row on the right.
const Vec2 kCentre{0.5f, 0.5f};
// Captions are 16 canvas units: 10 pixels in an 800x600 window (a canvas scale of 0.625), never
// shrunk below that.
constexpr float kHudY = -190;
constexpr float kBadgeHeight = 48;
constexpr Vec2 kSerialBadge{100, kHudY}, kSerialBadgeSize{70, kBadgeHeight};
constexpr Vec2 kDoubleBadge{178, kHudY}, kDoubleBadgeSize{80, kBadgeHeight};
constexpr Vec2 kTableGold{270, kHudY};
constexpr Vec2 kPot{374, kHudY};
constexpr Vec2 kGoldBoxSize{100, kBadgeHeight};
constexpr float kCaptionSize = 16, kCaptionY = 12, kValueY = -9;
constexpr Vec2 kCornerButtonSize{56, 56};
constexpr Vec2 kScoreButton{-34, -34};  // from the top-right corner
constexpr Vec2 kMessage{0, 160};
constexpr Vec2 kMessageSize{640, 56};
constexpr Vec2 kOkeyHint{0, 40};
constexpr Vec2 kOkeyHintSize{640, 92};
constexpr Vec2 kPanelSize{820, 600};
// Score table columns: the round number, then seats 0..3.
constexpr float kColumnX[5] = {-300, -150, 0, 150, 300};
constexpr Vec2 kBoardButtonSize{220, 56};
constexpr float kBoardButtonX = 230;

// --- Colours ---
constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kGold = Color::Rgb(255, 206, 84);
constexpr Color kPanel = Color::Rgb(24, 52, 38);
constexpr Color kBadge = Color::Rgb(20, 30, 24, 210);
constexpr Color kButton = Color::Rgb(236, 160, 40);
constexpr Color kButtonDark = Color::Rgb(58, 96, 74);
constexpr Color kButtonInk = Color::Rgb(50, 28, 4);

// World units of a player card (the room Layout keeps for one).
constexpr Vec2 kCardSize = layout::kPlayerCardSize;

// --- Generated art ---

engine::ImagePtr NewImage(int w, int h) {
    return std::make_shared<engine::Image>(w, h);
}

engine::SpritePtr Felt() {
    const Vec2 size{18.2f, 10.4f};
    constexpr float ppu = 40.0f;
    const int w = static_cast<int>(size.x * ppu), h = static_cast<int>(size.y * ppu);
    auto img = NewImage(w, h);
    {
        engine::Painter p(*img);
        p.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, Color::Rgb(26, 96, 56));
    }
    // A light vignette and a fixed fine grain so the cloth does not look flat.
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            engine::Rgba8& px = img->at(x, y);
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            uint32_t n = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
            n = (n ^ (n >> 13)) * 0x5bd1e995u;
            const float grain = ((n >> 24) & 0xFF) / 255.0f - 0.5f;
            const float k = 1.1f - 0.35f * std::sqrt(dx * dx + dy * dy) + grain * 0.05f;
            px.r = static_cast<uint8_t>(std::fmin(255.0f, px.r * k));
            px.g = static_cast<uint8_t>(std::fmin(255.0f, px.g * k));
            px.b = static_cast<uint8_t>(std::fmin(255.0f, px.b * k));
        }
    }
    img->Touch();
    return engine::MakeSprite(img, ppu);
}

engine::SpritePtr PaintCardBack() {
    constexpr float ppu = 100.0f;
    const int w = static_cast<int>(kCardSize.x * ppu), h = static_cast<int>(kCardSize.y * ppu);
    auto img = NewImage(w, h);
    engine::Painter p(*img);
    p.FillRoundedRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, 22, Color::Rgb(10, 24, 16, 170));
    p.StrokeRoundedRect({1.5f, 1.5f, w - 3.0f, h - 3.0f}, 21, 3, Color::Rgb(220, 190, 120, 200));
    return engine::MakeSprite(img, ppu);
}

engine::SpritePtr PaintCoin() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.FillCircle({32, 32}, 31, Color::Rgb(176, 118, 20));
    p.FillCircle({32, 32}, 26, Color::Rgb(255, 204, 64));
    p.StrokeCircle({32, 32}, 19, 3, Color::Rgb(214, 150, 30));
    p.FillEllipse({25, 23}, {7, 4}, Color::Rgb(255, 240, 180));
    return engine::MakeSprite(img, 64.0f);
}

engine::SpritePtr PaintPot() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.FillEllipse({32, 40}, {27, 22}, Color::Rgb(150, 82, 40));
    p.FillRoundedRect({14, 10, 36, 12}, 5, Color::Rgb(120, 62, 30));
    p.FillEllipse({32, 13}, {16, 4}, Color::Rgb(255, 204, 64));
    p.FillEllipse({24, 34}, {5, 9}, Color::Rgb(190, 120, 70));
    return engine::MakeSprite(img, 64.0f);
}

// Three lines: the score table.
engine::SpritePtr PaintListIcon() {
    auto img = NewImage(48, 48);
    engine::Painter p(*img);
    for (int i = 0; i < 3; ++i) {
        const float y = 13.0f + 11.0f * static_cast<float>(i);
        p.FillCircle({11, y}, 3, kInk);
        p.Line({18, y}, {39, y}, 4, kInk);
    }
    return engine::MakeSprite(img, 48.0f);
}

// A soft rounded light of the given world size: bright in the middle, fading to its edge.
engine::SpritePtr PaintGlow(Vec2 size, Color color) {
    constexpr float ppu = 60.0f;
    const int w = static_cast<int>(size.x * ppu), h = static_cast<int>(size.y * ppu);
    auto img = NewImage(w, h);
    {
        engine::Painter p(*img);
        p.Clear(Color::Clear());
        constexpr int kSteps = 6;
        for (int i = 0; i < kSteps; ++i) {
            const float inset = 2.0f * static_cast<float>(i);
            Color c = color;
            c.a = 0.16f;
            p.FillRoundedRect({inset, inset, w - 2 * inset, h - 2 * inset}, 16 - inset, c);
        }
    }
    return engine::MakeSprite(img, ppu);
}

// A light object under a piece, off until the turn indicator switches it on.
SceneObject* AddLight(engine::Scene& scene, SceneObject& parent, const char* name, engine::SpritePtr sprite,
                      Vec2 size, int order) {
    SceneObject& o = scene.Create(name, &parent);
    o.AddComponent<engine::SpriteRenderer>(std::move(sprite), order).SetDrawSize(size);
    o.SetActive(false);
    return &o;
}

// --- UI building blocks ---

class Ui : public SceneUi<Vec2{0, 0}> {
  public:
    explicit Ui(engine::Scene& scene) : SceneUi(scene) {}

    engine::Text& Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                        const std::string& text, float fontSize, Color color = kInk, Vec2 anchor = {0, 0},
                        engine::Text::Anchor align = engine::Text::Anchor::MiddleCenter) {
        RectTransform& r = Rect(name, parent, pos, size, anchor);
        auto& t = r.gameObject()->AddComponent<engine::Text>(text, fontSize, color, align);
        t.SetWordWrap(false);
        t.SetBestFit(true, fontSize * 0.6f);
        return t;
    }
    // A label whose text comes from the language files.
    engine::Text& KeyLabel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                           const std::string& key, float fontSize, Color color = kInk, Vec2 anchor = {0, 0}) {
        engine::Text& t = Label(name, parent, pos, size, "", fontSize, color, anchor);
        t.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
        return t;
    }
    // A button with a text label ("Text" child); key names the label's text, if any.
    engine::Button& Button(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color,
                           const std::string& key, float fontSize, Color ink, std::function<void()> onClick,
                           Vec2 anchor = {0, 0}) {
        engine::UIImage& face = Panel(name, parent, pos, size, color, anchor);
        SceneObject* o = face.gameObject();
        auto& b = o->AddComponent<engine::Button>();
        b.onClick().AddListener(std::move(onClick));
        RectTransform& lr = RectTransform::Create(scene_, "Text", o, {0, 0}, {1, 1}, {}, {-8, -4});
        auto& label = lr.gameObject()->AddComponent<engine::Text>("", fontSize, ink);
        label.SetBold(true);
        label.SetWordWrap(false);
        label.SetBestFit(true, fontSize * 0.6f);
        if (!key.empty())
            lr.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
        return b;
    }
    engine::Button& IconButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                               engine::SpritePtr icon, std::function<void()> onClick, Vec2 anchor = {0, 0}) {
        engine::UIImage& face = Panel(name, parent, pos, size, kButtonDark, anchor);
        auto& b = face.gameObject()->AddComponent<engine::Button>();
        b.onClick().AddListener(std::move(onClick));
        Picture("Icon", face.gameObject(), {0, 0}, size * 0.8f, std::move(icon), {0.5f, 0.5f});
        return b;
    }
};

// --- Scene-crossing state when the game scene is entered without the menu ---

// Holds the menu-to-game state when no menu made one (the game scene entered directly).
class SceneState : public engine::Component {
  public:
    void Awake() override {
        if (data_.Register())
            gameObject()->DontDestroyOnLoad();
        else
            gameObject()->Destroy();
    }

  private:
    DataContainer data_;
};

// Prepares what the menu's Play would have when the scene is entered directly (no opponents were
// generated): room 0 at its minimum bet, the avatar catalogue and three generated opponents. Runs
// before the stock shuffles, as Play comes before the scene loads.
class EnterWithoutMenu : public engine::Component {
  public:
    void Awake() override {
        DataContainer* data = DataContainer::Instance();
        ProfileOwner* store = ProfileOwner::Inst();
        if (!data) return;
        if (!data->AvatarsSO) data->AvatarsSO = &GeneratedAvatars();
        // A resumed game brings its own room, bet and opponents; the menu's Play has generated the
        // opponents (its bet is 0 for the very first game, which the privacy screen starts before
        // any room was chosen: that game is played for nothing, not for room 0's minimum).
        if (data->CurrentBet > 0 || data->BotInfos[0].has_value() || GameInProgress::HasPending()) return;
        const RoomData& room = GameDynamics::ROOMS[0];
        data->RoomIndex = 0;
        data->CurrentMinBet = room.MinBet;
        data->CurrentBet = room.MinBet;
        if (store) {
            data->PlayerAvatar = data->AvatarsSO->GetUserAvatar(store->PlayerData().AvatarIndex);
            GameDynamics::GenerateBot(*data, store->PlayerData());
            // The menu never lets a bet exceed the gold; without it, bet what there is, so the
            // stake can never take the user's gold below zero.
            const std::int64_t gold = std::max<std::int64_t>(0, store->PlayerData().CurrentGold);
            if (gold < data->CurrentBet) {
                engine::Log::Warn("only {} gold for a bet of {}: betting {}", gold, data->CurrentBet, gold);
                data->CurrentBet = static_cast<int>(gold);
            }
        }
        engine::Log::Info("game scene entered without the menu: room 0, bet {}", data->CurrentBet);
    }
};

void EnableUserControls(const TableContext& table) {
    if (GameManager* gm = table.Manager(); gm && gm->userPlayerController)
        gm->userPlayerController->EnableControl(true);
}

// --- Parts of the scene ---

void BuildPlayerCard(engine::Scene& scene, SceneObject& card, const engine::SpritePtr& back) {
    auto& bg = scene.Create("Background", &card).AddComponent<engine::SpriteRenderer>(back, -6);
    bg.SetDrawSize(kCardSize);
    auto& avatar =
        scene.Create("Avatar", &card, {-0.77f, 0.0f}).AddComponent<engine::SpriteRenderer>(nullptr, -5);
    avatar.SetDrawSize({0.92f, 0.92f});
    auto text = [&](const char* name, float y, float size, Color color, bool bold) {
        auto& t = scene.Create(name, &card, {-0.25f, y})
                      .AddComponent<engine::WorldText>("", size, color, engine::TextAlign::Left, -4);
        t.SetBold(bold);
    };
    // Every line at least the smallest readable size; a long name shrinks to it, then is cut short.
    text("Name", 0.3f, 0.25f, kInk, true);
    text("GoldStatusText", 0.0f, 0.24f, kGold, false);
    text("RoundStateText", -0.3f, 0.24f, Color::Rgb(170, 230, 180), false);
    card.AddComponent<PlayerCard>();
}

Scoreboard& BuildScoreboard(engine::Scene& scene, Ui& ui, SceneObject& canvas) {
    RectTransform& rootRect = RectTransform::Create(scene, "Scoreboard", &canvas, {0, 0}, {1, 1}, {}, {0, 0});
    SceneObject& root = *rootRect.gameObject();
    // The dimmed backdrop takes every touch while the table is shown.
    root.AddComponent<engine::UIImage>(nullptr, Color{0, 0, 0, 0.55f});

    engine::UIImage& win = ui.Panel("WinBackground", &root, {0, 0}, kPanelSize + Vec2{60, 60},
                                    Color::Rgb(255, 196, 60, 235), {0.5f, 0.5f});
    ui.Panel("WinGlow", win.gameObject(), {0, 0}, kPanelSize + Vec2{30, 30}, Color::Rgb(255, 236, 150, 255),
             {0.5f, 0.5f});

    SceneObject& panel = *ui.Panel("Panel", &root, {0, 0}, kPanelSize, kPanel, {0.5f, 0.5f}).gameObject();
    const Vec2 top{0.5f, 1.0f};
    Scoreboard& board = root.AddComponent<Scoreboard>();
    board.title = &ui.Label("Title", &panel, {0, -40}, {640, 46}, "", 32, kGold, top);
    board.title->SetBold(true);
    board.subtitle = &ui.Label("Subtitle", &panel, {0, -76}, {640, 26}, "", 20, kInk, top);
    board.roundEnding =
        &ui.Label("RoundEnding", &panel, {0, -100}, {700, 22}, "", 17, Color::Rgb(170, 230, 180), top);

    ui.KeyLabel("RoundHeader", &panel, {kColumnX[0], -130}, {140, 36}, "Round", 18, kGold, top);
    SceneObject& names = *ui.Rect("NameRow", &panel, {0, -130}, {760, 36}, top).gameObject();
    for (int s = 0; s < 4; ++s)
        ui.Label("Name" + std::to_string(s), &names, {kColumnX[s + 1], 0}, {146, 36}, "-", 20, kInk,
                 {0.5f, 0.5f})
            .SetBold(true);
    ui.Panel("Rule", &panel, {0, -152}, {760, 2}, Color::Rgb(220, 190, 120, 160), top)
        .SetRaycastTarget(false);

    RectTransform& view = ui.Rect("RoundsView", &panel, {0, -155}, {760, 250}, top, {0.5f, 1.0f});
    RectTransform& rounds = RectTransform::Create(scene, "RoundsTable", view.gameObject(), {0, 1}, {1, 1},
                                                  {0, 0}, {0, Scoreboard::kContainerMargin}, {0.5f, 1.0f});
    view.gameObject()->AddComponent<engine::ScrollList>(&rounds);
    // The view takes drags and wheel turns over it for scrolling.
    view.gameObject()->AddComponent<engine::UIImage>(nullptr, Color{0, 0, 0, 0.12f});
    board.roundsTable = &rounds;
    board.roundRowTemplate = [](engine::Scene& s, SceneObject* parent) -> SceneObject& {
        RectTransform& row = RectTransform::Create(s, "RoundRow", parent, {0, 1}, {1, 1}, {0, 0},
                                                   {0, Scoreboard::kRowHeight}, {0.5f, 1.0f});
        for (int k = 0; k < 5; ++k) {
            RectTransform& cell =
                RectTransform::Create(s, k == 0 ? "Round" : "Score" + std::to_string(k - 1), row.gameObject(),
                                      {0.5f, 0.5f}, {0.5f, 0.5f}, {kColumnX[k], 0}, {140, 44});
            auto& t = cell.gameObject()->AddComponent<engine::Text>("-", 22, k == 0 ? kGold : kInk);
            t.SetWordWrap(false);
        }
        return *row.gameObject();
    };

    ui.KeyLabel("TotalLabel", &panel, {kColumnX[0], -430}, {140, 40}, "Total", 20, kGold, top);
    SceneObject& totals = *ui.Rect("TotalScoreRow", &panel, {0, -430}, {760, 40}, top).gameObject();
    for (int s = 0; s < 4; ++s)
        ui.Label("Total" + std::to_string(s), &totals, {kColumnX[s + 1], 0}, {146, 40}, "-", 24, kGold,
                 {0.5f, 0.5f})
            .SetBold(true);
    ui.Panel("TotalRule", &panel, {0, -407}, {760, 2}, Color::Rgb(220, 190, 120, 160), top)
        .SetRaycastTarget(false);

    board.nameRow = &names;
    board.totalScoreRow = &totals;
    engine::Text& note =
        ui.Label("NotEnoughGold", &panel, {0, -475}, {720, 30}, "", 17, Color::Rgb(255, 150, 130), top);
    board.notEnoughGold = note.gameObject();
    board.notEnoughGold->SetActive(false);

    Scoreboard* b = &board;
    board.closeButton = ui.Button("CloseButton", &panel, {-32, -32}, {44, 44}, kButtonDark, "", 22, kInk,
                                  [b] { b->PopDown(); }, {1, 1})
                            .gameObject();
    board.closeButton->FindChild("Text")->GetComponent<engine::Text>()->SetText("X");
    board.quitButton = ui.Button(
                             "QuitButton", &panel, {-kBoardButtonX, -535}, kBoardButtonSize, kButtonDark, "",
                             24, kInk, [b] { b->Context().QuitGame(); }, top)
                           .gameObject();
    board.continueButton =
        ui.Button(
              "ContinueButton", &panel, {kBoardButtonX, -535}, kBoardButtonSize, kButton, "", 24, kButtonInk,
              [b] {
                  b->PopDown();
                  b->Context().ContinueNextRound();
                  EnableUserControls(b->Context());
              },
              top)
            .gameObject();
    board.newGameButton =
        ui.Button(
              "NewGameButton", &panel, {kBoardButtonX, -535}, kBoardButtonSize, kButton, "", 24, kButtonInk,
              [b] {
                  b->PopDown();
                  b->Context().StartGame();
                  EnableUserControls(b->Context());
              },
              top)
            .gameObject();
    // The score table's buttons click as the table's own do.
    for (SceneObject* button :
         {board.closeButton, board.quitButton, board.continueButton, board.newGameButton})
        button->GetComponent<engine::Button>()->onClick().AddListener(
            [] { TableCues::Play(TableCue::Button); });
    board.winBackground = win.gameObject();
    board.winBackground->SetActive(false);
    root.SetActive(false);
    return board;
}

PopUpMessage& BuildMessageBox(Ui& ui, SceneObject& canvas) {
    engine::UIImage& box =
        ui.Panel("PopUpMessage", &canvas, kMessage, kMessageSize, Color::Rgb(12, 20, 16, 215), kCentre);
    box.SetRaycastTarget(false);
    SceneObject& o = *box.gameObject();
    o.AddComponent<engine::TransparencyGroup>(0.0f, false, false);
    ui.Label("Text", &o, {0, 0}, kMessageSize - Vec2{24, 8}, "", 22, kInk, {0.5f, 0.5f});
    return o.AddComponent<PopUpMessage>();
}

PotBroken& BuildPotBroken(engine::Scene& scene, Ui& ui, SceneObject& canvas, const engine::SpritePtr& coin) {
    RectTransform& rect = RectTransform::Create(scene, "PotBroken", &canvas, {0, 0}, {1, 1}, {}, {0, 0});
    SceneObject& root = *rect.gameObject();
    root.AddComponent<engine::TransparencyGroup>(1.0f, false, false);
    constexpr int kCoins = 14;
    for (int i = 0; i < kCoins; ++i)
        ui.Picture("Coin" + std::to_string(i), &root, {0, 40}, {44, 44}, coin, {0.5f, 0.5f});
    engine::UIImage& banner =
        ui.Panel("Banner", &root, {0, 40}, {440, 120}, Color::Rgb(120, 40, 20, 235), {0.5f, 0.5f});
    banner.SetRaycastTarget(false);
    ui.KeyLabel("Title", banner.gameObject(), {0, 24}, {400, 44}, "Pot_Broken", 30, kGold, {0.5f, 0.5f})
        .SetBold(true);
    ui.Label("Amount", banner.gameObject(), {20, -26}, {300, 40}, "", 28, kInk, {0.5f, 0.5f}).SetBold(true);
    ui.Picture("AmountCoin", banner.gameObject(), {-110, -26}, {34, 34}, coin, {0.5f, 0.5f});
    PotBroken& pot = root.AddComponent<PotBroken>();
    root.SetActive(false);
    return pot;
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
    BuildGameScene(scene, GameSceneOptions{});
}

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& sceneOptions) {
    // Process-wide services: the profile store and the menu-to-game state, when no menu made them.
    if (sceneOptions.createServices) {
        if (!ProfileOwner::Inst()) scene.Create("ProfileOwner").AddComponent<ProfileOwner>();
        if (!DataContainer::Instance()) scene.Create("DataContainer").AddComponent<SceneState>();
        scene.Create("EnterWithoutMenu").AddComponent<EnterWithoutMenu>();
        if (sceneOptions.createAppServices) AddProcessServices(scene, /*startAdverts=*/true);
    }

    auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
    auto& cam = camObj.AddComponent<engine::Camera>(layout::kCameraHalfHeight, layout::kCameraFitWidth);
    cam.SetBackgroundColor(Color::Rgb(16, 60, 36));
    cam.SetMain();
    if (sceneOptions.paintArt) {
        // Drawn large enough to cover the view of any window from 4:3 to 21:9 (and a little beyond).
        auto& felt =
            scene.Create("Felt", nullptr, {0, 0, 5}).AddComponent<engine::SpriteRenderer>(Felt(), -100);
        felt.SetDrawSize({26.0f, 14.0f});
    }

    TableModelOptions options;
    options.assets = sceneOptions.assets ? *sceneOptions.assets : ConfigManager::LoadAssets();
    options.paintArt = sceneOptions.paintArt;
    options.deckIndex =
        sceneOptions.deckIndex.value_or(TileDeckTheme::ActiveDeckIndex(sceneOptions.createServices));
    const TableModel model = BuildTableModel(scene, options);

    // Player cards at the seats' card anchors.
    const engine::SpritePtr cardBack = PaintCardBack();
    for (Seat* seat : model.seats)
        if (SceneObject* card = seat->gameObject()->FindChild("PlayerCard", true, true))
            BuildPlayerCard(scene, *card, cardBack);

    TurnIndicator* turnIndicator = nullptr;
    // Whose turn it is: a glow behind the card of the seat that plays; while the user may draw, a
    // soft light under the stock and under the previous seat's pile.
    {
        const Vec2 cardGlowSize = kCardSize + Vec2{0.3f, 0.3f};
        const Vec2 stockLightSize = ConfigManager::TileConfig
                                        ? ConfigManager::TileConfig->Scale + Vec2{0.35f, 0.35f}
                                        : Vec2{0.85f, 1.15f};
        const Vec2 pileLightSize = layout::kDropPileSize + Vec2{0.35f, 0.35f};
        const bool art = sceneOptions.paintArt;
        const engine::SpritePtr cardGlow = art ? PaintGlow(cardGlowSize, Color::Rgb(255, 214, 90)) : nullptr;
        const engine::SpritePtr drawLight =
            art ? PaintGlow(pileLightSize, Color::Rgb(200, 255, 210)) : nullptr;
        TurnIndicator& turn = scene.Create("TurnIndicator").AddComponent<TurnIndicator>();
        turnIndicator = &turn;
        for (size_t i = 0; i < model.seats.size(); ++i) {
            SceneObject* seat = model.seats[i]->gameObject();
            if (SceneObject* card = seat->FindChild("PlayerCard", true, true))
                turn.cardGlows[i] = AddLight(scene, *card, "TurnGlow", cardGlow, cardGlowSize, -7);
            if (SceneObject* pile = seat->FindChild("DropPile", true, true))
                turn.pileLights[i] = AddLight(scene, *pile, "DrawLight", drawLight, pileLightSize, -6);
        }
        turn.stockLight =
            AddLight(scene, *model.pile->gameObject(), "DrawLight", drawLight, stockLightSize, -6);
    }

    // The okey's face beside the indicator.
    TableHints& hints = scene.Create("TableHints").AddComponent<TableHints>();
    {
        const Vec2 tile = ConfigManager::TileConfig ? ConfigManager::TileConfig->Scale : Vec2{0.5f, 0.8f};
        SceneObject& face = scene.Create("OkeyFace", nullptr, Vec3{layout::kOkeyFacePosition});
        hints.okeyFace = &face.AddComponent<engine::SpriteRenderer>(nullptr, 0);
        hints.okeyFace->SetDrawSize(tile * layout::kOkeyFaceScale);
        SceneObject& caption = scene.Create("Caption", &face, Vec3{layout::kOkeyCaptionOffset});
        caption.AddComponent<engine::WorldText>("", layout::kOkeyCaptionSize, kInk, engine::TextAlign::Center,
                                                5);
        caption.AddComponent<LocalizedTextWorld>("Okey_Face_Caption", LocalizationManager::TextType::NORMAL);
        hints.okeyFaceCaption = &caption;
        face.SetActive(false);
    }

    // --- Screen UI ---
    Ui ui(scene);
    SceneObject& canvas = scene.Create("UI");
    canvas.AddComponent<engine::Canvas>(10, engine::Canvas::ScaleMode::Fit, kCanvas);
    const engine::SpritePtr coin = PaintCoin();

    // The opening thresholds, the table gold and the pot, each with a caption saying what it is.
    const auto badge = [&](const char* name, Vec2 at, Vec2 size, const char* captionKey,
                           float captionX) -> SceneObject& {
        SceneObject& o = *ui.Panel(name, &canvas, at, size, kBadge, kCentre).gameObject();
        const Vec2 captionBox{size.x - 6 - 2 * captionX, 20};
        engine::Text& caption =
            *captionKey ? ui.KeyLabel("Caption", &o, {captionX, kCaptionY}, captionBox, captionKey,
                                      kCaptionSize, Color::Rgb(200, 215, 200), {0.5f, 0.5f})
                        : ui.Label("Caption", &o, {captionX, kCaptionY}, captionBox, "", kCaptionSize,
                                   Color::Rgb(200, 215, 200), {0.5f, 0.5f});
        caption.SetBestFit(true, kCaptionSize);
        return o;
    };
    SceneObject& serialBadge =
        badge("SerialThreshold", kSerialBadge, kSerialBadgeSize, "Caption_Open_Serial", 0);
    engine::Text& serialText =
        ui.Label("Value", &serialBadge, {0, kValueY}, {60, 24}, "101", 20, kGold, {0.5f, 0.5f});
    serialText.SetBold(true);
    // The pairs' caption says how many pairs open ("5 pairs" over the "55" the table shows); the
    // game manager writes it with the threshold.
    SceneObject& doubleBadge = badge("DoubleThreshold", kDoubleBadge, kDoubleBadgeSize, "", 0);
    engine::Text& doubleText =
        ui.Label("Value", &doubleBadge, {0, kValueY}, {52, 24}, "55", 20, kGold, {0.5f, 0.5f});
    doubleText.SetBold(true);

    SceneObject& goldBox = badge("TableGold", kTableGold, kGoldBoxSize, "Caption_Table_Gold", 14);
    ui.Picture("Coin", &goldBox, {-33, 0}, {28, 28}, coin, {0.5f, 0.5f});
    engine::Text& goldText = ui.Label("Value", &goldBox, {16, kValueY}, {64, 24}, "0", 18, kGold,
                                      {0.5f, 0.5f}, engine::Text::Anchor::MiddleLeft);
    SceneObject& potBox = badge("Pot", kPot, kGoldBoxSize, "Caption_Pot", 14);
    ui.Picture("PotIcon", &potBox, {-33, 0}, {30, 30}, PaintPot(), {0.5f, 0.5f});
    engine::Text& potText = ui.Label("Value", &potBox, {16, kValueY}, {64, 24}, "0", 18, kGold, {0.5f, 0.5f},
                                     engine::Text::Anchor::MiddleLeft);

    // The score table is built below, over the controls; its corner button finds it here.
    const auto scoreboardSlot = std::make_shared<Scoreboard*>(nullptr);
    // The score table's corner button, then the user's controls (buttons, shortcuts, exit question,
    // zoom view, mascot); the message box, the celebration and the score table draw over them.
    ui.IconButton("ScoreButton", &canvas, kScoreButton, kCornerButtonSize, PaintListIcon(),
                  [scoreboardSlot] {
                      if (*scoreboardSlot) (*scoreboardSlot)->PopUp(0);
                  },
                  {1, 1});
    // Under the score button: beside it the switch would cover the right-hand seat's discard pile.
    BuildTableSoundSwitch(scene, &canvas, kScoreButton - Vec2{0, 66}, kCornerButtonSize, {1, 1});
    // The newcomer's note on the okey; a click anywhere on it closes it. Made before the user's
    // controls so that the exit question draws over it (and over the deal seal below).
    {
        engine::Button& note = ui.Button(
            "OkeyHint", &canvas, kOkeyHint, kOkeyHintSize, Color::Rgb(12, 20, 16, 230), "", 18, kInk,
            [] { TableHints::Dismiss(); }, kCentre);
        engine::Text& text = *note.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
        // The okey stays face down on the rack: blank in the classic deck, in the back's pattern
        // in the others, and the note says which.
        const bool plainBack =
            TileDeckTheme::ForDeck(options.deckIndex).Back == TileDeckTheme::BackPattern::Plain;
        text.gameObject()->AddComponent<LocalizedTextGUI>(plainBack ? "Hint_Okey_Blank" : "Hint_Okey_Back",
                                                          LocalizationManager::TextType::NORMAL);
        text.SetBold(false);
        text.SetWordWrap(true);
        hints.okeyHint = note.gameObject();
        note.gameObject()->SetActive(false);
    }
    engine::Text& dealSeal = BuildDealSealLabel(scene, canvas);  // the round's deal seal, short form
    BuildGameControls(scene, &canvas, /*withScoreTableButton=*/false);
    PopUpMessage& message = BuildMessageBox(ui, canvas);
    Scoreboard& scoreboard = BuildScoreboard(scene, ui, canvas);
    *scoreboardSlot = &scoreboard;
    AddRoundDetails(scene, scoreboard);  // the opened seal and each seat's round details
    // Over the score table: the pot breaks at a round's end, the moment the table comes up, and the
    // celebration (which lets every press through) must be seen over it.
    PotBroken& potBroken = BuildPotBroken(scene, ui, canvas, coin);
    AddTableGuide(scene, canvas, {34, -100}, kCornerButtonSize, {0, 1});  // "?" under the exit: How to play
    AddProfileNoticeBanner(scene, canvas);  // what happened to the profile, over everything

    // --- The game manager, wired to everything above ---
    GameManager& gm = scene.Create("GameManager").AddComponent<GameManager>();
    model.Wire(gm);
    turnIndicator->BindTable(gm.Context());
    hints.BindTable(gm.Context());
    BindGameControls(scene, gm.Context());
    gm.putPile = model.putPile;
    gm.indicatorSerialText = &serialText;
    gm.indicatorDoubleText = &doubleText;
    gm.indicatorDoubleCaption = doubleBadge.FindChild("Caption")->GetComponent<engine::Text>();
    gm.goldOnTableText = &goldText;
    gm.potText = &potText;
    gm.dealSealText = &dealSeal;
    gm.scoreboard = &scoreboard;
    gm.popUpMessage = &message;
    gm.potBroken = &potBroken;
    gm.avatarJohnDoe = PaintSilhouette(false);
    gm.avatarJaneDoe = PaintSilhouette(true);
    gm.userSeatPlayedByComputer = LaunchOptions::Autoplay();
    if (LaunchOptions::Autoplay()) scene.Create("Autoplay").AddComponent<AutoplayContinue>(&scoreboard);
}

}  // namespace okey
