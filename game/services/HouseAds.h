#pragma once
// Our own advert source and consent source, as a desktop has no advert network.
//
// House adverts come from the inventory asset (assets/ads/inventory.json): interstitial cards
// (a tip about the rules or a feature, a close button after a few seconds) and rewarded clips
// (a short animation drawn by the engine: a tile flying into a set on a table, a caption, a
// progress bar and a close button). Every load reads the inventory again in a frame task on the
// host component, one frame later; a missing or broken inventory is a failed load. Cards are
// shown in turn, so showing one draws nothing from the shared generator.
//
// The consent source keeps the user's answer in consent.json in the data folder and asks with
// our own dialog the first time.
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/AdProvider.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
class UIImage;
class RectTransform;
}  // namespace engine

namespace okey {

struct HouseInventory {
    struct Card {
        std::string titleKey, textKey;
    };
    struct ClipTile {
        int color = 2;  // Tile colour index: 0 black, 1 blue, 2 red, 3 yellow
        int number = 1;
    };
    struct Clip {
        std::string titleKey, textKey;
        float seconds = 12;
        std::vector<ClipTile> row;  // the set on the table
        ClipTile flying;            // the tile that flies from the rack to the end of the row
    };
    float closeAfterSeconds = 3;
    std::vector<Card> cards;
    std::vector<Clip> clips;

    // Parses the inventory text; nullopt with a reason when it is broken or lists nothing.
    static std::optional<HouseInventory> Parse(const std::string& text, std::string& error);
};

// The full-screen card between rounds and games.
class InterstitialCard : public engine::Component {
  public:
    InterstitialCard(float closeAfterSeconds, std::function<void()> onClosed);
    void Update() override;
    void OnDestroy() override;
    // Closes the card (the close button); nothing before the button has appeared.
    void Close();
    bool CloseShown() const;

    engine::SceneObject* closeButton = nullptr;
    engine::Text* countdown = nullptr;

  private:
    float closeAfter_;
    float shownFor_ = 0;
    bool closed_ = false;
    std::function<void()> onClosed_;
};

// The rewarded clip: plays for its length, then reports that it was watched and closes.
class RewardedClip : public engine::Component {
  public:
    RewardedClip(float seconds, std::function<void()> onCompleted, std::function<void()> onClosed);
    void Update() override;
    void OnDestroy() override;
    // Closes the clip early (the close button): no completion.
    void Close();
    float Progress() const;

    engine::UIImage* progressFill = nullptr;
    engine::Text* remaining = nullptr;
    engine::RectTransform* flyingTile = nullptr;
    engine::Vec2 flyFrom{}, flyTo{};

  private:
    float seconds_;
    float elapsed_ = 0;
    bool closed_ = false;
    std::function<void()> onCompleted_, onClosed_;
};

// Builds the card or the clip as an overlay above everything in scene.
InterstitialCard& BuildInterstitialCard(engine::Scene& scene, const HouseInventory::Card& card,
                                        float closeAfterSeconds, std::function<void()> onClosed);
RewardedClip& BuildRewardedClip(engine::Scene& scene, const HouseInventory::Clip& clip,
                                std::function<void()> onCompleted, std::function<void()> onClosed);

class HouseAdProvider : public AdProvider {
  public:
    static constexpr const char* kInventoryResource = "ads/inventory.json";

    // host runs the load tasks (it outlives scene loads: the advert service).
    explicit HouseAdProvider(engine::Component& host);
    ~HouseAdProvider() override;

    void Start(const AdStartConfig& config, std::function<void(bool, const std::string&)> done) override;
    void SetListener(AdListener* listener) override { listener_ = listener; }
    void SetCanRequestAds(bool allowed) override { canRequest_ = allowed; }
    bool IsStarted() const override { return started_; }
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interReady_; }
    void ShowInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedReady() const override { return rewardedReady_; }
    void ShowRewarded() override;

    // The text resource the inventory is read from (tests point it elsewhere).
    void SetInventoryResource(std::string name) { resource_ = std::move(name); }
    bool Showing() const { return showing_; }

  private:
    engine::FrameTask Load(bool rewarded);
    std::optional<HouseInventory> ReadInventory(std::string& error) const;

    engine::Component& host_;
    AdListener* listener_ = nullptr;
    std::string resource_ = kInventoryResource;
    bool started_ = false, canRequest_ = true;
    bool interReady_ = false, rewardedReady_ = false, showing_ = false;
    std::optional<HouseInventory> inter_, rewarded_;
    size_t nextCard_ = 0, nextClip_ = 0;
    // Lets overlay callbacks tell whether this provider still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class HouseConsentProvider : public ConsentProvider {
  public:
    static constexpr const char* kFileName = "consent.json";
    // The answer the game writes is a few dozen bytes; a larger file is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    void RequestInfoUpdate(std::function<void(const std::string&)> done) override;
    void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) override;
    bool CanRequestAds() const override { return canRequest_; }

    // Stores the user's answer (the dialog's buttons).
    void Answer(bool allowAds);
    bool Answered() const { return answered_; }

  private:
    std::string Path() const;
    bool answered_ = false, canRequest_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The consent dialog: Allow or No thanks; answer(allow) is called once per press.
engine::SceneObject& BuildConsentDialog(engine::Scene& scene, std::function<void(bool)> answer);

}  // namespace okey
