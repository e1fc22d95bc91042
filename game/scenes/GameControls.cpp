#include "game/scenes/GameControls.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/FrameTask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/DataContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/RoundDetails.h"
#include "game/flow/Scoreboard.h"
#include "game/flow/TableContext.h"
#include "game/flow/TableCues.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/BetController.h"
#include "game/menu/HowToPlayScreen.h"
#include "game/players/Mascot.h"
#include "game/players/MascotArt.h"
#include "game/players/PlayerController.h"

namespace okey {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// --- Layout, in canvas units from the canvas centre (y up), which lies over the world's centre at
// 72 canvas units per world unit in every window (engine::ScreenLayout). The rack's top edge is at
// -220, the table's bottom edge at -79, and the stock with its counter stands in the middle, so the
// buttons make two groups beside it. The corner buttons anchor at the window's corners. ---
constexpr Vec2 kButtonSize{150, 44};
constexpr float kLowerRowY = -190;
constexpr float kUpperRowY = -138;
constexpr float kLeftColumnX = -322, kRightColumnX = -162;  // from the centre
constexpr float kUndoX = 140, kPutBackX = 300;
constexpr Vec2 kCornerButtonSize{56, 56};
constexpr float kCornerInset = 34;
constexpr float kLabelSize = 19;
constexpr Vec2 kQuestionSize{580, 290};  // as the menu's small panels
constexpr Vec2 kPenaltyQuestionSize{560, 290};

// The zoom view: a square this share of the window's height, this far above the pointer, showing
// the world magnified by PlayerController::kZoomMagnification.
constexpr float kLoupeShareOfHeight = 0.3f;
constexpr float kLoupeGap = 50;  // pixels between the pointer and the view
constexpr float kLoupeFrameWidth = 5;

constexpr Color kWood = Color::Rgb(176, 112, 52);
constexpr Color kWoodLit = Color::Rgb(70, 120, 190);
constexpr Color kCorner = Color::Rgb(40, 60, 50, 230);
// The quit question looks like the menu's.
constexpr Color kDialogBackdrop{0, 0, 0, 0.6f};
constexpr Color kDialogEdge = Color::Rgb(220, 180, 100);
constexpr Color kDialogPanel = Color::Rgb(24, 58, 40);
constexpr Color kDialogInk = Color::Rgb(250, 245, 230);
constexpr Color kDialogQuiet = Color::Rgb(52, 92, 70);
constexpr Color kDialogMain = Color::Rgb(236, 160, 40);
constexpr Color kDialogMainInk = Color::Rgb(50, 28, 4);

std::string Text(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

engine::Button& MakeButton(engine::Scene& scene, SceneObject* parent, const std::string& name, Vec2 anchor,
                           Vec2 position, Vec2 size, Color color, const std::string& label,
                           std::function<void()> action) {
    RectTransform& rt = RectTransform::Create(scene, name, parent, anchor, anchor, position, size);
    SceneObject& o = *rt.gameObject();
    auto& image = o.AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), color);
    image.SetSliced(engine::UIImage::kRoundedRectRadius);
    auto& button = o.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    button.onClick().AddListener([] { TableCues::Play(TableCue::Button); });
    button.onClick().AddListener(std::move(action));
    RectTransform& labelRect = RectTransform::Create(scene, "Text", &o);
    labelRect.Stretch(6, 2, 6, 2);
    auto& text = labelRect.gameObject()->AddComponent<engine::Text>(label, kLabelSize, Color::White());
    text.SetBold(true);
    text.SetBestFit(true, 10);
    text.SetWordWrap(false);
    return button;
}

template <typename F>
std::function<void()> OnUser(const GameControls& keys, F f) {
    return [keys = &keys, f] {
        if (PlayerController* user = keys->User()) f(*user);
    };
}

// The zoom view's frame: a rounded outline with a clear middle.
engine::SpritePtr LoupeFrame() {
    static const engine::SpritePtr sprite = [] {
        constexpr int kSide = 64;
        auto img = std::make_shared<engine::Image>(kSide, kSide);
        {
            engine::Painter p(*img);
            p.Clear(Color::Clear());
            p.StrokeRoundedRect({2, 2, kSide - 4.0f, kSide - 4.0f}, 10, kLoupeFrameWidth,
                                Color::Rgb(250, 235, 200));
        }
        return engine::MakeSprite(img, 100.0f);
    }();
    return sprite;
}

// Keeps the zoom view square, magnified and beside the pointer, and its frame over it. Runs at the
// end of every frame, after the user's controller has moved or hidden the view.
engine::FrameTask FollowPointer(engine::Camera* zoom, RectTransform* frame, engine::Canvas* canvas) {
    for (;;) {
        const bool shown = zoom->gameObject()->activeSelf();
        if (shown) {
            const engine::Camera* main = engine::Camera::Main();
            const float W = static_cast<float>(engine::Screen::width());
            const float H = static_cast<float>(engine::Screen::height());
            if (main && W > 0 && H > 0) {
                const float side = H * kLoupeShareOfHeight;
                const Vec2 pointer = main->WorldToScreenPoint(zoom->transform()->position());
                // Above the pointer when there is room, else beside it (on the side with more room).
                Vec2 centre{pointer.x, pointer.y - kLoupeGap - side * 0.5f};
                if (centre.y - side * 0.5f < 0) {
                    const float dx = kLoupeGap + side * 0.5f;
                    centre = {pointer.x + (pointer.x + dx + side * 0.5f <= W ? dx : -dx), pointer.y};
                }
                centre.x = std::clamp(centre.x, side * 0.5f, std::max(side * 0.5f, W - side * 0.5f));
                centre.y = std::clamp(centre.y, side * 0.5f, std::max(side * 0.5f, H - side * 0.5f));
                // Viewport: normalised, origin bottom-left.
                zoom->SetViewport(
                    {(centre.x - side * 0.5f) / W, 1.0f - (centre.y + side * 0.5f) / H, side / W, side / H});
                zoom->SetOrthographicSize(side * main->UnitsPerPixel() * 0.5f /
                                          PlayerController::kZoomMagnification);
                if (frame && canvas) {
                    const float scale = canvas->ScaleFactor();
                    frame->SetAnchoredPosition(canvas->ScreenToCanvas(centre));
                    frame->SetSizeDelta(
                        {side / scale + 2 * kLoupeFrameWidth, side / scale + 2 * kLoupeFrameWidth});
                }
            }
        }
        if (frame && frame->gameObject()->activeSelf() != shown) frame->gameObject()->SetActive(shown);
        // The loupe's frame moves with it over the still table's layer.
        if (frame) frame->gameObject()->SetDrawnOnTop(shown);
        co_await engine::Wait::EndOfAnyFrame();  // the loupe moves only in frames that run
    }
}

class ZoomFollower : public engine::Component {
  public:
    engine::Camera* zoom = nullptr;
    RectTransform* frame = nullptr;
    engine::Canvas* canvas = nullptr;
    void Start() override {
        if (zoom) StartTask(FollowPointer(zoom, frame, canvas));
    }
};

}  // namespace

TableContext& GameControls::Context() const {
    return context ? *context : TableContext::Detached();
}

PlayerController* GameControls::User() const {
    return dynamic_cast<PlayerController*>(Context().UserController());
}

void BindGameControls(engine::Scene& scene, TableContext& table) {
    if (SceneObject* built = scene.Find("Game Controls"))
        if (auto* keys = built->GetComponent<GameControls>()) keys->BindTable(table);
}

void GameControls::Update() {
    using engine::Input;
    using engine::Key;
    const auto click = [](engine::Button* b) {
        if (b) b->Click();
    };
    // While How to play is open it has the keys: Esc closes it, nothing reaches the table.
    if (parts.guide && parts.guide->IsOpen()) {
        if (Input::GetKeyDown(Key::Escape)) parts.guide->Close();
        return;
    }
    // The penalty question has the keys while it waits for its answer: Esc keeps the tile.
    if (parts.penaltyQuestion && parts.penaltyQuestion->activeSelf()) {
        PlayerController* user = User();
        if (!user || !user->PendingPenaltyDiscard())
            parts.penaltyQuestion->SetActive(false);
        else if (Input::GetKeyDown(Key::Escape))
            click(parts.penaltyKeep);
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        if (parts.exitQuestion && parts.exitQuestion->activeSelf()) {
            parts.exitQuestion->SetActive(false);
        } else if (Scoreboard* board = Context().GetScoreboard()) {
            // Esc closes the table only when it was opened to look (during a round it has a Close
            // button); after a round the table's own buttons lead on.
            // A seat's details over the table close first.
            if (board->details && board->details->IsShown())
                board->details->Hide();
            else if (!board->IsShown())
                board->PopUp(Scoreboard::Type::Regular);
            else if (board->closeButton && board->closeButton->activeSelf())
                board->PopDown();
        }
        return;
    }
    // Nothing reaches the table while the exit question or the score table is open.
    if (parts.exitQuestion && parts.exitQuestion->activeSelf()) return;
    if (Scoreboard* board = Context().GetScoreboard(); board && board->IsShown()) return;
    if (Input::GetCharDown(U's')) click(parts.sortSerial);
    if (Input::GetCharDown(U'd')) click(parts.sortDouble);
    if (Input::GetCharDown(U'o')) click(parts.openSerial);
    if (Input::GetCharDown(U'p')) click(parts.openDouble);
    if (Input::GetCharDown(U'z') || Input::GetKeyDown(Key::Backspace)) click(parts.undo);
    if (Input::GetCharDown(U'b')) click(parts.putBack);
}

GameControlsParts BuildGameControls(engine::Scene& scene, SceneObject* canvas, bool withScoreTableButton) {
    // Once per scene: a second set of shortcuts would act twice on every key.
    if (SceneObject* built = scene.Find("Game Controls")) {
        if (auto* existing = built->GetComponent<GameControls>()) return existing->parts;
    }
    GameControlsParts parts;
    if (!canvas) {
        canvas = &scene.Create("Controls Canvas");
        canvas->AddComponent<engine::Canvas>(0);
    }
    engine::Canvas* canvasComponent = canvas->GetComponent<engine::Canvas>();
    RectTransform& root = RectTransform::Create(scene, "Game Controls", canvas);
    root.Stretch();
    SceneObject* r = root.gameObject();
    GameControls& keys = r->AddComponent<GameControls>();
    const Vec2 centre{0.5f, 0.5f};  // over the world's centre

    // A button the scene already has, or a new one.
    const auto button = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 size, Color color,
                            const std::string& label, std::function<void()> action) -> engine::Button* {
        if (SceneObject* existing = scene.Find(name)) return existing->GetComponent<engine::Button>();
        return &MakeButton(scene, r, name, anchor, position, size, color, label, std::move(action));
    };
    parts.sortSerial = button("SortSerialButton", centre, {kLeftColumnX, kUpperRowY}, kButtonSize, kWood,
                              Text("Sort_Serial"), OnUser(keys, [](PlayerController& u) { u.SortSerial(); }));
    parts.sortDouble = button("SortDoubleButton", centre, {kRightColumnX, kUpperRowY}, kButtonSize, kWood,
                              Text("Sort_Double"), OnUser(keys, [](PlayerController& u) { u.SortDouble(); }));
    parts.openSerial = button("OpenSerialButton", centre, {kLeftColumnX, kLowerRowY}, kButtonSize, kWood,
                              Text("Open_Serial"), OnUser(keys, [](PlayerController& u) { u.OpenSerial(); }));
    parts.openDouble = button("OpenDoubleButton", centre, {kRightColumnX, kLowerRowY}, kButtonSize, kWood,
                              Text("Open_Double"), OnUser(keys, [](PlayerController& u) { u.OpenDouble(); }));
    parts.undo = button("UndoButton", centre, {kUndoX, kUpperRowY}, kButtonSize, kWood, Text("Undo"),
                        OnUser(keys, [](PlayerController& u) { u.Undo(); }));
    const bool hadPutBack = scene.Find(PlayerController::kDropBackButtonName) != nullptr;
    parts.putBack =
        button(PlayerController::kDropBackButtonName, centre, {kPutBackX, kUpperRowY}, kButtonSize, kWoodLit,
               Text("Put_Back"), OnUser(keys, [](PlayerController& u) { u.PutBackToDrop(true); }));
    if (parts.putBack && !hadPutBack) parts.putBack->gameObject()->SetActive(false);

    const Vec2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottomLeft{0.0f, 0.0f};
    if (withScoreTableButton) {
        parts.scoreTable = button("ScoreButton", topRight, {-kCornerInset, -kCornerInset}, kCornerButtonSize,
                                  kCorner, "\xe2\x89\xa1", [keys = &keys] {  // ≡
                                      if (Scoreboard* board = keys->Context().GetScoreboard())
                                          board->PopUp(Scoreboard::Type::Regular);
                                  });
    }

    // Exit asks first; the question covers the screen so that nothing behind it takes the pointer.
    parts.exitQuestion = scene.Find("ExitDialog");
    if (!parts.exitQuestion) {
        // The menu's question in the menu's style: a gold-edged green panel, Yes quiet, No the
        // highlighted answer.
        RectTransform& question = RectTransform::Create(scene, "ExitDialog", r);
        question.Stretch();
        SceneObject* dialog = question.gameObject();
        dialog->AddComponent<engine::UIImage>(nullptr, kDialogBackdrop);
        RectTransform& frame = RectTransform::Create(scene, "Frame", dialog, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {0, 0}, kQuestionSize + Vec2{8, 8});
        auto& frameImage = frame.gameObject()->AddComponent<engine::UIImage>(
            engine::UIImage::RoundedRectSprite(), kDialogEdge);
        frameImage.SetSliced(engine::UIImage::kRoundedRectRadius);
        frameImage.SetRaycastTarget(false);
        RectTransform& panel =
            RectTransform::Create(scene, "Panel", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kQuestionSize);
        panel.gameObject()
            ->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kDialogPanel)
            .SetSliced(engine::UIImage::kRoundedRectRadius);
        RectTransform& questionText = RectTransform::Create(scene, "Question", panel.gameObject(), {0, 0.45f},
                                                            {1, 1}, {0, 0}, {-40, -20});
        questionText.gameObject()
            ->AddComponent<engine::Text>(Text("Exit_Game"), 28, kDialogInk)
            .SetBestFit(true, 12);
        auto answer = [&](const char* name, float x, Color face, Color ink, const char* key,
                          std::function<void()> action) {
            engine::Button& b = MakeButton(scene, panel.gameObject(), name, {0.5f, 0.0f}, {x, 56}, {200, 60},
                                           face, Text(key), std::move(action));
            if (auto* label = b.gameObject()->FindChild("Text")->GetComponent<engine::Text>()) {
                label->SetColor(ink);
                label->SetFontSize(28);
            }
        };
        answer("YesButton", -120, kDialogQuiet, kDialogInk, "Yes",
               [keys = &keys] { keys->Context().QuitGameWithoutCompletingGame(); });
        answer("NoButton", 120, kDialogMain, kDialogMainInk, "No", [dialog] { dialog->SetActive(false); });
        dialog->SetActive(false);
        parts.exitQuestion = dialog;
    }
    // The question before a discard that costs the penalty; the controller shows it.
    if (SceneObject* existing = scene.Find(PlayerController::kPenaltyQuestionName)) {
        parts.penaltyQuestion = existing;
    } else {
        RectTransform& question = RectTransform::Create(scene, PlayerController::kPenaltyQuestionName, r);
        question.Stretch();
        SceneObject* q = question.gameObject();
        // The same style as the quit question: a gold-edged green panel, the safe answer highlighted.
        q->AddComponent<engine::UIImage>(nullptr, kDialogBackdrop);
        RectTransform& frame = RectTransform::Create(scene, "Frame", q, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                     kPenaltyQuestionSize + Vec2{8, 8});
        auto& frameImage = frame.gameObject()->AddComponent<engine::UIImage>(
            engine::UIImage::RoundedRectSprite(), kDialogEdge);
        frameImage.SetSliced(engine::UIImage::kRoundedRectRadius);
        frameImage.SetRaycastTarget(false);
        RectTransform& panel = RectTransform::Create(scene, "Panel", q, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                     kPenaltyQuestionSize);
        panel.gameObject()
            ->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kDialogPanel)
            .SetSliced(engine::UIImage::kRoundedRectRadius);
        RectTransform& questionText = RectTransform::Create(scene, "Question", panel.gameObject(), {0, 0.5f},
                                                            {1, 1}, {0, 0}, {-40, -24});
        std::string text = Text("Penalty_Discard_Question");
        if (const size_t at = text.find("{points}"); at != std::string::npos)
            text.replace(at, 8, std::to_string(GameManager::kPenalty));
        questionText.gameObject()->AddComponent<engine::Text>(text, 24, kDialogInk).SetBestFit(true, 12);
        // "Don't ask again": a box that the next answer takes along.
        auto stopAsking = std::make_shared<bool>(false);
        const std::string stopLabel = Text("Penalty_Discard_Stop_Asking");
        engine::Button& stop = MakeButton(scene, panel.gameObject(), "StopAskingButton", {0.5f, 0.0f},
                                          {0, 122}, {300, 40}, kDialogQuiet, "", [] {});
        engine::Text* stopText = stop.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
        const auto showStop = [stopText, stopLabel](bool on) {
            stopText->SetText((on ? "\xe2\x98\x91 " : "\xe2\x98\x90 ") + stopLabel);  // ☑ / ☐
        };
        showStop(false);
        stop.onClick().AddListener([stopAsking, showStop] {
            *stopAsking = !*stopAsking;
            showStop(*stopAsking);
        });
        const auto answer = [stopAsking, showStop, keys = &keys](bool discard) {
            return [stopAsking, showStop, keys, discard] {
                const bool stopNow = std::exchange(*stopAsking, false);
                showStop(false);
                if (PlayerController* user = keys->User()) user->AnswerPenaltyDiscard(discard, stopNow);
            };
        };
        parts.penaltyDiscard =
            &MakeButton(scene, panel.gameObject(), "DiscardButton", {0.5f, 0.0f}, {-110, 52}, {190, 56},
                        kDialogQuiet, Text("Penalty_Discard_Yes"), answer(true));
        parts.penaltyKeep = &MakeButton(scene, panel.gameObject(), "KeepButton", {0.5f, 0.0f}, {110, 52},
                                        {190, 56}, kDialogMain, Text("Penalty_Discard_No"), answer(false));
        for (engine::Button* b : {parts.penaltyDiscard, parts.penaltyKeep})
            if (auto* label = b->gameObject()->FindChild("Text")->GetComponent<engine::Text>())
                label->SetColor(b == parts.penaltyKeep ? kDialogMainInk : kDialogInk);
        parts.penaltyStopAsking = &stop;
        q->SetActive(false);
        parts.penaltyQuestion = q;
    }

    SceneObject* dialog = parts.exitQuestion;
    parts.exit = button("ExitButton", topLeft, {kCornerInset, -kCornerInset}, kCornerButtonSize, kCorner,
                        "\xc3\x97",  // ×
                        [dialog] { dialog->SetActive(true); });
    // The computer players' difficulty, in the bottom-left corner: the only corner that no seat's pile
    // or card reaches at any window shape.
    if (SceneObject* existing = scene.Find("DifficultyCaption")) {
        parts.difficulty = existing->GetComponent<engine::Text>();
    } else {
        RectTransform& caption = RectTransform::Create(scene, "DifficultyCaption", r, bottomLeft, bottomLeft,
                                                       {12 + 110, 22}, {220, 30});
        auto& text = caption.gameObject()->AddComponent<engine::Text>(BetController::DifficultyCaption(), 20,
                                                                      Color::Rgb(235, 240, 225),
                                                                      engine::Text::Anchor::MiddleLeft);
        text.SetWordWrap(false);
        text.SetBestFit(true, 14);
        text.SetRaycastTarget(false);
        parts.difficulty = &text;
    }
    // The questions draw over the other controls made here.
    for (SceneObject* question : {dialog, parts.penaltyQuestion}) {
        if (question && question->parent() == r) {
            question->SetParent(nullptr, false);
            question->SetParent(r, false);
        }
    }

    // --- Zoom view: beside the pointer, magnified; a scene that placed its own keeps it as it is ---
    if (SceneObject* existing = scene.Find(PlayerController::kZoomCameraName)) {
        parts.zoomCamera = existing->GetComponent<engine::Camera>();
    } else {
        SceneObject& zoomObject = scene.Create(PlayerController::kZoomCameraName, nullptr, {0, 0, -10});
        auto& zoom = zoomObject.AddComponent<engine::Camera>(1.0f);
        zoom.SetDepth(1);
        zoom.SetBackgroundColor(Color::Rgb(30, 110, 60));
        zoomObject.SetActive(false);
        parts.zoomCamera = &zoom;
        RectTransform& frame =
            RectTransform::Create(scene, "ZoomFrame", r, {0, 0}, {0, 0}, {0, 0}, {100, 100});
        auto& frameImage = frame.gameObject()->AddComponent<engine::UIImage>(LoupeFrame());
        frameImage.SetSliced(14);
        frameImage.SetRaycastTarget(false);
        frame.gameObject()->SetActive(false);
        auto& follower = r->AddComponent<ZoomFollower>();
        follower.zoom = &zoom;
        follower.frame = &frame;
        follower.canvas = canvasComponent;
    }

    // --- Mascot (below the tiles, so a tile under it can still be picked) ---
    if (SceneObject* existing = scene.Find("Mascot")) {
        parts.mascot = existing->GetComponent<Mascot>();
    } else {
        SceneObject& mascotObject = scene.Create("Mascot", nullptr, {0, 0, 0});
        mascotObject.SetLayer(engine::Layers::Mascot);
        mascotObject.SetTag("Mascot");
        auto& mascotRenderer = mascotObject.AddComponent<engine::SpriteRenderer>(nullptr, -3);
        mascotObject.AddComponent<engine::BoxCollider>(Vec2{1.3f, 1.3f});
        Mascot& mascot = mascotObject.AddComponent<Mascot>();
        mascot._spriteRenderer = &mascotRenderer;
        // The standard catalogue is made while the scene loads; of its pictures only the one the
        // mascot shows is painted (when it starts).
        if (!DataContainer::Instance() || !DataContainer::Instance()->MascotContainer)
            (void)MascotArt::DefaultCatalogue();
        parts.mascot = &mascot;
    }

    keys.parts = parts;
    return parts;
}

}  // namespace okey
