/*
 * Creates the gift button and its info pop-up as one tree of scene objects, then puts the time
 * helper and the controller on the button's own object. The two faces lie on top of each other,
 * and the controller switches between them by activating one and hiding the other. Everything is
 * created and every controller field filled between BeginBatch and EndBatch, so keep new parts
 * inside that pair.
 */
#include "game/menu/GiftButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/menu/GiftController.h"
#include "game/menu/GiftMarketWidgets.h"
#include "game/services/NetworkHelper.h"

namespace okey {

using engine::Color;
using engine::SceneObject;
using namespace menuwidgets;

GiftController& BuildGiftButton(engine::Scene& scene, SceneObject& parent, SceneObject& popupParent,
                                const GiftButtonOptions& options) {
    engine::Engine::Get().BeginBatch();
    Kit kit(scene);
    const engine::Vec2 size = options.size;

    engine::UIImage& face =
        kit.Panel("Gift", &parent, options.position, size, Color::Rgb(92, 36, 110), options.anchor);
    SceneObject& root = *face.gameObject();
    auto& button = root.AddComponent<engine::Button>();

    // The face without a gift: the box and "Gift".
    SceneObject& noGift = *kit.Fill("NoGiftPanel", &root).gameObject();
    // The left end of the button is a square cell as wide as the button is high, and the text
    // takes the rest. At 260x84 the icon is centred at x = -88 and 68 wide, and the label is
    // centred at 42 and 160 wide, so it runs from -38 to 122.
    kit.Picture("Icon", &noGift, {-size.x / 2 + size.y / 2, 0}, {size.y - 16, size.y - 16}, PaintGiftBox());
    kit.KeyLabel("Text", &noGift, {size.y / 2, 0}, {size.x - size.y - 16, size.y - 24}, "Gift", 30, kGold)
        .SetBold(true);

    // The face of a waiting gift: the sender's avatar and message.
    SceneObject& gift = *kit.Fill("GiftPanel", &root).gameObject();
    engine::UIImage& ring =
        kit.Panel("AvatarFrame", &gift, {-size.x / 2 + size.y / 2, 0}, {size.y - 10, size.y - 10}, kGold);
    // Panel leaves raycasts on, unlike Picture and Label, so the frame would otherwise catch
    // presses meant for the button under it.
    ring.SetRaycastTarget(false);
    engine::UIImage& avatar =
        kit.Picture("Avatar", ring.gameObject(), {0, 0}, {size.y - 18, size.y - 18}, nullptr);
    engine::Text& message =
        kit.Label("Message", &gift, {size.y / 2, 0}, {size.x - size.y - 12, size.y - 12}, "", 19, kInk);
    message.SetWordWrap(true);
    message.SetBold(true);
    // The button starts with the "no gift" face; GiftController::FillGiftSenderInfo swaps the two.
    gift.SetActive(false);

    // The info pop-up over everything.
    SceneObject& box = kit.PopUp("GiftInfoPanel", &popupParent, {580, 280});
    // PopUp returns the box, but its parent, the dim layer, is what has to be shown and hidden.
    // Hiding the box alone would leave the dim layer blocking the menu.
    SceneObject& infoLayer = *box.parent();
    engine::Text& info = kit.Label("Message", &box, {0, 36}, {520, 170}, "", 28, kInk);
    info.SetWordWrap(true);
    // The captured reference names the scene object itself, not a local, so it stays usable after
    // this function returns.
    kit.Button("Close", &box, {0, -92}, {200, 58}, kButtonGreen, "Close", 26, kInk,
               [&infoLayer] { infoLayer.SetActive(false); });
    infoLayer.SetActive(false);

    auto& helper = root.AddComponent<Brova::Scripts::Common::NetworkHelper>();
    if (!options.timeAddress.empty()) helper.SetAddress(options.timeAddress);
    auto& controller = root.AddComponent<GiftController>();
    controller.NoGiftPanel = &noGift;
    controller.GiftPanel = &gift;
    controller.GiftInfoPanel = &infoLayer;
    controller.GiftSenderAvatar = &avatar;
    controller.GiftButton = &button;
    controller.GiftSenderMessage = &message;
    controller.GiftInfoMessage = &info;
    controller.NetworkHelp = &helper;
    controller.SetGiftInfo = options.setGiftInfo;
    button.onClick().AddListener([&controller] { controller.OnGiftCollected(); });

    engine::Engine::Get().EndBatch();
    return controller;
}

}  // namespace okey
