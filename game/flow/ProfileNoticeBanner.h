#pragma once
// Tells the player what happened to the profile on the device: on its first frame it takes the
// profile store's notices (ProfileOwner::TakeNotices) and shows each as a banner across the top
// of the canvas, with the localized text and a button that dismisses it; notices queued later (a
// save after a game that fails) are taken and shown on the frame after. Banners stack downwards,
// the first notice on top.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/profile/ProfileNotice.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class ProfileNoticeBanner : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // Shows these notices (Start shows the store's).
    void Show(const std::vector<ProfileNotice>& notices);

    // The text of a notice in the chosen language: the key's text with "{0}" replaced by the
    // detail, shown literally.
    static std::string NoticeText(const ProfileNotice& notice);

    // The banners still showing, in order (their objects, for tests).
    const std::vector<engine::SceneObject*>& Banners() const { return banners_; }
    // Hides and removes one banner (its dismiss button does this).
    void Dismiss(engine::SceneObject* banner);

  private:
    void Relayout();
    std::vector<engine::SceneObject*> banners_;
};

// Adds the banner to a scene's canvas (a full-screen child of it). Call once per scene build.
ProfileNoticeBanner& AddProfileNoticeBanner(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace okey
