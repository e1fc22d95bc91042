/*
 * Builds a dismissible box for each profile notice and keeps the boxes stacked from the top of the
 * canvas. Start and Update both feed the store's notices to Show, which creates the objects and
 * appends them to banners_. That list is the single record of what is showing: Relayout derives
 * every position from it, so Show and Dismiss both call Relayout after changing it.
 */
#include "game/flow/ProfileNoticeBanner.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

constexpr float kBannerHeight = 64;
constexpr float kGap = 8;
constexpr float kTop = 12;
constexpr float kSide = 120;  // margin on each side of the canvas
constexpr Vec2 kCloseSize{44, 44};
constexpr Color kBannerColor = Color::Rgb(120, 36, 24, 235);
constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kCloseColor = Color::Rgb(58, 20, 14);

}  // namespace

ProfileNoticeBanner& AddProfileNoticeBanner(engine::Scene& scene, SceneObject& canvas) {
    RectTransform& rect =
        RectTransform::Create(scene, "ProfileNoticeBanner", &canvas, {0, 0}, {1, 1}, {}, {0, 0});
    return rect.gameObject()->AddComponent<ProfileNoticeBanner>();
}

std::string ProfileNoticeBanner::NoticeText(const ProfileNotice& notice) {
    std::string text =
        LocalizationManager::GetLocalizedText(notice.key, LocalizationManager::TextType::NORMAL);
    const std::string detail = engine::RichText::Escape(notice.detail);
    // The detail goes in after the search, so a "{0}" inside the detail stays as it is. Only the
    // first placeholder is filled; a text without one gets a non-empty detail appended after a
    // space.
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, detail);
    else if (!detail.empty())
        text += " " + detail;
    return text;
}

void ProfileNoticeBanner::Start() {
    ProfileOwner* store = ProfileOwner::Inst();
    if (store) Show(store->TakeNotices());
}

void ProfileNoticeBanner::Update() {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) return;
    std::vector<ProfileNotice> notices = store->TakeNotices();
    // Without new notices the banners stay untouched, so the frame costs no relayout.
    if (!notices.empty()) Show(notices);
}

void ProfileNoticeBanner::Show(const std::vector<ProfileNotice>& notices) {
    engine::Scene& scene = *gameObject()->scene();
    for (const ProfileNotice& notice : notices) {
        // Stretched across the canvas and narrowed by 2 * 120 = 240 units. The pivot on the top
        // edge makes the y set by Relayout the banner's top.
        RectTransform& r = RectTransform::Create(scene, "Notice", gameObject(), {0, 1}, {1, 1}, {},
                                                 {-2 * kSide, kBannerHeight}, {0.5f, 1});
        SceneObject* banner = r.gameObject();
        auto& face =
            banner->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kBannerColor);
        face.SetSliced(engine::UIImage::kRoundedRectRadius);

        // Shifted left by 26 and narrowed by 84, the text starts 16 units from the banner's left
        // edge and ends 68 from its right. The button covers 10 to 54 from the right, which leaves
        // 14 between them.
        RectTransform& tr = RectTransform::Create(scene, "Text", banner, {0, 0}, {1, 1},
                                                  {-kCloseSize.x / 2 - 4, 0}, {-kCloseSize.x - 40, -8});
        auto& text = tr.gameObject()->AddComponent<engine::Text>(NoticeText(notice), 20, kInk);
        text.SetWordWrap(true);
        text.SetBestFit(true, 12);

        RectTransform& cr = RectTransform::Create(scene, "Dismiss", banner, {1, 0.5f}, {1, 0.5f},
                                                  {-kCloseSize.x / 2 - 10, 0}, kCloseSize);
        auto& closeFace =
            cr.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kCloseColor);
        closeFace.SetSliced(engine::UIImage::kRoundedRectRadius);
        auto& close = cr.gameObject()->AddComponent<engine::Button>();
        close.onClick().AddListener([this, banner] { Dismiss(banner); });
        RectTransform& xr = RectTransform::Create(scene, "Text", cr.gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
        xr.gameObject()->AddComponent<engine::Text>("X", 22, kInk).SetBold(true);

        banners_.push_back(banner);
    }
    Relayout();
}

void ProfileNoticeBanner::Dismiss(SceneObject* banner) {
    // The pointer is looked up before it is used, so dismissing a banner that has already left the
    // list does nothing and cannot destroy it twice.
    const auto it = std::find(banners_.begin(), banners_.end(), banner);
    if (it == banners_.end()) return;
    banners_.erase(it);
    banner->SetActive(false);
    banner->Destroy();
    Relayout();
}

void ProfileNoticeBanner::Relayout() {
    // Y grows upwards, so each step down is negative: the tops lie at -12, -84, -156 and so on, 64
    // of height plus 8 of gap apart.
    float y = -kTop;
    for (SceneObject* banner : banners_) {
        RectTransform::Of(*banner).SetAnchoredPosition({0, y});
        y -= kBannerHeight + kGap;
    }
}

}  // namespace okey
