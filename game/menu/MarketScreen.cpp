/*
 * Assembles the market panel in code and connects its widgets to a MarketController. The
 * controller is created before the cards because each card keeps a pointer to it; the cards then
 * fill its deck list, and the pop-ups are handed over last. Button handlers hold references to the
 * panel, the pop-ups, the cards and the controller, so they depend on those objects living as long
 * as the buttons. After the build, presses go from a card to the controller, which changes the
 * profile and the cards.
 */
#include "game/menu/MarketScreen.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/TileConfiguration.h"
#include "game/menu/GiftMarketWidgets.h"
#include "game/menu/MarketController.h"
#include "game/menu/MarketObject.h"
#include "game/model/TileDeckTheme.h"
#include "game/model/TileThemeArt.h"

namespace okey {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using namespace menuwidgets;

namespace {

// Cards 220 wide at a spacing of 240 leave gaps of 20, and five of them span 4 * 240 + 220 = 1180.
constexpr Vec2 kCardSize{220, 330};
constexpr float kSlotSpacing = 240;
constexpr float kRowY = -30;

// The tiles a deck card shows: three faces and a back in the deck's look.
void AddPreview(Kit& kit, SceneObject& card, const TileConfiguration::TileTheme& base,
                const TileDeckTheme& deck) {
    // The deck's colours go into a copy, so the base theme stays unchanged for the next card.
    TileConfiguration::TileTheme theme = base;
    deck.ApplyColors(theme);
    const engine::SpritePtr tiles[] = {TileThemeArt::PaintFace(theme, 7, TileEColor::Red, deck),
                                       TileThemeArt::PaintFace(theme, 12, TileEColor::Blue, deck),
                                       TileThemeArt::PaintFace(theme, 3, TileEColor::Yellow, deck),
                                       TileThemeArt::PaintBack(theme, deck)};
    const Vec2 tileSize{48, 77};
    // Subtracting 1.5 centres four tiles on the card: x is -76.5, -25.5, 25.5 and 76.5. A step of
    // 51 with tiles 48 wide leaves 3 between them.
    for (int i = 0; i < 4; ++i)
        kit.Picture("Tile" + std::to_string(i), &card, {(static_cast<float>(i) - 1.5f) * 51.0f, 24}, tileSize,
                    tiles[i]);
}

}  // namespace

MarketController& BuildMarketScreen(engine::Scene& scene, SceneObject& canvas,
                                    const MarketScreenOptions& options) {
    engine::Engine::Get().BeginBatch();
    Kit kit(scene);

    engine::RectTransform& panelRect = kit.Fill("Market", &canvas);
    SceneObject& panel = *panelRect.gameObject();
    panel.AddComponent<engine::UIImage>(nullptr, Color::Rgb(14, 44, 30, 250));
    // Must sit on the same object as the controller, whose Start looks for its purchase sound with
    // GetComponent.
    panel.AddComponent<engine::AudioSource>(engine::Synth::CoinJingle());

    kit.KeyLabel("Title", &panel, {0, -50}, {500, 60}, "Market", 44, kGold, {0.5f, 1}).SetBold(true);
    engine::UIImage& goldBox = kit.Panel("Gold", &panel, {-150, -50}, {240, 54}, kPanel, {1, 1});
    engine::Text& goldText = kit.Label("Text", goldBox.gameObject(), {0, 0}, {220, 46}, "", 28, kGold);
    goldText.SetBold(true);
    // onClose is copied into the handler because options may be a temporary, such as the default
    // argument, that is gone when the button is pressed.
    kit.Button("Back", &panel, {110, -50}, {160, 54}, kButtonGrey, "Back", 26, kInk,
               [&panel, onClose = options.onClose] {
                   panel.SetActive(false);
                   if (onClose) onClose();
               },
               {0, 1});

    auto& controller = panel.AddComponent<MarketController>();
    controller.GoldText = &goldText;
    controller.UpdateGoldText = options.updateGoldText;

    // Loaded and painted once, before the loop; the cards share the two background sprites.
    const TileConfiguration::TileTheme base = TileConfiguration::Load().Theme;
    const engine::SpritePtr normal = PaintDeckCard(false), active = PaintDeckCard(true);
    for (int i = 0; i < TileDeckTheme::kCount; ++i) {
        const TileDeckTheme& deck = TileDeckTheme::ForDeck(i);
        // Subtracting 2 puts the middle one of five cards at x = 0, giving -480, -240, 0, 240 and
        // 480; another deck count needs another offset. MarketController::Start later records
        // these positions as the list's slots.
        const Vec2 slot{(static_cast<float>(i) - 2.0f) * kSlotSpacing, kRowY};
        engine::UIImage& background =
            kit.Panel("Deck" + std::to_string(i), &panel, slot, kCardSize, Color::White());
        background.SetSprite(normal);
        background.SetSliced(14);
        SceneObject& card = *background.gameObject();
        auto& object = card.AddComponent<MarketObject>();
        object.UltimateIndex = i;
        object.Price = options.config.DeckPrices[static_cast<size_t>(i)];
        object.BackgroundRenderer = &background;
        object.NormalSprite = normal;
        object.ActiveSprite = active;
        object.Market = &controller;

        kit.KeyLabel("Name", &card, {0, 125}, {200, 44}, deck.NameKey, 28, kInk).SetBold(true);
        AddPreview(kit, card, base, deck);

        // The label is empty because PrepareObject writes the price. The handler's capture refers
        // to the component itself, not to the loop's local name, so it still works after this pass
        // of the loop.
        engine::Button& buy = kit.Button("PurchaseButton", &card, {0, -115}, {180, 56}, kButtonGold, "", 26,
                                         kDarkInk, [&object] { object.OnPurchasePressed(); });
        object.PurchaseButtonObject = buy.gameObject();
        // Relies on the kit giving its buttons a child named "Text" with a Text component; neither
        // lookup is tested.
        object.PurchaseAmountText = buy.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
        engine::Button& select = kit.Button("SelectButton", &card, {0, -115}, {180, 56}, kButtonGreen,
                                            "Select", 26, kInk, [&object] { object.OnSelectPressed(); });
        object.SelectButtonObject = select.gameObject();
        // Shares its place with the two buttons, as one of the three is meant to show at a time.
        // The panel is fully transparent and takes no raycasts, so it serves as a holder for the
        // label.
        engine::UIImage& selected =
            kit.Panel("ActivePanel", &card, {0, -115}, {180, 56}, Color::Rgb(0, 0, 0, 0));
        selected.SetRaycastTarget(false);
        kit.KeyLabel("Text", selected.gameObject(), {0, 0}, {170, 50}, "Selected", 28, kGold).SetBold(true);
        object.ActivePanel = selected.gameObject();
        // Nothing shows until PrepareObject, called from the controller's Start, picks the part
        // that fits the profile.
        object.PurchaseButtonObject->SetActive(false);
        object.SelectButtonObject->SetActive(false);
        object.ActivePanel->SetActive(false);
        // Appending in loop order keeps entry i equal to the deck with UltimateIndex i, which the
        // controller's lookups depend on.
        controller.DiceObjects.push_back(&object);
    }
    // Runs after the loop because the order may name any deck first: 2, 0, 1, 3, 4 needs deck 2
    // before deck 0. The indices are not checked here; FromJson accepts just the numbers 0 to 4,
    // each once.
    for (int index : options.config.PreferredOrder)
        controller.DiceObjectsSorted.push_back(controller.DiceObjects[static_cast<size_t>(index)]);

    // The confirmation: the question with the price, Yes buys, No closes.
    SceneObject& confirmBox = kit.PopUp("PurchaseConfirmPopUp", &panel, {600, 280});
    // PopUp returns the inner box; its parent is the object to show and hide, so that the whole
    // pop-up goes with it.
    SceneObject& confirm = *confirmBox.parent();
    engine::Text& question = kit.Label("Text", &confirmBox, {0, 40}, {540, 140}, "", 30, kInk);
    question.SetWordWrap(true);
    kit.Button("Yes", &confirmBox, {-110, -90}, {180, 58}, kButtonGreen, "Yes", 26, kInk,
               [&controller, &confirm] {
                   // Closes the question for the successful case too, since OnPurchaseSuccesfull
                   // hides it just when the gold no longer suffices.
                   confirm.SetActive(false);
                   controller.OnPurchaseSuccesfull();
               });
    kit.Button("No", &confirmBox, {110, -90}, {180, 58}, kButtonGrey, "No", 26, kInk,
               [&confirm] { confirm.SetActive(false); });
    confirm.SetActive(false);

    SceneObject& failedBox = kit.PopUp("PurchaseFailedPopUp", &panel, {560, 240});
    SceneObject& failed = *failedBox.parent();
    kit.KeyLabel("Text", &failedBox, {0, 30}, {500, 110}, "Purchase_Failed", 30, kInk).SetWordWrap(true);
    kit.Button("OK", &failedBox, {0, -75}, {180, 58}, kButtonGreen, "OK", 26, kInk,
               [&failed] { failed.SetActive(false); });
    failed.SetActive(false);

    controller.PurchaseConfirmPopUp = &confirm;
    controller.PurchaseFailedPopUp = &failed;
    controller.PurchaseText = &question;
    // Hidden after the wiring, so a market that starts closed is already complete when the menu
    // opens it.
    if (!options.startOpen) panel.SetActive(false);

    engine::Engine::Get().EndBatch();
    return controller;
}

}  // namespace okey
