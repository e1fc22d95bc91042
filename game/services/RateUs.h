#pragma once
// The review prompt. RateUsController decides on the menu's first frame whether to ask;
// GoogleRateUs runs the review flow as a frame task over a ReviewProvider; on a desktop the
// flow is our rate pop-up (RateUs): Rate opens the store page (the "storePageUrl" build setting)
// and ends all further prompts, Later ends them for this run.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/profile/SingletonInScene.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

// The platform's review facility: a request, then a launch; each reports an error name or "".
class ReviewProvider {
  public:
    virtual ~ReviewProvider() = default;
    virtual void RequestReviewFlow(std::function<void(const std::string&)> done) = 0;
    virtual void LaunchReviewFlow(std::function<void(const std::string&)> done) = 0;
};

class RateUs : public engine::Component {
  public:
    void RateUsPressed();
    void RemindLater();
    // Shows the pop-up; closed runs once when either button hides it.
    void Show(std::function<void()> closed);
    bool Shown() const;

    engine::SceneObject* RateUsPopUp = nullptr;

  private:
    void Hide();
    std::function<void()> closed_;
};

// The desktop review flow: the request always succeeds; the launch shows the rate pop-up and
// completes when it is closed.
class PopUpReviewProvider : public ReviewProvider {
  public:
    explicit PopUpReviewProvider(RateUs* popUp) : popUp_(popUp) {}
    void RequestReviewFlow(std::function<void(const std::string&)> done) override { done(""); }
    void LaunchReviewFlow(std::function<void(const std::string&)> done) override;

  private:
    RateUs* popUp_;
};

class GoogleRateUs : public SingletonInScene<GoogleRateUs> {
  public:
    void TryGoogleRateUs();

    RateUs* rateUs = nullptr;

  private:
    engine::FrameTask ReviewFlow();
    std::unique_ptr<ReviewProvider> provider_;
};

class RateUsController : public engine::Component {
  public:
    void Start() override { CheckRateUsCondition(); }
    void CheckRateUsCondition();

    engine::SceneObject* RateUsPopUp = nullptr;
};

// The rate pop-up (hidden) under parent, with its RateUs component.
RateUs& BuildRateUsPopUp(engine::Scene& scene, engine::SceneObject& parent);

}  // namespace okey
