/*
 * Serves house adverts and the consent question from inside the game, with a JSON text as the
 * stock and engine UI as the screen. A load runs as a frame task that reads and checks the stock,
 * keeps it in the provider and sets a ready flag before it tells the listener. A show uses up that
 * flag, picks the next entry in turn and builds an overlay, whose component counts frame time and
 * reports back through callbacks. The shared flag showing_ keeps the two kinds of advert from
 * overlapping. Consent works apart from this: RequestInfoUpdate reads the stored answer, and
 * LoadAndShowFormIfRequired, called after it, asks when there is none.
 */
#include "game/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SmallFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/profile/ProfileStore.h"
#include "game/services/LaunchOptions.h"
#include "game/services/ServiceUi.h"

namespace okey {
namespace {

using engine::Color;
using engine::Vec2;
namespace ui = serviceui;

// Both kinds of advert use this order; the consent dialog adds 10 to it, so it lies above an
// advert that is still open.
constexpr int kOverlaySortOrder = 100;
constexpr Vec2 kCardSize{780, 460};
constexpr Vec2 kTileSize{54, 76};
// Distance between tile centres: with tiles 54 wide it leaves a gap of 6.
constexpr float kTileStep = 60;
constexpr float kFlyCycle = 3.0f;  // seconds per flight of the clip's tile, rest included
constexpr float kFlyTime = 1.6f;

// Index 2 has no case of its own and takes the default colour.
Color TileInk(int color) {
    switch (color) {
        case 0:
            return Color::Rgb(30, 30, 34);
        case 1:
            return Color::Rgb(30, 90, 200);
        case 3:
            return Color::Rgb(214, 150, 10);
        default:
            return Color::Rgb(200, 40, 40);
    }
}

engine::RectTransform& TileWidget(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                                  Vec2 pos, const HouseInventory::ClipTile& tile) {
    engine::UIImage& face = ui::Panel(scene, parent, name, pos, kTileSize, Color::Rgb(246, 238, 214));
    face.SetRaycastTarget(false);
    engine::Text& n =
        ui::Label(scene, *face.gameObject(), "Number", {0, 8}, {46, 40}, "", 30, TileInk(tile.color));
    // The number is plain text rather than a text key, so it is set after the label is built.
    n.SetText(std::to_string(tile.number));
    n.SetBold(true);
    // Handed back so that the clip can move its flying tile; the tiles that stand still ignore it.
    return engine::RectTransform::Of(*face.gameObject());
}

// Accepts a pair of whole numbers, colour 0 to 3 and number 1 to 13: [2, 13] passes, while [2,
// 14], [2, 5.0] and [2] fail. The tile may already be written to when the result is false, so
// callers must drop it then.
bool ReadTile(const nlohmann::json& j, HouseInventory::ClipTile& tile) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return false;
    tile.color = j[0].get<int>();
    tile.number = j[1].get<int>();
    return tile.color >= 0 && tile.color <= 3 && tile.number >= 1 && tile.number <= 13;
}

// Rounds up, so a countdown shows 1 until the time is really over: 2.1 gives "3", 0.2 gives "1".
// Time below zero gives "0".
std::string Seconds(float s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, s))));
}

}  // namespace

// --- Inventory ---

std::optional<HouseInventory> HouseInventory::Parse(const std::string& text, std::string& error) {
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // check turns into an error.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the inventory is not a JSON object";
        return std::nullopt;
    }
    // A missing or non-numeric delay keeps the default from the struct; a number is clamped, so 45
    // becomes 30 and -1 becomes 0.
    HouseInventory inv;
    if (auto it = j.find("closeAfterSeconds"); it != j.end() && it->is_number())
        inv.closeAfterSeconds = std::clamp(it->get<float>(), 0.0f, 30.0f);
    // Gives an empty string for a missing key or a value of another type, so the checks below
    // treat both as absent.
    auto str = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (auto it = j.find("cards"); it != j.end() && it->is_array())
        for (const auto& c : *it) {
            // An entry that is no object, or that fails a check below, is skipped by itself; the
            // rest of the list still counts.
            if (!c.is_object()) continue;
            Card card{str(c, "title"), str(c, "text")};
            if (!card.titleKey.empty() && !card.textKey.empty()) inv.cards.push_back(card);
        }
    if (auto it = j.find("clips"); it != j.end() && it->is_array())
        for (const auto& c : *it) {
            if (!c.is_object()) continue;
            Clip clip;
            clip.titleKey = str(c, "title");
            clip.textKey = str(c, "text");
            if (auto s = c.find("seconds"); s != c.end() && s->is_number())
                clip.seconds = std::clamp(s->get<float>(), 1.0f, 60.0f);
            // The contains test has to come before c["flying"], because reading a missing key of a
            // const JSON object is undefined. Unlike a card, a clip may lack its text.
            bool ok = !clip.titleKey.empty() && c.contains("flying") && ReadTile(c["flying"], clip.flying);
            if (auto row = c.find("row");
                ok && row != c.end() && row->is_array() && !row->empty() && row->size() <= 8)
                for (const auto& t : *row) {
                    HouseInventory::ClipTile tile;
                    // One bad tile spoils the whole clip. After it, ok stays false and default
                    // tiles are still pushed, but the clip is dropped below.
                    ok = ok && ReadTile(t, tile);
                    clip.row.push_back(tile);
                }
            else
                ok = false;
            if (ok) inv.clips.push_back(clip);
        }
    // One usable entry of either kind is enough here; Load checks later that the kind it was asked
    // for is present.
    if (inv.cards.empty() && inv.clips.empty()) {
        error = "the inventory lists no usable card or clip";
        return std::nullopt;
    }
    return inv;
}

// --- The card ---

InterstitialCard::InterstitialCard(float closeAfterSeconds, std::function<void()> onClosed)
    : closeAfter_(closeAfterSeconds), onClosed_(std::move(onClosed)) {}

bool InterstitialCard::CloseShown() const {
    return closeButton && closeButton->activeSelf();
}

// Counts up to the moment the card may be closed and swaps the countdown for the close button.
// With a delay of 3, the button appears in the first frame where shownFor_ reaches 3.
void InterstitialCard::Update() {
    if (closed_) return;
    engine::FrameDemand::NeedNextFrame();  // the close button's count runs by frame time
    shownFor_ += engine::Time::deltaTime();
    const bool show = shownFor_ >= closeAfter_;
    // Has to happen before the Close call below, since Close refuses while the button is hidden.
    if (closeButton && closeButton->activeSelf() != show) closeButton->SetActive(show);
    if (countdown) {
        countdown->gameObject()->SetActive(!show);
        countdown->SetText(Seconds(closeAfter_ - shownFor_));
    }
    // A game that plays itself closes the card as soon as a player could.
    if (show && LaunchOptions::Autoplay()) Close();
}

void InterstitialCard::Close() {
    if (closed_ || !CloseShown()) return;
    // Set before Destroy, so that OnDestroy finds the card closed and does not report a second
    // time.
    closed_ = true;
    gameObject()->Destroy();
    // Moved into a local first, so the callback no longer depends on the member while it runs.
    if (auto cb = std::move(onClosed_)) cb();
}

void InterstitialCard::OnDestroy() {
    // Taken down with its scene before it was closed: the game may go on all the same.
    if (closed_) return;
    // Reporting here matters to the provider: without it showing_ would stay true and block later
    // adverts.
    closed_ = true;
    if (auto cb = std::move(onClosed_)) cb();
}

// Builds the card and hands onClosed to its component, which reports once, through Close or
// OnDestroy.
InterstitialCard& BuildInterstitialCard(engine::Scene& scene, const HouseInventory::Card& card,
                                        float closeAfterSeconds, std::function<void()> onClosed) {
    engine::SceneObject& root = ui::Overlay(scene, "HouseCard", kOverlaySortOrder);
    engine::UIImage& panel = ui::Panel(scene, root, "Card", {0, 0}, kCardSize, ui::kPanel);
    engine::SceneObject& p = *panel.gameObject();
    ui::Panel(scene, p, "Stripe", {0, 170}, {kCardSize.x - 40, 6}, ui::kGold).SetRaycastTarget(false);
    ui::Label(scene, p, "Tag", {0, 200}, {400, 34}, "HouseAd_Tag", 22, ui::kGold);
    ui::Label(scene, p, "Title", {0, 120}, {680, 60}, card.titleKey, 40, ui::kInk).SetBold(true);
    ui::Label(scene, p, "Text", {0, -20}, {680, 190}, card.textKey, 28, ui::kInk, true);
    // Three tiles of a run as a mark of the game.
    const HouseInventory::ClipTile run[] = {{2, 11}, {2, 12}, {2, 13}};
    for (int i = 0; i < 3; ++i)
        TileWidget(scene, p, "Tile" + std::to_string(i), {(i - 1) * kTileStep, -170}, run[i]);

    // Added before the close button, whose handler captures this component by reference; both
    // belong to the same overlay tree.
    auto& c = root.AddComponent<InterstitialCard>(closeAfterSeconds, std::move(onClosed));
    engine::Button& close = ui::TextButton(
        scene, p, "Close", {kCardSize.x / 2 - 40, kCardSize.y / 2 - 40}, {56, 56}, "", [&c] { c.Close(); },
        ui::kButtonDark, ui::kInk);
    close.gameObject()->GetComponentInChildren<engine::Text>()->SetText("X");
    // With no delay the button is there from the start; otherwise Update switches it on.
    close.gameObject()->SetActive(closeAfterSeconds <= 0);
    c.closeButton = close.gameObject();
    // Sits at the same place and size as the close button; Update shows one or the other.
    c.countdown = &ui::Label(scene, p, "Countdown", {kCardSize.x / 2 - 40, kCardSize.y / 2 - 40}, {56, 56},
                             "", 28, ui::kGold);
    c.countdown->SetText(Seconds(closeAfterSeconds));
    return c;
}

// --- The clip ---

RewardedClip::RewardedClip(float seconds, std::function<void()> onCompleted, std::function<void()> onClosed)
    : seconds_(seconds), onCompleted_(std::move(onCompleted)), onClosed_(std::move(onClosed)) {}

float RewardedClip::Progress() const {
    // Clamped so that a long last frame does not overfill the bar; 3 of 12 seconds give 0.25. A
    // length of zero counts as finished, which also avoids the division.
    return seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
}

// Moves the bar, the seconds and the tile from the one clock elapsed_, then finishes once the
// length is reached. The last frame is still drawn in full before the end is reported.
void RewardedClip::Update() {
    if (closed_) return;
    engine::FrameDemand::NeedNextFrame();  // the clip plays by frame time
    elapsed_ += engine::Time::deltaTime();
    if (progressFill) progressFill->SetFillAmount(Progress());
    if (remaining) remaining->SetText(Seconds(seconds_ - elapsed_));
    if (flyingTile) {
        // The tile rises from the rack in an arc and settles at the end of the set, again and again.
        const float t = std::min(1.0f, std::fmod(elapsed_, kFlyCycle) / kFlyTime);
        // Smoothstep, which starts and stops gently. At 3.8 seconds the cycle is at 0.8, so t and
        // e are both 0.5: the tile is halfway across and at the top of its arc, 120 above the
        // straight line.
        const float e = t * t * (3 - 2 * t);
        const Vec2 p{flyFrom.x + (flyTo.x - flyFrom.x) * e,
                     flyFrom.y + (flyTo.y - flyFrom.y) * e + 120.0f * std::sin(e * 3.14159265f)};
        flyingTile->SetAnchoredPosition(p);
    }
    if (elapsed_ < seconds_) return;
    closed_ = true;
    // Completion comes before closing, so a listener learns that the clip was watched before it
    // hears of the dismissal. closed_ is already set, so a Close call from the callback does
    // nothing.
    if (auto cb = std::move(onCompleted_)) cb();
    gameObject()->Destroy();
    if (auto cb = std::move(onClosed_)) cb();
}

void RewardedClip::Close() {
    if (closed_) return;
    closed_ = true;
    // Drops the completion, so a clip closed early reports its closing alone.
    onCompleted_ = nullptr;
    gameObject()->Destroy();
    if (auto cb = std::move(onClosed_)) cb();
}

// A clip that goes down with its scene counts as closed, not as watched.
void RewardedClip::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    if (auto cb = std::move(onClosed_)) cb();
}

// Builds the clip overlay; unlike the card, it can be closed from its first frame.
RewardedClip& BuildRewardedClip(engine::Scene& scene, const HouseInventory::Clip& clip,
                                std::function<void()> onCompleted, std::function<void()> onClosed) {
    engine::SceneObject& root = ui::Overlay(scene, "HouseClip", kOverlaySortOrder, 0.9f);
    engine::UIImage& panel = ui::Panel(scene, root, "Clip", {0, 0}, {980, 600}, Color::Rgb(16, 40, 28));
    engine::SceneObject& p = *panel.gameObject();
    ui::Label(scene, p, "Title", {0, 250}, {820, 56}, clip.titleKey, 38, ui::kGold).SetBold(true);
    // The table with the set, and the rack below it.
    engine::UIImage& felt = ui::Panel(scene, p, "Table", {0, 90}, {760, 200}, Color::Rgb(26, 96, 56));
    felt.SetRaycastTarget(false);
    engine::UIImage& rack = ui::Panel(scene, p, "Rack", {0, -130}, {560, 110}, Color::Rgb(120, 78, 40));
    rack.SetRaycastTarget(false);
    // Centres the row together with the free place at its end. Two row tiles stand at -60 and 0,
    // and the flying tile lands at 60.
    const float rowLeft = -0.5f * kTileStep * static_cast<float>(clip.row.size());
    for (size_t i = 0; i < clip.row.size(); ++i)
        TileWidget(scene, p, "Row" + std::to_string(i), {rowLeft + kTileStep * static_cast<float>(i), 90},
                   clip.row[i]);
    ui::Label(scene, p, "Text", {0, -225}, {860, 60}, clip.textKey, 24, ui::kInk, true);

    auto& c = root.AddComponent<RewardedClip>(clip.seconds, std::move(onCompleted), std::move(onClosed));
    // Set before the flying tile is built, since the tile starts from this position.
    c.flyFrom = {0, -130};
    c.flyTo = {rowLeft + kTileStep * static_cast<float>(clip.row.size()), 90};
    c.flyingTile = &TileWidget(scene, p, "Flying", c.flyFrom, clip.flying);

    ui::Panel(scene, p, "ProgressBack", {0, -280}, {900, 14}, Color::Rgb(8, 20, 14)).SetRaycastTarget(false);
    // Same place and size as ProgressBack, so the fill covers it from the left as Progress goes
    // from 0 to 1.
    auto& fillRect = engine::RectTransform::Create(scene, "ProgressFill", &p, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {0, -280}, {900, 14});
    auto& fill = fillRect.gameObject()->AddComponent<engine::UIImage>(nullptr, ui::kGold);
    fill.SetType(engine::UIImage::Type::Filled);
    fill.SetFillMethod(engine::UIImage::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::UIImage::FillOrigin::Left);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    c.progressFill = &fill;
    c.remaining = &ui::Label(scene, p, "Remaining", {-440, 250}, {60, 44}, "", 26, ui::kInk);
    // Shows the full length until the first Update.
    c.remaining->SetText(Seconds(clip.seconds));
    engine::Button& close = ui::TextButton(
        scene, p, "Close", {450, 260}, {56, 56}, "", [&c] { c.Close(); }, ui::kButtonDark, ui::kInk);
    close.gameObject()->GetComponentInChildren<engine::Text>()->SetText("X");
    return c;
}

// --- The provider ---

HouseAdProvider::HouseAdProvider(engine::Component& host) : host_(host) {}

HouseAdProvider::~HouseAdProvider() {
    *alive_ = false;
}

// Needs nothing from the config and has nothing to wait for, so done is called before Start
// returns. Loads fail until this has run.
void HouseAdProvider::Start(const AdStartConfig&, std::function<void(bool, const std::string&)> done) {
    started_ = true;
    if (done) done(true, "");
}

// Fills error in both failing cases: here when the resource cannot be read, in Parse when its
// content is unusable.
std::optional<HouseInventory> HouseAdProvider::ReadInventory(std::string& error) const {
    const std::optional<std::string> text = engine::Platform::LoadTextResource(resource_);
    if (!text) {
        error = "the advert inventory " + resource_ + " cannot be read";
        return std::nullopt;
    }
    return HouseInventory::Parse(*text, error);
}

// Shared by both kinds of advert, which keep separate inventories, so loading one leaves the other
// as it is. The wait lets the caller of LoadInterstitial or LoadRewarded finish before the
// listener hears the result.
engine::FrameTask HouseAdProvider::Load(bool rewarded) {
    co_await engine::Wait::NextFrame();
    std::string error;
    std::optional<HouseInventory> inv;
    // Checked after the wait, so a permission changed in the meantime still counts.
    if (!started_ || !canRequest_)
        error = "advert requests are not allowed";
    else
        inv = ReadInventory(error);
    // Keeps an inventory without the wanted kind from becoming ready; the show methods take a
    // remainder by the list's size, which must not be zero.
    if (inv && (rewarded ? inv->clips.empty() : inv->cards.empty())) {
        error = rewarded ? "the inventory has no clip" : "the inventory has no card";
        inv.reset();
    }
    if (rewarded) {
        // A failed load also replaces an earlier inventory, leaving nothing to show.
        rewarded_ = std::move(inv);
        // Set before the listener is told, so it can ask for readiness or show the advert from
        // within its callback.
        rewardedReady_ = rewarded_.has_value();
        if (listener_) rewardedReady_ ? listener_->OnVideoReady() : listener_->OnVideoFail(error);
    } else {
        inter_ = std::move(inv);
        interReady_ = inter_.has_value();
        if (listener_) interReady_ ? listener_->OnInterstitialReady() : listener_->OnInterstitialFail(error);
    }
}

void HouseAdProvider::LoadInterstitial() {
    host_.StartTask(Load(false));
}

void HouseAdProvider::LoadRewarded() {
    host_.StartTask(Load(true));
}

void HouseAdProvider::ShowInterstitial() {
    engine::Scene* scene = engine::Engine::Get().ActiveScene();
    // A refused show returns without telling the listener and leaves the ready flag as it was.
    if (!interReady_ || !inter_ || !scene || showing_) return;
    // One load pays for one show; the next needs a new load.
    interReady_ = false;
    // The counter runs on across loads and the remainder keeps it in range: three cards come as 0,
    // 1, 2, 0, even if a later inventory has a different length.
    const HouseInventory::Card card = inter_->cards[nextCard_++ % inter_->cards.size()];
    showing_ = true;
    // The card may outlive the provider. This weak pointer expires together with alive_, and the
    // callback then returns before it touches this.
    std::weak_ptr<bool> alive = alive_;
    BuildInterstitialCard(*scene, card, inter_->closeAfterSeconds, [this, alive] {
        if (alive.expired()) return;
        // Cleared before the listener is told, so it may show another loaded advert from its
        // callback.
        showing_ = false;
        if (listener_) listener_->OnInterstitialDismiss();
    });
    engine::Log::Info("house advert: card {} shown at frame {}", card.titleKey, engine::Time::frameCount());
    if (listener_) listener_->OnInterstitialShow();
}

void HouseAdProvider::ShowRewarded() {
    engine::Scene* scene = engine::Engine::Get().ActiveScene();
    if (!rewardedReady_ || !rewarded_ || !scene || showing_) return;
    rewardedReady_ = false;
    const HouseInventory::Clip clip = rewarded_->clips[nextClip_++ % rewarded_->clips.size()];
    showing_ = true;
    std::weak_ptr<bool> alive = alive_;
    BuildRewardedClip(
        *scene, clip,
        [this, alive] {
            // showing_ stays true here, because the overlay is still to report its closing; a show
            // requested from this callback is refused.
            if (!alive.expired() && listener_) listener_->OnVideoComplete();
        },
        [this, alive] {
            if (alive.expired()) return;
            showing_ = false;
            if (listener_) listener_->OnVideoDismiss();
        });
    engine::Log::Info("house advert: clip {} shown at frame {}", clip.titleKey, engine::Time::frameCount());
    if (listener_) listener_->OnVideoShow();
}

// --- Consent ---

std::string HouseConsentProvider::Path() const {
    return engine::Platform::PersistentDataPath() + "/" + kFileName;
}

// Takes over a stored answer if the file holds a whole one. A missing file is normal and is not
// logged; done gets an empty error in every case, since the user can still be asked.
void HouseConsentProvider::RequestInfoUpdate(std::function<void(const std::string&)> done) {
    answered_ = false;
    const engine::SmallFileRead read = engine::ReadSmallFile(Path(), kMaxFileBytes);
    if (read.bytes) {
        // Only booleans count: a field of another type is damage, never a reason to stop.
        const nlohmann::json j = nlohmann::json::parse(*read.bytes, nullptr, false);
        const auto flag = [&j](const char* key) -> std::optional<bool> {
            if (!j.is_object()) return std::nullopt;
            const auto it = j.find(key);
            if (it == j.end() || !it->is_boolean()) return std::nullopt;
            return it->get<bool>();
        };
        // The second test asks whether the field is there, not whether it is true, so a stored
        // refusal is a valid answer. "answered": 1 is no boolean and counts as damage.
        if (flag("answered") == true && flag("canRequestAds")) {
            answered_ = true;
            canRequest_ = *flag("canRequestAds");
        } else {
            engine::Log::Warn("consent: {} is damaged; the user will be asked again", Path());
        }
    } else if (!read.missing) {
        engine::Log::Warn("consent: {} cannot be read ({}); the user will be asked again", Path(),
                          read.error);
    }
    if (done) done("");
}

// Sets the members before saving, so this run follows the answer whatever comes of the write. The
// two keys must match those RequestInfoUpdate reads.
void HouseConsentProvider::Answer(bool allowAds) {
    answered_ = true;
    canRequest_ = allowAds;
    ProfileStore::SaveTextFile(Path(),
                               nlohmann::json{{"answered", true}, {"canRequestAds", allowAds}}.dump() + "\n",
                               "consent answer");
}

// Relies on RequestInfoUpdate having run; before that, answered_ is false and a user with a stored
// answer would be asked again.
void HouseConsentProvider::LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) {
    if (answered_) {
        if (done) done("");
        return;
    }
    engine::Scene* scene = engine::Engine::Get().ActiveScene();
    // A game that plays itself has no one to ask; the question waits for a real run.
    if (!scene || LaunchOptions::Autoplay()) {
        if (done) done("no one to ask");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The state is shared, so that every copy of the handler sees when the callback has been used
    // up.
    auto pending = std::make_shared<std::function<void(const std::string&)>>(std::move(done));
    engine::SceneObject* dialog = &BuildConsentDialog(*scene, [this, alive, pending](bool allow) {
        if (alive.expired() || !*pending) return;
        Answer(allow);
        // Emptied before the call, so a second press finds nothing pending and stores no second
        // answer. A moved-from function has no certain state, hence the explicit null.
        auto cb = std::move(*pending);
        *pending = nullptr;
        cb("");
    });
    (void)dialog;
}

engine::SceneObject& BuildConsentDialog(engine::Scene& scene, std::function<void(bool)> answer) {
    engine::SceneObject& root = ui::Overlay(scene, "ConsentDialog", kOverlaySortOrder + 10);
    engine::UIImage& panel = ui::Panel(scene, root, "Dialog", {0, 0}, {760, 420}, ui::kPanel);
    engine::SceneObject& p = *panel.gameObject();
    ui::Label(scene, p, "Title", {0, 150}, {680, 56}, "Consent_Title", 36, ui::kGold).SetBold(true);
    ui::Label(scene, p, "Text", {0, 20}, {680, 170}, "Consent_Text", 26, ui::kInk, true);
    // Two buttons need the same callback, so their handlers share it instead of each holding a
    // copy.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    engine::SceneObject* rootPtr = &root;
    ui::TextButton(scene, p, "Allow", {150, -140}, {260, 64}, "Consent_Allow", [shared, rootPtr] {
        rootPtr->Destroy();
        if (*shared) (*shared)(true);
    });
    ui::TextButton(
        scene, p, "Decline", {-150, -140}, {260, 64}, "Consent_Decline",
        [shared, rootPtr] {
            rootPtr->Destroy();
            if (*shared) (*shared)(false);
        },
        ui::kButtonDark, ui::kInk);
    return root;
}

}  // namespace okey
