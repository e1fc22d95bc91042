/*
 * Decides whether to ask for a rating and carries the prompt through to its end.
 * CheckRateUsCondition starts the flow, and ReviewFlow asks its provider for a request and then a
 * launch, which opens the pop-up. The flow then waits until one of the two buttons hides the
 * pop-up, which runs the stored callback. Flags in DataContainer and HasRated in the profile
 * decide whether the question comes again.
 */
#include "game/services/RateUs.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/DataContainer.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ServiceUi.h"

namespace okey {
namespace {

void Design(const char* name) {
    if (AnalyticsController* a = AnalyticsController::Instance()) a->SendDesignEvent(name, -1.0f);
}

// Waits until a callback has set its flag.
class DoneFlag : public engine::WaitObject {
  public:
    bool KeepWaiting() override { return !done; }
    bool done = false;
    std::string error;
};

}  // namespace

// --- RateUs ---

bool RateUs::Shown() const {
    return RateUsPopUp && RateUsPopUp->activeSelf();
}

void RateUs::Show(std::function<void()> closed) {
    closed_ = std::move(closed);
    if (RateUsPopUp) RateUsPopUp->SetActive(true);
}

void RateUs::Hide() {
    if (RateUsPopUp) RateUsPopUp->SetActive(false);
    // The callback is moved out and the member cleared before the call, so it runs once, and a
    // callback that shows the pop-up again can store a new one that is not wiped here.
    if (auto cb = std::move(closed_)) {
        closed_ = nullptr;
        cb();
    }
}

void RateUs::RateUsPressed() {
    if (ProfileOwner* store = ProfileOwner::Inst()) {
        // Recorded and saved before the page is opened, so the prompts end even when the page
        // fails to open.
        store->PlayerData().HasRated = true;
        if (!store->Save()) engine::Log::Error("the profile could not be saved after rating");
    }
    Design("Rate:Yes");
    const std::string url = BuildSettings::Current().Get("storePageUrl", "");
    if (url.empty() || !engine::Platform::OpenURL(url))
        engine::Log::Warn("the store page could not be opened");
    Hide();
}

void RateUs::RemindLater() {
    Design("Rate:Later");
    // This flag goes to DataContainer and not to the profile, so there is nothing to save here.
    if (DataContainer* data = DataContainer::Instance()) data->RateLater = true;
    Hide();
}

void PopUpReviewProvider::LaunchReviewFlow(std::function<void(const std::string&)> done) {
    if (!popUp_) {
        done("NoPopUp");
        return;
    }
    // The pop-up keeps done until a button closes it, so the launch counts as finished only then.
    popUp_->Show([done] { done(""); });
}

// --- GoogleRateUs ---

void GoogleRateUs::TryGoogleRateUs() {
    if (DataContainer* data = DataContainer::Instance()) data->HasSeenRateUsRecently = true;
    StartTask(ReviewFlow());
}

engine::FrameTask GoogleRateUs::ReviewFlow() {
    if (DataContainer* data = DataContainer::Instance()) data->HasSeenRateUsThisSession = true;
    Design("RateUs:Show");
    // Made by the first flow and kept for later ones. It copies the rateUs pointer, which
    // therefore has to be set before that flow starts.
    if (!provider_) provider_ = std::make_unique<PopUpReviewProvider>(rateUs);
    DoneFlag request;
    // The flag lives in the coroutine's frame, which keeps it while the task is suspended, so the
    // callback can write to it by reference. The pop-up provider answers at once, and done is then
    // already true at the co_await.
    provider_->RequestReviewFlow([&request](const std::string& e) {
        request.error = e;
        request.done = true;
    });
    co_await request;
    if (!request.error.empty()) {
        engine::Log::Error("Rate request fail: {}", request.error);
        co_return;
    }
    DoneFlag launch;
    provider_->LaunchReviewFlow([&launch](const std::string& e) {
        launch.error = e;
        launch.done = true;
    });
    co_await launch;
    if (!launch.error.empty())
        engine::Log::Error("Rate launch fail: {}", launch.error);
    else
        engine::Log::Info("Rate flow finished without errors.");
}

// --- RateUsController ---

void RateUsController::CheckRateUsCondition() {
    const ProfileOwner* store = ProfileOwner::Inst();
    const DataContainer* data = DataContainer::Instance();
    if (!store || !data || store->PlayerData().HasRated) return;
    // A win in the previous game is needed and a level of at least 5: a winner at level 4 is not
    // asked yet.
    if (!data->HasSeenRateUsThisSession && data->HasWonPreviousGame && !data->RateLater &&
        store->PlayerData().Level > 4)
        if (GoogleRateUs* flow = GoogleRateUs::Inst()) flow->TryGoogleRateUs();
}

RateUs& BuildRateUsPopUp(engine::Scene& scene, engine::SceneObject& parent) {
    namespace ui = serviceui;
    engine::UIImage& panel = ui::Panel(scene, parent, "RateUsPopUp", {0, 0}, {680, 340}, ui::kPanel);
    engine::SceneObject& p = *panel.gameObject();
    ui::Label(scene, p, "Title", {0, 110}, {600, 56}, "Rate_Us_Title", 36, ui::kGold).SetBold(true);
    ui::Label(scene, p, "Text", {0, 20}, {600, 90}, "Rate_Us", 28, ui::kInk, true);
    auto& rate = p.AddComponent<RateUs>();
    rate.RateUsPopUp = &p;
    ui::TextButton(scene, p, "Rate", {140, -105}, {240, 64}, "Rate", [&rate] { rate.RateUsPressed(); });
    ui::TextButton(
        scene, p, "Later", {-140, -105}, {240, 64}, "Later", [&rate] { rate.RemindLater(); }, ui::kButtonDark,
        ui::kInk);
    p.SetActive(false);
    return rate;
}

}  // namespace okey
