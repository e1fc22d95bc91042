/*
 * Shows a box over the menu that offers to continue a saved game, or tells what became of an
 * earlier one. Start asks GameInProgress for a game and builds the offer when one is ready, the
 * message when only a notice is there, and nothing otherwise. The buttons lead to Continue,
 * Decline or Dismiss; the first two act on document_ and close the box through Dismiss. offered_
 * is true only while a choice is open, so one offer is answered once.
 */
#include "game/menu/ContinueGameOffer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

constexpr Vec2 kBoxSize{620, 300};
// The two buttons of the offer stand 260 apart (x -130 and 130), so a width of 220 leaves a gap of
// 40; a wider button needs new positions in Build.
constexpr Vec2 kButtonSize{220, 56};
constexpr Color kShade = Color::Rgb(0, 0, 0, 170);
constexpr Color kBoxColor = Color::Rgb(22, 70, 44);
constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kGold = Color::Rgb(255, 214, 90);
constexpr Color kButton = Color::Rgb(232, 180, 60);
constexpr Color kButtonDark = Color::Rgb(60, 40, 24);
constexpr Color kButtonInk = Color::Rgb(40, 24, 8);

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// Replaces the first occurrence only; a text without the placeholder comes back unchanged, so a
// translation may leave one out.
std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// `at` is measured from the parent's centre, since both anchors are 0.5. Word wrap and best fit
// let a longer translation fit into the fixed size.
engine::Text& Label(engine::Scene& scene, SceneObject* parent, const char* name, Vec2 at, Vec2 size,
                    const std::string& text, int fontSize, Color color) {
    RectTransform& r = RectTransform::Create(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    auto& t = r.gameObject()->AddComponent<engine::Text>(text, fontSize, color);
    t.SetWordWrap(true);
    t.SetBestFit(true, 12);
    return t;
}

engine::Button& ButtonAt(engine::Scene& scene, SceneObject* parent, const char* name, Vec2 at,
                         const std::string& text, Color face, Color ink) {
    RectTransform& r =
        RectTransform::Create(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, at, kButtonSize);
    auto& image = r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), face);
    image.SetSliced(engine::UIImage::kRoundedRectRadius);
    auto& button = r.gameObject()->AddComponent<engine::Button>();
    // Anchors from 0 to 1 with no extra size stretch the caption over the whole button, so it
    // follows kButtonSize.
    RectTransform& tr = RectTransform::Create(scene, "Text", r.gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    tr.gameObject()->AddComponent<engine::Text>(text, 24, ink).SetBold(true);
    return button;
}

}  // namespace

ContinueGameOffer& AddContinueGameOffer(engine::Scene& scene, SceneObject& canvas,
                                        std::function<void()> enterGame) {
    RectTransform& rect =
        RectTransform::Create(scene, "ContinueGameOffer", &canvas, {0, 0}, {1, 1}, {}, {0, 0});
    auto& offer = rect.gameObject()->AddComponent<ContinueGameOffer>();
    // Setting the callback after the component is created is early enough: it is called only from
    // Continue, after a press.
    offer.enterGame = std::move(enterGame);
    return offer;
}

std::string ContinueGameOffer::DetailText(const GameDocument& d) {
    std::string text = Localized("Continue_Game_Detail");
    // The document counts rooms from 0 and the player sees them from 1: room 2 reads as 3. The log
    // and the analytics event in Decline use the number as stored.
    text = Replaced(text, "{room}", std::to_string(d.room + 1));
    text = Replaced(text, "{round}", std::to_string(d.roundNumber));
    text = Replaced(text, "{total}", std::to_string(d.totalRounds));
    return Replaced(text, "{bet}", GoldFormatter::FormatGold(d.bet));
}

void ContinueGameOffer::Start() {
    const ProfileOwner* store = ProfileOwner::Inst();
    // Without a ProfileOwner the look gets no count of games played, rather than a 0 that would
    // read as a real count.
    GameInProgress::Found found =
        GameInProgress::Look(store ? std::optional<int>(store->PlayerData().GamePlayed) : std::nullopt);
    // A look at start (--resume) may have moved a file aside already.
    const std::optional<GameInProgress::Notice> earlier = GameInProgress::TakeNotice();
    if (found.kind == GameInProgress::Found::Kind::Ready) {
        // The document is moved, so document_ is now the copy that the texts, Continue and Decline
        // rely on.
        document_ = std::move(found.document);
        offered_ = true;
        // The game's record of the stake: a stake the profile did not keep is taken now.
        GameInProgress::Reconcile(document_);
        Build(Localized("Continue_Game_Title"), DetailText(document_), true);
    } else if (earlier) {
        // The detail goes into a rich text, so it is escaped to keep its characters from being
        // read as markup.
        message_ = Replaced(Localized(earlier->key), "{0}", engine::RichText::Escape(earlier->detail));
        // The message travels as the title; the detail is not used when there is no offer.
        Build(message_, "", false);
    }
}

void ContinueGameOffer::Build(const std::string& title, const std::string& detail, bool offer) {
    engine::Scene& scene = *gameObject()->scene();
    // A shade over the whole menu takes every press until a choice is made.
    RectTransform& shade = RectTransform::Create(scene, "Shade", gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    shade.gameObject()->AddComponent<engine::UIImage>(nullptr, kShade);
    // box_ is the shade, not the panel: the panel and its buttons hang below it, so Dismiss
    // removes everything through this one pointer.
    box_ = shade.gameObject();
    RectTransform& panel =
        RectTransform::Create(scene, "Box", box_, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kBoxSize);
    auto& face =
        panel.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kBoxColor);
    face.SetSliced(engine::UIImage::kRoundedRectRadius);
    SceneObject* p = panel.gameObject();
    // The listeners hold a plain `this`; their buttons sit below this component's own object.
    if (offer) {
        Label(scene, p, "Title", {0, 100}, {560, 50}, title, 32, kGold).SetBold(true);
        Label(scene, p, "Detail", {0, 45}, {560, 40}, detail, 22, kInk);
        Label(scene, p, "Note", {0, -5}, {560, 44}, Localized("Continue_Game_Note"), 17, kInk);
        ButtonAt(scene, p, "NewGameButton", {-130, -95}, Localized("Continue_Game_New"), kButtonDark, kInk)
            .onClick()
            .AddListener([this] { Decline(); });
        ButtonAt(scene, p, "ContinueButton", {130, -95}, Localized("Continue_Game_Button"), kButton,
                 kButtonInk)
            .onClick()
            .AddListener([this] { Continue(); });
    } else {
        Label(scene, p, "Message", {0, 40}, {560, 140}, title, 22, kInk);
        ButtonAt(scene, p, "OkButton", {0, -95}, Localized("OK"), kButton, kButtonInk)
            .onClick()
            .AddListener([this] { Dismiss(); });
    }
}

void ContinueGameOffer::Continue() {
    // A second press must stop here, because the first one has moved document_ away.
    if (!offered_) return;
    offered_ = false;
    // The document is handed over before enterGame runs, so that it is already pending when the
    // game is entered.
    GameInProgress::SetPending(std::move(document_));
    Dismiss();
    // Called last, so nothing here touches this component after the callback, which may leave the
    // menu.
    if (enterGame) enterGame();
}

void ContinueGameOffer::Decline() {
    // Shares offered_ with Continue, so a game that was continued cannot be discarded by a late
    // press, nor the other way round.
    if (!offered_) return;
    offered_ = false;
    // The same consequences as the table's exit: the stake stays taken, nothing else changes.
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendProgressionEvent(
            static_cast<int>(AnalyticsController::ProgressionStatus::Fail), "Quit before completing",
            "Room " + std::to_string(document_.room),
            std::string("Type ") + (document_.round.rules.folding ? "Folding" : "Normal"), -1);
    engine::Log::Info("the saved game in room {} is given up", document_.room);
    GameInProgress::Discard();
    Dismiss();
}

void ContinueGameOffer::Dismiss() {
    // Nothing to close when no box was built or it is closed already.
    if (!box_) return;
    // Hidden first, so the shade stops covering the menu at once, whenever the destruction takes
    // effect.
    box_->SetActive(false);
    box_->Destroy();
    // Cleared so that a repeated call does not reach the destroyed object.
    box_ = nullptr;
}

}  // namespace okey
