// Scene 1, the main menu, built as an editor would: the profile store and the menu-to-game state,
// the header (avatar, name, level and its progress bar, gold, the action buttons), the scrolling
// list of the 30 rooms, the bottom bar (the link buttons of the device language and quick play),
// and the screens and pop-ups over them (bet, not enough gold, profile, settings, gold gift,
// online promotion, the quit question), wired to their controllers.
//
// Layout: a 1280x720 canvas fitted to the window. The header and the bottom bar stretch across the
// width at the top and bottom edges, the room list fills what lies between them (a taller window
// shows more rooms, a wider one centres them), and every screen and pop-up is a fixed panel in the
// middle, which the fitted canvas keeps wholly visible from 4:3 to 21:9.
#include "game/scenes/MenuScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/DataContainer.h"
#include "game/economy/GameDynamics.h"
#include "game/localization/LocalizedText.h"
#include "game/menu/AvatarScreenController.h"
#include "game/menu/BetController.h"
#include "game/menu/ContinueGameOffer.h"
#include "game/menu/HowToPlayScreen.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuKeyboard.h"
#include "game/menu/Room.h"
#include "game/menu/RoomController.h"
#include "game/menu/SettingsController.h"
#include "game/menu/SoundController.h"
#include "game/menu/StatisticsScreen.h"
#include "game/players/MascotArt.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/AvatarArt.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/TableSoundSwitch.h"
#include "game/services/AnalyticsController.h"
#include "game/services/CloudWorker.h"
#include "game/services/ProcessServices.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using Anchor = engine::Text::Anchor;

// --- Layout (canvas units, y up) ---
constexpr Vec2 kCanvas{1280, 720};
// The room list is inset by this height plus kListInset, 112 + 16 = 128 units from the top, so a
// taller header shortens the list without another edit.
constexpr float kHeaderHeight = 112;
constexpr float kBottomBarHeight = 96;
// The link buttons of the bottom bar stand this far apart, each with its caption under it.
constexpr float kLinkStep = 108;
constexpr float kListInset = 16;  // between the list and the bars
// With kActionGap this gives the spacing of the header buttons: each one starts 76 + 14 = 90 units
// left of the one before.
constexpr float kActionButton = 76;
constexpr float kActionGap = 14;
// The tile colours change after every five rooms, by a literal 5 in BuildRoomList. That matches
// one colour per row only while this stays 5.
constexpr int kRoomColumns = 5;
// Five tiles and four gaps take 5 * 228 + 4 * 14 = 1196 units. The list is 1280 - 2 * 24 = 1232
// wide on the base canvas, so a row fits with 18 units to spare on each side; check this sum
// before widening a tile or adding a column.
constexpr Vec2 kRoomSize{228, 150};
constexpr Vec2 kRoomGap{14, 16};
constexpr Vec2 kBetPanel{660, 420};
// Shared by the message pop-up and the quit question, whose text and buttons are placed for this
// size.
constexpr Vec2 kSmallPanel{580, 290};
constexpr Vec2 kProfilePanel{820, 540};
constexpr Vec2 kSettingsPanel{1000, 600};

// --- Colours ---
constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kDimInk = Color::Rgb(200, 214, 200);
constexpr Color kGold = Color::Rgb(255, 206, 84);
constexpr Color kHeader = Color::Rgb(10, 30, 20, 230);
constexpr Color kPanel = Color::Rgb(24, 58, 40);
constexpr Color kPanelEdge = Color::Rgb(220, 180, 100);
constexpr Color kButton = Color::Rgb(236, 160, 40);
constexpr Color kButtonInk = Color::Rgb(50, 28, 4);
constexpr Color kButtonDark = Color::Rgb(52, 92, 70);
constexpr Color kBackdrop{0, 0, 0, 0.6f};

// Button states: a clearly darker face under the pointer, darker still while pressed.
engine::Selectable::ColorBlock ButtonStates() {
    // Just two states are set here; the others keep the defaults of ColorBlock. AddHeaderAction
    // uses the same block, so that its buttons react like those made through Ui.
    engine::Selectable::ColorBlock c;
    c.highlighted = {0.86f, 0.86f, 0.86f, 1};
    c.pressed = {0.68f, 0.68f, 0.68f, 1};
    return c;
}

// --- Art, painted once when the scene is built ---

struct MenuArt {
    // The last two groups come in pairs or sets that stand for a state or a link: the settings
    // screen swaps switchOn with switchOff and soundOn with soundOff, and the four link pictures
    // are handed out by BuildBottomBar.
    engine::SpritePtr background, coin, lock, person, gear, power, arrowLeft, arrowRight, close;
    engine::SpritePtr switchOn, switchOff, soundOn, soundOff, noMascot;
    engine::SpritePtr linkBubble, linkCamera, linkApps, linkTile;
};

engine::ImagePtr NewImage(int w, int h) {
    return std::make_shared<engine::Image>(w, h);
}

engine::SpritePtr Sprite(const engine::ImagePtr& img) {
    return engine::MakeSprite(img, 100.0f);
}

// A radial gradient in green, small because it is stretched over the whole window. The bright spot
// lies at (160, 75.6), a little above the middle, since y grows downwards in an image. Distances
// are scaled by the centre's own offsets, which makes the glow an ellipse.
engine::SpritePtr PaintBackground() {
    constexpr int w = 320, h = 180;
    auto img = NewImage(w, h);
    const float cx = w * 0.5f, cy = h * 0.42f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            // k is 1 at the centre and falls by 0.45 per scaled unit of distance. The centre gets
            // (30, 112, 66); the top left corner has dx = dy = -1, a distance of about 1.41 and k
            // of about 0.36, which gives roughly (18, 73, 45). The clamp keeps k from going
            // negative, which would matter with a steeper fall-off.
            const float k = std::fmax(0.0f, 1.0f - 0.45f * std::sqrt(dx * dx + dy * dy));
            engine::Rgba8& px = img->at(x, y);
            px.r = static_cast<uint8_t>(12 + 18 * k);
            px.g = static_cast<uint8_t>(52 + 60 * k);
            px.b = static_cast<uint8_t>(34 + 32 * k);
            px.a = 255;
        }
    // Pixels written straight through at() are followed by Touch(), here and in PaintPower. The
    // functions that draw with the Painter alone do not call it.
    img->Touch();
    return Sprite(img);
}

// Each shape covers part of the one before, so the order matters: the brown disc of radius 31
// stays visible as a rim 5 pixels wide around the yellow disc of radius 26, then come the engraved
// ring and the highlight. The same sprite serves as the inline icon of the labels.
engine::SpritePtr PaintCoin() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.FillCircle({32, 32}, 31, Color::Rgb(176, 118, 20));
    p.FillCircle({32, 32}, 26, Color::Rgb(255, 204, 64));
    p.StrokeCircle({32, 32}, 19, 3, Color::Rgb(214, 150, 30));
    p.FillEllipse({25, 23}, {7, 4}, Color::Rgb(255, 240, 180));
    return Sprite(img);
}

engine::SpritePtr PaintLock() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    // The ring goes first so that the body can hide its lower part. The ring reaches down to y =
    // 24 + 13 + 3 = 40 and the body starts at y = 28, so what remains above the body reads as the
    // shackle.
    p.StrokeCircle({32, 24}, 13, 6, kInk);
    p.FillRect({16, 24, 32, 8}, Color{0, 0, 0, 0});
    p.FillRoundedRect({12, 28, 40, 30}, 6, kInk);
    p.FillCircle({32, 41}, 5, Color::Rgb(40, 40, 40));
    p.Line({32, 42}, {32, 50}, 4, Color::Rgb(40, 40, 40));
    return Sprite(img);
}

engine::SpritePtr PaintPerson() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.FillCircle({32, 22}, 12, kInk);
    // The ellipse reaches y = 56 + 16 = 72, beyond the 64-pixel image, so just its upper part
    // shows and looks like shoulders.
    p.FillEllipse({32, 56}, {22, 16}, kInk);
    return Sprite(img);
}

engine::SpritePtr PaintGear() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    // Eight thick strokes, 45 degrees apart, make the teeth. Each runs from radius 14 to 26; the
    // disc of radius 19 painted afterwards covers the inner ends and leaves about 7 pixels
    // standing out.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        p.Line({32 + 14 * std::cos(a), 32 + 14 * std::sin(a)}, {32 + 26 * std::cos(a), 32 + 26 * std::sin(a)},
               9, kInk);
    }
    p.FillCircle({32, 32}, 19, kInk);
    // The hole is painted in the button's face colour, not cut out, so the gear looks right only
    // on a kButtonDark face, which is what AddHeaderAction gives it.
    p.FillCircle({32, 32}, 8, kButtonDark);
    return Sprite(img);
}

engine::SpritePtr PaintPower() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.StrokeCircle({32, 35}, 19, 6, kInk);
    p.FillRect({24, 6, 16, 22}, Color{0, 0, 0, 0});
    // The alpha is cleared pixel by pixel for x from 24 to 39 and y below 24. The top of the ring
    // lies at about y 13 to 19, so this takes a gap 16 pixels wide out of it.
    for (int y = 0; y < 64; ++y)  // open the ring at the top
        for (int x = 24; x < 40; ++x)
            if (y < 24) img->at(x, y).a = 0;
    img->Touch();
    // The upright bar is drawn after the gap is cleared; drawn earlier, its part above y = 24
    // would be erased together with the ring.
    p.Line({32, 8}, {32, 32}, 6, kInk);
    return Sprite(img);
}

// The two triangles are mirror images about the middle of the 64-pixel image: x = 20 becomes 44
// and x = 50 becomes 14. Change both when changing one, or the arrows of a chooser no longer
// match.
engine::SpritePtr PaintArrow(bool right) {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    if (right)
        p.FillPolygon({{20, 10}, {50, 32}, {20, 54}}, kInk);
    else
        p.FillPolygon({{44, 10}, {14, 32}, {44, 54}}, kInk);
    return Sprite(img);
}

engine::SpritePtr PaintClose() {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    p.Line({16, 16}, {48, 48}, 7, kInk);
    p.Line({48, 16}, {16, 48}, 7, kInk);
    return Sprite(img);
}

// The state shows twice, by colour and by the knob's side, so it can be read without telling the
// colours apart. The knob centres mirror each other in the 120-pixel width: 32 and 120 - 32 = 88.
engine::SpritePtr PaintSwitch(bool on) {
    auto img = NewImage(120, 60);
    engine::Painter p(*img);
    p.FillRoundedRect({2, 2, 116, 56}, 28, on ? Color::Rgb(70, 180, 90) : Color::Rgb(110, 110, 110));
    p.FillCircle({on ? 88.0f : 32.0f, 30}, 23, kInk);
    return Sprite(img);
}

engine::SpritePtr PaintNoMascot() {
    auto img = NewImage(120, 120);
    engine::Painter p(*img);
    p.StrokeCircle({60, 60}, 44, 8, Color::Rgb(200, 90, 80));
    p.Line({30, 30}, {90, 90}, 8, Color::Rgb(200, 90, 80));
    return Sprite(img);
}

// The kind is a picture number used by PaintMenuArt and is not the link id that BuildBottomBar
// passes on: ids 3, 4 and 5 share the tile picture. The camera's lens ring uses kButtonDark to
// match the face of the button it sits on.
engine::SpritePtr PaintLinkIcon(int kind) {
    auto img = NewImage(64, 64);
    engine::Painter p(*img);
    switch (kind) {
        case 0:  // speech bubble: a social page
            p.FillRoundedRect({8, 10, 48, 34}, 10, kInk);
            p.FillPolygon({{18, 42}, {30, 42}, {14, 56}}, kInk);
            break;
        case 1:  // camera: a photo page
            p.FillRoundedRect({8, 18, 48, 34}, 8, kInk);
            p.FillRoundedRect({22, 12, 20, 10}, 3, kInk);
            p.FillCircle({32, 35}, 10, kButtonDark);
            p.FillCircle({32, 35}, 6, kInk);
            break;
        case 2:  // four squares: the developer's apps
            // i % 2 picks the column and i / 2 the row, 24 pixels apart: i = 3 lands at (34, 34),
            // and the last square ends at 54, leaving the same 10-pixel margin as on the other
            // side.
            for (int i = 0; i < 4; ++i)
                p.FillRoundedRect({10.0f + 24.0f * static_cast<float>(i % 2),
                                   10.0f + 24.0f * static_cast<float>(i / 2), 20, 20},
                                  5, kInk);
            break;
        default:  // a tile: another game
            p.FillRoundedRect({16, 6, 32, 52}, 6, kInk);
            p.FillCircle({32, 24}, 7, Color::Rgb(200, 40, 40));
            p.FillCircle({32, 44}, 4, Color::Rgb(30, 80, 190));
            break;
    }
    return Sprite(img);
}

// Called once per BuildMenu, so each menu visit paints a new set. The help icon is not part of it;
// BuildMenu paints that where it adds the button.
MenuArt PaintMenuArt() {
    MenuArt art;
    art.background = PaintBackground();
    art.coin = PaintCoin();
    art.lock = PaintLock();
    art.person = PaintPerson();
    art.gear = PaintGear();
    art.power = PaintPower();
    art.arrowLeft = PaintArrow(false);
    art.arrowRight = PaintArrow(true);
    art.close = PaintClose();
    art.switchOn = PaintSwitch(true);
    art.switchOff = PaintSwitch(false);
    art.soundOn = PaintSpeakerIcon(true);
    art.soundOff = PaintSpeakerIcon(false);
    art.noMascot = PaintNoMascot();
    art.linkBubble = PaintLinkIcon(0);
    art.linkCamera = PaintLinkIcon(1);
    art.linkApps = PaintLinkIcon(2);
    art.linkTile = PaintLinkIcon(3);
    return art;
}

// The menu-to-game state; the first copy (made by the first menu scene, or by the game scene when
// it was entered directly) lives for the whole process. Every menu visit hands the live one the
// avatar and mascot catalogues.
class MenuState : public engine::Component {
  public:
    void Awake() override {
        // Registering comes first because its result decides this object's fate and because the
        // live instance is used right after without a null check. The catalogues go to the live
        // container, which on a later visit is not this object's data_.
        const bool first = data_.Register();
        DataContainer* live = DataContainer::Instance();
        live->AvatarsSO = &GeneratedAvatars();
        live->MascotContainer = &MascotArt::DefaultCatalogue();
        if (first)
            gameObject()->DontDestroyOnLoad();
        else
            gameObject()->Destroy();
    }

  private:
    // The state is held inside the component, so it ends with the object. This is why the first
    // copy has to survive scene loads, while later copies can be destroyed at once without losing
    // anything.
    DataContainer data_;
};

// --- UI building blocks ---

class Ui : public SceneUi<Vec2{0.5f, 0.5f}> {
  public:
    Ui(engine::Scene& scene, SoundController& sound, const MenuArt& art)
        : SceneUi(scene), sound_(sound), art_(art) {}

    engine::Text& Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                        const std::string& text, float fontSize, Color color = kInk,
                        Vec2 anchor = {0.5f, 0.5f}, Anchor align = Anchor::MiddleCenter) {
        // Every label stays on one line and shrinks to fit its box, down to 55 percent of the
        // asked size: a 28-unit label may go to 15.4. Callers that need several lines or another
        // lower limit set it again on the returned text. The coin is registered as an icon so that
        // a text can show it inline.
        RectTransform& r = Rect(name, parent, pos, size, anchor);
        auto& t = r.gameObject()->AddComponent<engine::Text>(text, fontSize, color, align);
        t.SetWordWrap(false);
        t.SetBestFit(true, fontSize * 0.55f);
        t.SetIcons({art_.coin});
        return t;
    }
    engine::Text& KeyLabel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                           const std::string& key, float fontSize, Color color = kInk,
                           Vec2 anchor = {0.5f, 0.5f}, Anchor align = Anchor::MiddleCenter) {
        // The label starts empty because the LocalizedTextGUI added to the same object holds the
        // key and supplies the words. Writing a fixed text here instead would tie the label to one
        // language.
        engine::Text& t = Label(name, parent, pos, size, "", fontSize, color, anchor, align);
        t.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
        return t;
    }
    // A wrapped paragraph from the language files.
    engine::Text& KeyParagraph(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                               const std::string& key, float fontSize) {
        // Label turned wrapping off, so it has to be turned on again after the label is made.
        engine::Text& t = KeyLabel(name, parent, pos, size, key, fontSize);
        t.SetWordWrap(true);
        return t;
    }
    engine::Button& Clickable(SceneObject& o, std::function<void()> onClick) {
        // The object must already have its face, because this adds just the behaviour: the state
        // colours, the action and the click sound.
        auto& b = o.AddComponent<engine::Button>();
        b.SetColors(ButtonStates());
        b.onClick().AddListener(std::move(onClick));
        // The sound controller is copied into a local pointer so that the lambda does not capture
        // this. The Ui is a local of BuildMenu and is gone by the time a button is pressed, while
        // the controller sits on a scene object.
        SoundController* sound = &sound_;
        b.SetClickSound([sound] { sound->PlaySound(SoundController::ButtonSound); });
        return b;
    }
    engine::Button& TextButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color,
                               const std::string& key, float fontSize, Color ink,
                               std::function<void()> onClick, Vec2 anchor = {0.5f, 0.5f}) {
        engine::UIImage& face = Panel(name, parent, pos, size, color, anchor);
        engine::Button& b = Clickable(*face.gameObject(), std::move(onClick));
        // The caption is stretched over the face and inset by 8 units at the left and right and 4
        // at the top and bottom, so a button of 200 by 60 leaves 184 by 52 for its text. It
        // follows the face if that is resized, which a Label of fixed size would not.
        RectTransform& lr =
            RectTransform::Create(scene_, "Text", face.gameObject(), {0, 0}, {1, 1}, {}, {-16, -8});
        auto& label = lr.gameObject()->AddComponent<engine::Text>("", fontSize, ink);
        label.SetBold(true);
        label.SetWordWrap(false);
        label.SetBestFit(true, fontSize * 0.55f);
        lr.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
        return b;
    }
    engine::Button& IconButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                               engine::SpritePtr icon, std::function<void()> onClick,
                               Vec2 anchor = {0.5f, 0.5f}, Color color = kButtonDark) {
        engine::UIImage& face = Panel(name, parent, pos, size, color, anchor);
        engine::Button& b = Clickable(*face.gameObject(), std::move(onClick));
        // The icon takes 62 percent of the face in both directions, for instance 31 units on a
        // 50-unit chooser arrow, which leaves the face visible as a border.
        Picture("Icon", face.gameObject(), {0, 0}, size * 0.62f, std::move(icon));
        return b;
    }
    // The X in a panel's top-right corner, which hides the panel's layer.
    engine::Button& CloseButton(SceneObject& panel) {
        // Works only for a panel made by Screen, whose parent is the layer. Hiding the panel alone
        // would leave the dimmed backdrop up, still taking presses. The centre lies 34 units in
        // from both edges, so the 48-unit button keeps a margin of 10.
        SceneObject* layer = panel.parent();
        return IconButton("CloseButton", &panel, {-34, -34}, {48, 48}, art_.close,
                          [layer] { layer->SetActive(false); }, {1, 1});
    }
    // A full-window dimmed layer that takes every press, with a framed panel in the middle.
    // Returns the panel; the layer (the panel's parent) starts hidden.
    SceneObject& Screen(const std::string& name, SceneObject* canvas, Vec2 panelSize,
                        const std::string& titleKey) {
        // The backdrop image is what stops presses from reaching the menu behind; it keeps its
        // raycast target while the frame gives its own up. Backdrop, frame and panel are created
        // in this order so that each lies over the one before.
        RectTransform& layer = RectTransform::Create(scene_, name, canvas, {0, 0}, {1, 1}, {}, {0, 0});
        layer.gameObject()->AddComponent<engine::UIImage>(nullptr, kBackdrop);
        // The frame is a second box 8 units larger than the panel, so 4 units of it show on each
        // side as the border.
        Panel("Frame", layer.gameObject(), {0, 0}, panelSize + Vec2{8, 8}, kPanelEdge)
            .SetRaycastTarget(false);
        SceneObject& panel = *Panel("Panel", layer.gameObject(), {0, 0}, panelSize, kPanel).gameObject();
        // An empty key means no title, as in the small pop-ups. Otherwise the title is 160 units
        // narrower than the panel, which leaves 80 free at each side; the close button reaches 58
        // units in, so a long title shrinks before it can run under it.
        if (!titleKey.empty())
            KeyLabel("Title", &panel, {0, -36}, {panelSize.x - 160, 48}, titleKey, 32, kGold, {0.5f, 1})
                .SetBold(true);
        // Callers go on adding parts to the hidden layer. Showing a screen later means activating
        // this layer, which is why the builders pass the layer, not the panel, to the controllers
        // and to parts.
        layer.gameObject()->SetActive(false);
        return panel;
    }

    engine::Scene& scene() { return scene_; }
    const MenuArt& art() const { return art_; }

  private:
    SoundController& sound_;
    const MenuArt& art_;
};

// --- Parts of the scene ---

void BuildHeader(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    // Anchored to both top corners with the pivot on the top edge, so the bar takes the window's
    // width and has a fixed height. This function must run before AddHeaderAction, which needs the
    // row stored at its end.
    RectTransform& bar = RectTransform::Create(ui.scene(), "Header", &canvas, {0, 1}, {1, 1}, {0, 0},
                                               {0, kHeaderHeight}, {0.5f, 1});
    bar.gameObject()->AddComponent<engine::UIImage>(nullptr, kHeader);
    SceneObject* h = bar.gameObject();
    const Vec2 left{0, 0.5f};

    // The avatar opens the profile screen.
    engine::UIImage& ring = ui.Panel("AvatarFrame", h, {66, 0}, {92, 92}, kPanelEdge, left);
    parts.avatarButton = &ui.Clickable(*ring.gameObject(), {});
    // The picture is 84 units in a ring of 92, so 4 units of the ring show around it. It starts
    // without a sprite and is reached afterwards through PlayerAvatar.
    menu.PlayerAvatar = &ui.Picture("PlayerAvatar", ring.gameObject(), {0, 0}, {84, 84}, nullptr);

    menu.PlayerName =
        &ui.Label("PlayerName", h, {276, 20}, {300, 40}, "", 28, kInk, left, Anchor::MiddleLeft);
    menu.PlayerName->SetBold(true);
    // The name is typed by the player, so markup characters in it must appear as they are and not
    // be read as formatting.
    menu.PlayerName->SetRichText(false);
    // "Level 7" and the bar of the level's experience under the name.
    engine::Text& levelLabel =
        ui.KeyLabel("LevelLabel", h, {161, -22}, {70, 28}, "Level", 20, kDimInk, left, Anchor::MiddleLeft);
    (void)levelLabel;
    // The number is a label of its own because the word beside it comes from the language files.
    // The name and the word both begin at x = 126 (276 - 150 and 161 - 35), which keeps the two
    // lines flush.
    menu.PlayerLevel =
        &ui.Label("PlayerLevel", h, {238, -22}, {46, 28}, "", 22, kGold, left, Anchor::MiddleLeft);
    menu.PlayerLevel->SetBold(true);
    ui.Panel("LevelBar", h, {372, -22}, {180, 16}, Color::Rgb(0, 0, 0, 140), left).SetRaycastTarget(false);
    // A plain bar inside the rounded frame (a rounded picture would be cut into a wedge when filled).
    engine::UIImage& fill = ui.Rect("LevelProgress", h, {372, -22}, {172, 10}, left)
                                .gameObject()
                                ->AddComponent<engine::UIImage>(nullptr, Color::Rgb(90, 200, 110));
    // Progress is shown by filling part of the picture, not by resizing it, so the rect stays at
    // 172 by 10 inside the 180 by 16 frame, with 4 units free at the ends and 3 above and below.
    fill.SetType(engine::UIImage::Type::Filled);
    fill.SetFillMethod(engine::UIImage::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    menu.LevelProgress = &fill;

    // Gold, in the middle of the header.
    engine::UIImage& goldBox =
        ui.Panel("GoldBox", h, {0, 0}, {260, 60}, Color::Rgb(0, 0, 0, 150), {0.5f, 0.5f});
    goldBox.SetRaycastTarget(false);
    ui.Picture("Coin", goldBox.gameObject(), {-100, 0}, {46, 46}, ui.art().coin);
    menu.PlayerGold = &ui.Label("PlayerGold", goldBox.gameObject(), {22, 0}, {190, 44}, "", 30, kGold);
    menu.PlayerGold->SetBold(true);

    // The action buttons, from the right edge leftwards.
    RectTransform& actions = RectTransform::Create(ui.scene(), "HeaderActions", h, {1, 0.5f}, {1, 0.5f},
                                                   {-20, 0}, {0, kActionButton}, {1, 0.5f});
    // The row begins with no width and is anchored at the right edge; AddHeaderAction places the
    // buttons in it and widens it with each one.
    parts.headerActions = actions.gameObject();
}

void BuildRoomList(Ui& ui, SceneObject& canvas, MenuSceneParts& parts) {
    RectTransform& view = RectTransform::Create(ui.scene(), "RoomList", &canvas, {0, 0}, {1, 1}, {}, {});
    // The insets keep the list clear of both bars: 96 + 16 = 112 units at the bottom and 112 + 16
    // = 128 at the top, which leaves 480 units of height on a 720-unit canvas, nearly three rows.
    view.Stretch(24, kBottomBarHeight + kListInset, 24, kHeaderHeight + kListInset);
    // Invisible, but still a raycast target since nothing turns that off, so the gaps between the
    // tiles also take the pointer for scrolling.
    view.gameObject()->AddComponent<engine::UIImage>(nullptr, Color{0, 0, 0, 0.0f});
    // Division rounded up, so that a last row that is only partly filled still counts: 30 rooms
    // give 34 / 5 = 6 rows, and 31 would give 7.
    const int rows = (static_cast<int>(GameDynamics::ROOMS.size()) + kRoomColumns - 1) / kRoomColumns;
    // Six rows make 6 * 150 + 5 * 16 + 8 = 988 units. The 8 is a margin of 4 above the first row
    // and 4 below the last, and the first one returns as the -4 in the tile positions.
    const float contentHeight = rows * kRoomSize.y + (rows - 1) * kRoomGap.y + 8;
    RectTransform& content = RectTransform::Create(ui.scene(), "Rooms", view.gameObject(), {0, 1}, {1, 1},
                                                   {0, 0}, {0, contentHeight}, {0.5f, 1});
    auto& scroll = view.gameObject()->AddComponent<engine::ScrollList>(&content);
    scroll.SetScrollSensitivity(60);

    // The controller is stored in parts here, so the list must be built before the bottom bar,
    // whose quick-play button copies this pointer.
    auto& controller = view.gameObject()->AddComponent<RoomController>();
    parts.rooms = &controller;
    // One colour for each group of five rooms, picked by i / 5. Six colours cover 30 rooms; a
    // longer ROOMS table needs more entries here, as the index is not checked.
    const Color tiers[] = {Color::Rgb(46, 110, 74), Color::Rgb(40, 92, 120), Color::Rgb(110, 60, 120),
                           Color::Rgb(140, 90, 30), Color::Rgb(140, 40, 40), Color::Rgb(30, 30, 30)};
    for (size_t i = 0; i < GameDynamics::ROOMS.size(); ++i) {
        const int col = static_cast<int>(i) % kRoomColumns, row = static_cast<int>(i) / kRoomColumns;
        // Positions are tile centres, measured from the middle of the content's top edge. Columns
        // lie 228 + 14 = 242 units apart around the middle and rows 166 apart downwards. Room
        // index 7 is column 2, row 1, which gives x = 0 and y = -4 - 166 - 75 = -245.
        const Vec2 pos{(col - (kRoomColumns - 1) * 0.5f) * (kRoomSize.x + kRoomGap.x),
                       -4 - row * (kRoomSize.y + kRoomGap.y) - kRoomSize.y * 0.5f};
        engine::UIImage& face = ui.Panel("Room" + std::to_string(i), content.gameObject(), pos, kRoomSize,
                                         tiers[i / 5], {0.5f, 1});
        SceneObject* tile = face.gameObject();
        Room& room = tile->AddComponent<Room>();
        // The lambda refers to the Room component itself, not to the loop's local name, and that
        // component sits on the same tile as the button, so the two exist together.
        room.RoomButton = &ui.Clickable(*tile, [&room] { room.OnRoomPressed(); });
        parts.roomButtons.push_back(room.RoomButton);
        ui.Panel("Shine", tile, {0, 40}, {kRoomSize.x - 16, 56}, Color{1, 1, 1, 0.08f})
            .SetRaycastTarget(false);
        ui.KeyLabel("RoomLabel", tile, {-36, 44}, {110, 32}, "Room", 20, kDimInk);
        ui.Label("RoomNumber", tile, {42, 44}, {60, 36}, std::to_string(i + 1), 28, kGold).SetBold(true);
        // Both bet lines start empty and are reached through the Room afterwards; here they just
        // get their place and the width of the tile less 20 units.
        room.MinGoldText = &ui.Label("MinGoldText", tile, {0, 0}, {kRoomSize.x - 20, 30}, "", 21, kInk);
        room.MaxGoldText = &ui.Label("MaxGoldText", tile, {0, -32}, {kRoomSize.x - 20, 30}, "", 21, kInk);

        // Shown once the room is unlocked: the call to play.
        engine::UIImage& unlocked =
            ui.Panel("UnlockedPanel", tile, {0, -62}, {kRoomSize.x - 40, 22}, Color::Rgb(236, 160, 40, 200));
        unlocked.SetRaycastTarget(false);
        ui.KeyLabel("Text", unlocked.gameObject(), {0, 0}, {kRoomSize.x - 60, 20}, "Play", 16, kButtonInk)
            .SetBold(true);
        // This panel starts hidden while LockedPanel, made below, stays active, so a new tile
        // reads as locked until the two are switched.
        unlocked.gameObject()->SetActive(false);
        room.UnlockedPanel = unlocked.gameObject();
        // Over the tile until the user's level reaches the room's: the bets stay readable, the lock
        // and the level needed take the place of the call to play.
        engine::UIImage& locked = ui.Panel("LockedPanel", tile, {0, 0}, kRoomSize, Color{0, 0, 0, 0.45f});
        ui.Picture("Lock", locked.gameObject(), {-86, 44}, {34, 34}, ui.art().lock);
        ui.Panel("LevelStrip", locked.gameObject(), {0, -62}, {kRoomSize.x - 40, 24}, Color{0, 0, 0, 0.6f})
            .SetRaycastTarget(false);
        room.LevelRequiredText = &ui.Label("LevelRequiredText", locked.gameObject(), {0, -62},
                                           {kRoomSize.x - 60, 24}, "", 18, kGold);
        room.LevelRequiredText->SetBold(true);
        room.LockedPanel = locked.gameObject();
        // Added in index order, so Rooms[i] is the tile that shows the number i + 1 and belongs to
        // GameDynamics::ROOMS[i]. Keep the order if tiles are ever built differently.
        controller.Rooms.push_back(&room);
    }
}

void BuildBottomBar(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    RectTransform& bar = RectTransform::Create(ui.scene(), "BottomBar", &canvas, {0, 0}, {1, 0}, {0, 0},
                                               {0, kBottomBarHeight}, {0.5f, 0});
    bar.gameObject()->AddComponent<engine::UIImage>(nullptr, kHeader);
    SceneObject* b = bar.gameObject();

    // The link buttons: two sets, one shown by the device language.
    struct Link {
        // The number given to TopButtonsPressed, also used to form the object names and the
        // caption key: id 2 gives "Link2" and "Link_Caption_2". A new id therefore needs a caption
        // in the language files.
        int id;
        engine::SpritePtr icon;
    };
    const MenuArt& art = ui.art();
    // Each link's icon with its caption under it, saying where it leads.
    auto linkRow = [&](const std::string& name, const std::vector<Link>& links) {
        // The row is 4 * 108 = 432 units wide, sized for the four links each set has; a fifth
        // would stand outside it.
        RectTransform& row = RectTransform::Create(ui.scene(), name, b, {0, 0.5f}, {0, 0.5f}, {20, 0},
                                                   {kLinkStep * 4, 88}, {0, 0.5f});
        MainMenuController* m = &menu;
        for (size_t i = 0; i < links.size(); ++i) {
            // Copied into a local so that the button's lambda keeps the number itself; the list of
            // links is a temporary that no longer exists when the button is pressed.
            const int id = links[i].id;
            // The centre of the i-th slot: 54, 162, 270 and 378. The caption below uses the same x
            // and is 4 units narrower than the step, so neighbouring captions do not touch.
            const float x = kLinkStep * (static_cast<float>(i) + 0.5f);
            ui.IconButton("Link" + std::to_string(id), row.gameObject(), {x, 10}, {52, 52}, links[i].icon,
                          [m, id] { m->TopButtonsPressed(id); }, {0, 0.5f});
            ui.KeyLabel("LinkCaption" + std::to_string(id), row.gameObject(), {x, -29}, {kLinkStep - 4, 22},
                        "Link_Caption_" + std::to_string(id), 16, kDimInk, {0, 0.5f});
        }
        return row.gameObject();
    };
    // Both rows are built at the same place and neither is hidden here, so one has to be switched
    // off before the menu is usable. They share the ids 2 and 3; the first and last links differ,
    // 0 and 4 against 1 and 5.
    menu.AndroidButtons = linkRow(
        "AndroidButtons", {{0, art.linkBubble}, {2, art.linkApps}, {3, art.linkTile}, {4, art.linkTile}});
    menu.AndroidButtonsTR = linkRow(
        "AndroidButtonsTR", {{1, art.linkCamera}, {2, art.linkApps}, {3, art.linkTile}, {5, art.linkTile}});

    // Quick play with too little gold for every room says so, as the first room's tile does, rather
    // than leave the press unanswered.
    RoomController* rooms = parts.rooms;
    parts.quickPlay =
        &ui.TextButton("QuickPlay", b, {-150, 0}, {260, 68}, kButton, "Quick_Play", 30, kButtonInk,
                       [rooms] {
                           // A result of 0 or more means a room was found, and this handler does
                           // nothing beyond that call. A negative one means none can be played,
                           // which leads on to the pop-up.
                           if (rooms->FindMaxRoomToPlay() >= 0) return;
                           // The controller and its pop-up are looked up when the button is
                           // pressed, not captured now: BetCont is set by BuildBetScreen and the
                           // pop-up by BuildMenu, both after this bar is built. The checks let a
                           // press pass quietly if one of them is absent.
                           const MainMenuController* m = MainMenuController::Instance();
                           if (m && m->BetCont && m->BetCont->NotEnoughGoldPopup)
                               m->BetCont->NotEnoughGoldPopup->SetActive(true);
                       },
                       {1, 0.5f});
}

void BuildBetScreen(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    SceneObject& panel = ui.Screen("BetScreen", &canvas, kBetPanel, "Bet");
    ui.CloseButton(panel);
    SceneObject* layer = panel.parent();
    // The controller sits on the layer, not on the panel, and is shared through three routes set
    // at the end: parts, the main menu's BetCont and its own BetScreen pointer.
    BetController& bet = layer->AddComponent<BetController>();
    BetController* betPtr = &bet;

    const Vec2 top{0.5f, 1};
    engine::UIImage& betBox = ui.Panel("BetBox", &panel, {0, -120}, {360, 80}, Color::Rgb(0, 0, 0, 140), top);
    betBox.SetRaycastTarget(false);
    bet.CurrentBet = &ui.Label("CurrentBet", betBox.gameObject(), {0, 0}, {330, 64}, "", 44, kGold);
    bet.CurrentBet->SetBold(true);

    RectTransform& sliderRect = ui.Rect("BetSlider", &panel, {0, -215}, {520, 36}, top);
    SceneObject* s = sliderRect.gameObject();
    auto& track =
        s->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), Color::Rgb(0, 0, 0, 160));
    track.SetSliced(engine::UIImage::kRoundedRectRadius);
    RectTransform& fillArea = RectTransform::Create(ui.scene(), "FillArea", s, {0, 0}, {1, 1}, {}, {});
    // The fill is a child of this inset area, so even at full length it stays 4 units inside the
    // track at the ends and 6 at the top and bottom.
    fillArea.Stretch(4, 6, 4, 6);
    RectTransform& fill =
        RectTransform::Create(ui.scene(), "Fill", fillArea.gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    auto& fillImage =
        fill.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kButton);
    fillImage.SetSliced(engine::UIImage::kRoundedRectRadius, 0.8f);
    fillImage.SetRaycastTarget(false);
    RectTransform& slideArea =
        RectTransform::Create(ui.scene(), "HandleSlideArea", s, {0, 0}, {1, 1}, {}, {});
    // The handle's centre moves inside this area, from 18 to 502 on the 520-unit track. The handle
    // is 40 wide, so it overhangs the track by just 2 units at either end.
    slideArea.Stretch(18, 0, 18, 0);
    RectTransform& handle =
        RectTransform::Create(ui.scene(), "Handle", slideArea.gameObject(), {0, 0}, {0, 1}, {}, {40, 14});
    // The handle is anchored over the full height of the slide area with 14 units added, so it
    // stands 36 + 14 = 50 tall and sticks out of the track by 7 above and below.
    auto& knob =
        handle.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kInk);
    knob.SetSliced(engine::UIImage::kRoundedRectRadius);
    knob.SetRaycastTarget(false);
    auto& slider = s->AddComponent<engine::Slider>(0.0, 1.0, 1.0, true);
    // The slider is told which rects to move and which graphic shows its state. Both rects must be
    // children of their inset areas, since those areas set the limits of the movement.
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetTargetGraphic(&knob);
    // The new value is dropped, because OnSliderValueChanged takes no argument; the controller has
    // the slider itself through BetSlider, set on the next line.
    slider.onValueChanged().AddListener([betPtr](double) { betPtr->OnSliderValueChanged(); });
    bet.BetSlider = &slider;
    // The two limits line up with the ends of the slider: boxes 200 wide centred at -160 and 160
    // reach -260 and 260, which are the edges of the 520-unit track.
    bet.MinBetText =
        &ui.Label("MinBet", &panel, {-160, -258}, {200, 30}, "", 20, kDimInk, top, Anchor::MiddleLeft);
    bet.MaxBetText =
        &ui.Label("MaxBet", &panel, {160, -258}, {200, 30}, "", 20, kDimInk, top, Anchor::MiddleRight);

    bet.GameSummaryText = &ui.Label("GameSummary", &panel, {0, -292}, {520, 34}, "", 22, kInk, top);
    MainMenuController* m = &menu;
    // Play goes to the main menu controller, not to the bet controller; the two are joined by
    // BetCont below.
    parts.play = &ui.TextButton("PlayButton", &panel, {0, 52}, {280, 72}, kButton, "Play", 34, kButtonInk,
                                [m] { m->OnPlayPressed(); }, {0.5f, 0});
    bet.BetScreen = layer;
    parts.betScreen = layer;
    parts.bet = &bet;
    menu.BetCont = &bet;
}

SceneObject& BuildMessagePopup(Ui& ui, SceneObject& canvas, const std::string& name,
                               const std::string& textKey) {
    // The empty key leaves out the title. The result is the layer, because that is the object
    // callers show; the pop-up needs no controller, as its one button just hides that layer again.
    SceneObject& panel = ui.Screen(name, &canvas, kSmallPanel, "");
    SceneObject* layer = panel.parent();
    ui.KeyParagraph("Message", &panel, {0, 40}, {kSmallPanel.x - 60, 140}, textKey, 26);
    ui.TextButton("OkButton", &panel, {0, 56}, {200, 60}, kButton, "OK", 28, kButtonInk,
                  [layer] { layer->SetActive(false); }, {0.5f, 0});
    return *layer;
}

void BuildProfileScreen(Ui& ui, SceneObject& canvas, MenuSceneParts& parts) {
    SceneObject& panel = ui.Screen("ProfileScreen", &canvas, kProfilePanel, "Profile");
    ui.CloseButton(panel);
    SceneObject* layer = panel.parent();
    // The controller's pointers are filled in as the parts below are made, and the arrow and name
    // handlers capture it by pointer because they run long after this function returns.
    auto& controller = layer->AddComponent<AvatarScreenController>();
    AvatarScreenController* c = &controller;

    // Left column: the avatar between its arrows.
    ui.Panel("AvatarFrame", &panel, {-230, 40}, {188, 188}, kPanelEdge).SetRaycastTarget(false);
    controller.AvatarImage = &ui.Picture("AvatarImage", &panel, {-230, 40}, {180, 180}, nullptr);
    // The arrows stand 140 units to either side of the avatar's centre at x = -230, hence -370 and
    // -90. Move all of them together with the frame.
    ui.IconButton("PreviousAvatar", &panel, {-370, 40}, {56, 56}, ui.art().arrowLeft,
                  [c] { c->OnPreviousAvatarPressed(); });
    ui.IconButton("NextAvatar", &panel, {-90, 40}, {56, 56}, ui.art().arrowRight,
                  [c] { c->OnNextAvatarPressed(); });

    // Right column: the name field and the statistics.
    ui.KeyLabel("NameLabel", &panel, {180, 150}, {340, 30}, "Player_Name", 20, kDimInk, {0.5f, 0.5f},
                Anchor::MiddleLeft);
    engine::UIImage& field = ui.Panel("NameField", &panel, {180, 106}, {340, 54}, Color::Rgb(250, 245, 230));
    RectTransform& textRect =
        RectTransform::Create(ui.scene(), "Text", field.gameObject(), {0, 0}, {1, 1}, {}, {});
    textRect.Stretch(14, 4, 14, 4);
    auto& fieldText =
        textRect.gameObject()->AddComponent<engine::Text>("", 26, Color::Rgb(30, 30, 30), Anchor::MiddleLeft);
    // The name is typed on a single line, so wrapping is off; the text area is the 340-unit field
    // less 14 units on each side.
    fieldText.SetWordWrap(false);
    auto& input = field.gameObject()->AddComponent<engine::InputField>(&fieldText, nullptr, 20);
    // The text handed over is ignored, since OnNameChanged takes no argument; the controller
    // reaches the field through InputFieldTmp, set just below.
    input.onEndEdit().AddListener([c](const std::string&) { c->OnNameChanged(); });
    controller.InputFieldTmp = &input;
    ui.KeyLabel("NameHint", &panel, {180, 66}, {340, 24}, "Name_Hint", 16, kDimInk, {0.5f, 0.5f},
                Anchor::MiddleLeft);

    // The order is that of PlayerStatTexts: entry i names the value stored in slot i. Reordering
    // the keys alone would put the wrong captions beside the numbers.
    const char* statKeys[4] = {"Games_Played", "Games_Won", "Pots_Broken", "Total_Gold_Earned"};
    for (int i = 0; i < 4; ++i) {
        // Rows lie 52 units apart, at 6, -46, -98 and -150. At a height of 44 that leaves 8
        // between them.
        const float y = 6 - 52.0f * static_cast<float>(i);
        ui.Panel("StatRow" + std::to_string(i), &panel, {180, y}, {340, 44}, Color::Rgb(0, 0, 0, 90))
            .SetRaycastTarget(false);
        // The name takes most of the row, so that the longest ("Kazanılan Toplam Altın") keeps its
        // size; a large amount shrinks into the rest instead.
        ui.KeyLabel("StatLabel" + std::to_string(i), &panel, {124, y}, {220, 36}, statKeys[i], 19, kDimInk,
                    {0.5f, 0.5f}, Anchor::MiddleLeft);
        controller.PlayerStatTexts[static_cast<size_t>(i)] =
            &ui.Label("StatValue" + std::to_string(i), &panel, {290, y}, {108, 36}, "", 22, kGold,
                      {0.5f, 0.5f}, Anchor::MiddleRight);
    }
    // What two of the counts leave out (games quit before their end, gold won at the table), under
    // the avatar: below the counts lies the statistics button.
    const char* noteKeys[2] = {"Games_Played_Note", "Total_Gold_Earned_Note"};
    // The heights are tight. The avatar's frame ends at y = 40 - 94 = -54, the notes cover -74 to
    // -118 and -120 to -184, and the statistics button that BuildMenu adds begins at -192. A
    // taller note would run into its neighbour or that button.
    const float noteY[2] = {-96, -152}, noteHeight[2] = {44, 64};
    for (int i = 0; i < 2; ++i) {
        engine::Text& note = ui.KeyLabel("StatNote" + std::to_string(i), &panel, {-230, noteY[i]},
                                         {330, noteHeight[i]}, noteKeys[i], 16, kDimInk, {0.5f, 0.5f});
        // Both settings replace what Label chose: the note may wrap, and it shrinks no further
        // than 12 instead of 55 percent of 16, which would be 8.8.
        note.SetWordWrap(true);
        note.SetBestFit(true, 12);
    }
    parts.profile = layer;
    parts.profileScreen = &controller;
}

void BuildSettingsScreen(Ui& ui, SceneObject& canvas, MenuSceneParts& parts) {
    SceneObject& panel = ui.Screen("SettingsScreen", &canvas, kSettingsPanel, "Settings");
    ui.CloseButton(panel);
    SceneObject* layer = panel.parent();
    auto& controller = layer->AddComponent<SettingsController>();
    SettingsController* c = &controller;
    const MenuArt& art = ui.art();
    // The controller gets both pictures of each pair, because a switch shows its state by
    // exchanging the sprite in ToggleImages.
    controller.EnabledToggleImage = art.switchOn;
    controller.DisabledToggleImage = art.switchOff;
    controller.EnabledSoundImage = art.soundOn;
    controller.DisabledSoundImage = art.soundOff;

    // Rows are measured from the panel's top left corner, so y is negative and grows downwards in
    // steps of 70, from -110 for the game type to -460 for the difficulty.
    const Vec2 topLeft{0, 1};
    auto rowLabel = [&](const std::string& name, const std::string& key, float y) {
        ui.KeyLabel(name, &panel, {170, y}, {240, 44}, key, 24, kInk, topLeft, Anchor::MiddleLeft)
            .SetBold(true);
    };
    // Choosers: a value between two arrows.
    auto chooser = [&](const std::string& name, const std::string& key, float y,
                       std::function<void()> previous, std::function<void()> next) -> engine::Text& {
        // The columns of a row do not overlap: the label covers x 50 to 290, the left arrow 305 to
        // 355, the value box 365 to 535 and the right arrow 545 to 595. The value is returned so
        // that the caller can hand it to the controller, which is what changes it.
        rowLabel(name + "Label", key, y);
        ui.IconButton(name + "Previous", &panel, {330, y}, {50, 50}, art.arrowLeft, std::move(previous),
                      topLeft);
        ui.Panel(name + "Box", &panel, {450, y}, {170, 50}, Color::Rgb(0, 0, 0, 110), topLeft)
            .SetRaycastTarget(false);
        engine::Text& value = ui.Label(name + "Text", &panel, {450, y}, {160, 44}, "", 26, kGold, topLeft);
        value.SetBold(true);
        ui.IconButton(name + "Next", &panel, {570, y}, {50, 50}, art.arrowRight, std::move(next), topLeft);
        return value;
    };
    controller.GameTypeText = &chooser(
        "GameType", "Game_Type", -110, [c] { c->OnGameTypePressed(false); },
        [c] { c->OnGameTypePressed(true); });
    controller.RoundCountText = &chooser(
        "RoundCount", "Round_Count", -180, [c] { c->OnRoundCountPressed(false); },
        [c] { c->OnRoundCountPressed(true); });

    // Switches: the picture is the state.
    auto switchRow = [&](size_t index, const std::string& name, const std::string& key, float y, Vec2 size,
                         std::function<void()> onClick) {
        rowLabel(name + "Label", key, y);
        // The face is fully transparent and there just to carry the button; the visible picture is
        // its child. That picture starts without a sprite and is stored in ToggleImages for the
        // controller to set.
        engine::UIImage& face = ui.Panel(name + "Switch", &panel, {450, y}, size, Color{1, 1, 1, 0}, topLeft);
        ui.Clickable(*face.gameObject(), std::move(onClick));
        controller.ToggleImages[index] = &ui.Picture("Image", face.gameObject(), {0, 0}, size, nullptr);
    };
    // The first argument is the slot in ToggleImages and not the position on screen: the rows
    // appear as 0, 2, 1. Moving a row means changing its y and leaving its index alone.
    switchRow(0, "Sound", "Sounds", -250, {64, 56}, [c] { c->OnSoundPressed(false); });
    switchRow(2, "Notification", "Notifications", -320, {104, 52}, [c] { c->OnNotificationPressed(false); });
    switchRow(1, "OpponentAvatar", "Opponent_Avatars", -390, {104, 52},
              [c] { c->OnOpponenetAvatarPressed(false); });
    // Why a switch shows off although it was turned on (no sound device, no reminders here).
    auto switchNote = [&](const std::string& name, float y) -> engine::Text& {
        // The note starts at x = 574 - 62 = 512, just right of the widest switch, which ends at
        // 450 + 52 = 502. It begins empty and hidden, so the row looks ordinary until a reason has
        // to be given.
        engine::Text& note =
            ui.Label(name, &panel, {574, y}, {124, 62}, "", 17, kDimInk, topLeft, Anchor::MiddleLeft);
        note.SetWordWrap(true);
        note.gameObject()->SetActive(false);
        return note;
    };
    controller.SoundNote = &switchNote("SoundNote", -250);
    controller.NotificationNote = &switchNote("NotificationNote", -320);
    controller.DifficultyText = &chooser(
        "Difficulty", "Difficulty", -460, [c] { c->OnDifficultyPressed(false); },
        [c] { c->OnDifficultyPressed(true); });

    // The mascot chooser on the right.
    ui.KeyLabel("MascotLabel", &panel, {-230, -110}, {300, 44}, "Mascot", 24, kInk, {1, 1}).SetBold(true);
    ui.Panel("MascotBox", &panel, {-230, -215}, {170, 150}, Color::Rgb(0, 0, 0, 110), {1, 1})
        .SetRaycastTarget(false);
    controller._mascotPreviewer =
        &ui.Picture("MascotPreview", &panel, {-230, -215}, {132, 132}, nullptr, {1, 1});
    // This notice and the mascot's picture have the same centre, so showing both at once would
    // draw one over the other. The controller is given each of them and has to keep one hidden.
    RectTransform& off = ui.Rect("MascotOff", &panel, {-230, -215}, {170, 150}, {1, 1});
    ui.Picture("Icon", off.gameObject(), {0, 12}, {84, 84}, art.noMascot);
    ui.KeyLabel("Text", off.gameObject(), {0, -56}, {160, 28}, "No_Mascot", 18, kDimInk);
    controller._mascotPreviewer_Off = off.gameObject();
    // The arrows pass a step of -1 or 1, not an index, so the handler itself has to deal with both
    // ends of the catalogue.
    ui.IconButton("MascotPrevious", &panel, {-360, -215}, {50, 50}, art.arrowLeft,
                  [c] { c->UpdateMascotIndex(-1); }, {1, 1});
    ui.IconButton("MascotNext", &panel, {-100, -215}, {50, 50}, art.arrowRight,
                  [c] { c->UpdateMascotIndex(1); }, {1, 1});

    ui.TextButton("PrivacyPolicy", &panel, {180, 50}, {280, 56}, kButtonDark, "Privacy_Policy", 22, kInk,
                  [c] { c->OnPolicyWebsite(); }, {0, 0});
    // The policy's address, shown when no browser opened it.
    controller.PolicyAddressText =
        &ui.Label("PolicyAddress", &panel, {340, 97}, {590, 36}, "", 18, kInk, {0, 0}, Anchor::MiddleLeft);
    // Replaces the lower limit set by Label, 9.9 for this size, with 12 so that a long address
    // stays readable. The line fits exactly between its neighbours: it covers 79 to 115 units from
    // the panel's bottom, the policy button ends at 78 and the difficulty row begins at 600 - 485
    // = 115.
    controller.PolicyAddressText->SetBestFit(true, 12);
    controller.PolicyAddressText->gameObject()->SetActive(false);

    // Room for one more panel in the lower right.
    RectTransform& slot = ui.Rect("PanelSlot", &panel, {-30, 24}, kSettingsPanelSlotSize, {1, 0}, {1, 0});
    // The slot is left empty and passed on through parts. Its pivot is its lower right corner, so
    // the offsets (-30, 24) are its margins from the panel's edges.
    parts.settingsPanelSlot = slot.gameObject();
    parts.settings = layer;
    parts.settingsScreen = &controller;
}

void BuildGiftPopup(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    // There is no close button: the gift is left through OnGiftAccepted, by the button here or by
    // the matching entry in the keyboard's list, so that it is not dismissed without being
    // accepted.
    SceneObject& panel = ui.Screen("GiftGoldScreen", &canvas, {540, 330}, "Gold_Received");
    SceneObject* layer = panel.parent();
    ui.Picture("Coin", &panel, {-90, 10}, {80, 80}, ui.art().coin);
    menu.GiftGoldText = &ui.Label("GiftGoldText", &panel, {40, 10}, {220, 70}, "", 52, kGold);
    menu.GiftGoldText->SetBold(true);
    menu.GiftReasonText = &ui.Label("GiftReason", &panel, {0, -56}, {480, 48}, "", 21, kInk);
    menu.GiftReasonText->SetWordWrap(true);
    // Hidden until there is a reason to give; the pop-up is complete without this line.
    menu.GiftReasonText->gameObject()->SetActive(false);
    MainMenuController* m = &menu;
    ui.TextButton("CollectButton", &panel, {0, 50}, {240, 64}, kButton, "Collect", 30, kButtonInk,
                  [m] { m->OnGiftAccepted(); }, {0.5f, 0});
    menu.GiftGoldScreen = layer;
    parts.giftGoldScreen = layer;
}

// The amount that flies into the header's gold (drawn over everything, hidden until a gift).
void BuildGiftFlyer(Ui& ui, SceneObject& canvas, MainMenuController& menu) {
    // The coin and the amount are children of one rect, so moving or hiding that rect carries
    // both. It is a direct child of the canvas and not a Screen, so it brings no backdrop with it.
    RectTransform& flyer = ui.Rect("GiftGoldFlyer", &canvas, {0, 0}, {260, 80});
    ui.Picture("Coin", flyer.gameObject(), {-80, 0}, {60, 60}, ui.art().coin);
    menu.GiftGoldTextAnimated =
        &ui.Label("GiftGoldTextAnimated", flyer.gameObject(), {40, 0}, {170, 64}, "", 44, kGold);
    menu.GiftGoldTextAnimated->SetBold(true);
    flyer.gameObject()->SetActive(false);
}

void BuildExitQuestion(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    SceneObject& panel = ui.Screen("ExitQuestion", &canvas, kSmallPanel, "");
    SceneObject* layer = panel.parent();
    ui.KeyParagraph("Message", &panel, {0, 40}, {kSmallPanel.x - 60, 120}, "Exit_Game", 28);
    MainMenuController* m = &menu;
    // The quit button has the dark face and staying has the bright one, which puts the weight on
    // the harmless answer. Saying no just hides the layer.
    ui.TextButton("YesButton", &panel, {-120, 56}, {200, 60}, kButtonDark, "Yes", 28, kInk,
                  [m] { m->ExitGame(); }, {0.5f, 0});
    ui.TextButton("NoButton", &panel, {120, 56}, {200, 60}, kButton, "No", 28, kButtonInk,
                  [layer] { layer->SetActive(false); }, {0.5f, 0});
    parts.exitQuestion = layer;
}

void BuildOnlinePromo(Ui& ui, SceneObject& canvas, MenuSceneParts& parts, MainMenuController& menu) {
    SceneObject& panel = ui.Screen("OnlinePromoPopup", &canvas, {620, 330}, "Online_Promo_Title");
    ui.CloseButton(panel);
    SceneObject* layer = panel.parent();
    ui.KeyParagraph("Message", &panel, {0, 10}, {540, 120}, "Online_Promo_Text", 24);
    MainMenuController* m = &menu;
    // The promoted game's store page is the first of the other games' links.
    ui.TextButton("OpenButton", &panel, {0, 50}, {240, 60}, kButton, "Open", 28, kButtonInk,
                  [m, layer] {
                      // 3 is a link id that both rows of the bottom bar contain, so the pop-up and
                      // that button lead to the same place. The pop-up is hidden afterwards, so
                      // the player returns to a clear menu.
                      m->TopButtonsPressed(3);
                      layer->SetActive(false);
                  },
                  {0.5f, 0});
    menu.OnlinePromoPopup = layer;
    parts.onlinePromo = layer;
}

}  // namespace

// Adds one button to the left of those already there, so the order of the calls is the order from
// the right edge. It builds its parts without Ui because other files can call it with just the
// scene and the parts. BuildHeader must have set headerActions before.
engine::Button& AddHeaderAction(engine::Scene& scene, MenuSceneParts& parts, const std::string& name,
                                engine::SpritePtr icon, std::function<void()> onClick) {
    SceneObject* row = parts.headerActions;
    // The number of buttons so far serves as the index of the new one, which is why it is added to
    // the list only further down. The centres come out at -38, -128, -218 and -308.
    const float x = -(kActionButton * 0.5f) -
                    static_cast<float>(parts.headerButtons.size()) * (kActionButton + kActionGap);
    RectTransform& r =
        RectTransform::Create(scene, name, row, {1, 0.5f}, {1, 0.5f}, {x, 0}, {kActionButton, kActionButton});
    auto& face =
        r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), kButtonDark);
    face.SetSliced(engine::UIImage::kRoundedRectRadius, 2.0f);
    auto& button = r.gameObject()->AddComponent<engine::Button>();
    button.SetColors(ButtonStates());
    button.onClick().AddListener(std::move(onClick));
    // Without a sound controller the button still works, just silently. BuildMenu stores the
    // controller before its first call, so the menu's own buttons do click.
    if (parts.sound) {
        SoundController* sound = parts.sound;
        button.SetClickSound([sound] { sound->PlaySound(SoundController::ButtonSound); });
    }
    RectTransform& ir = RectTransform::Create(scene, "Icon", r.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                              {kActionButton * 0.6f, kActionButton * 0.6f});
    auto& image = ir.gameObject()->AddComponent<engine::UIImage>(std::move(icon));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    parts.headerButtons.push_back(&button);
    // The list now includes the new button, so the width covers it as well: four buttons make 4 *
    // 90 = 360 units. The row is anchored on its right edge and grows leftwards, so the earlier
    // buttons stay where they are.
    RectTransform::Of(*row).SetSizeDelta(
        {static_cast<float>(parts.headerButtons.size()) * (kActionButton + kActionGap), kActionButton});
    return button;
}

// The steps depend on each other. The list comes before the bottom bar, which copies its
// controller; the header comes before the header buttons; the bet screen comes before its
// not-enough-gold pop-up is attached; the keyboard comes after all the layers it lists. The
// screens are also created after the bars so that they lie over them.
MenuSceneParts BuildMenu(engine::Scene& scene) {
    MenuSceneParts parts;
    // Process-wide services: the profile store, the menu-to-game state, the cloud backup's helper,
    // and analytics, crash reports and adverts when no splash made them. Every menu visit has an
    // analytics instance of its own, which sends "Session_Start" through the live one.
    if (!ProfileOwner::Inst()) scene.Create("ProfileOwner").AddComponent<ProfileOwner>();
    // Created on every visit, unlike the profile store, because MenuState hands out the catalogues
    // as it wakes and then removes itself if another copy is already live.
    scene.Create("DataContainer").AddComponent<MenuState>();
    if (!CloudWorker::Instance()) scene.Create("CloudWorker").AddComponent<CloudWorker>();
    if (AnalyticsController::Instance())
        scene.Create("AnalyticsController").AddComponent<AnalyticsController>();
    // Comes after the analytics check on purpose. If it ran first, it would make the live instance
    // on a first visit and the check would then add a second one.
    AddProcessServices(scene, /*startAdverts=*/false);

    // The set lives until this function returns, and so does the Ui that refers to it. The
    // pictures get their own sprite handles, so nothing in the scene points back into this struct.
    const MenuArt art = PaintMenuArt();

    auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
    auto& cam = camObj.AddComponent<engine::Camera>(5.0f, 12.0f);
    // The same colour as the darkest value of the background gradient, the one for k = 0, so
    // anything the picture should leave uncovered blends in.
    cam.SetBackgroundColor(Color::Rgb(12, 52, 34));
    cam.SetMain();

    SceneObject& canvas = scene.Create("UI");
    canvas.AddComponent<engine::Canvas>(0, engine::Canvas::ScaleMode::Fit, kCanvas);
    parts.canvas = &canvas;
    // Stretched to all four corners and created as the first child, so it fills the window and
    // lies beneath everything else. It takes no presses.
    RectTransform& bg = RectTransform::Create(scene, "Background", &canvas, {0, 0}, {1, 1}, {}, {0, 0});
    bg.gameObject()->AddComponent<engine::UIImage>(art.background).SetRaycastTarget(false);

    SceneObject& services = scene.Create("MenuServices");
    auto& sound = services.AddComponent<SoundController>();
    sound.SoundPlayer = &services.AddComponent<engine::AudioSource>();
    // Sounds are played by constants such as SoundController::ButtonSound, so keep the order of
    // this list and add new sounds at the end.
    sound.Sounds = {engine::Synth::CoinJingle(), engine::Synth::ButtonClick()};
    parts.sound = &sound;
    auto& menu = services.AddComponent<MainMenuController>();
    menu.SoundCont = &sound;
    parts.menu = &menu;

    Ui ui(scene, sound, art);
    BuildRoomList(ui, canvas, parts);
    BuildHeader(ui, canvas, parts, menu);
    BuildBottomBar(ui, canvas, parts, menu);
    BuildBetScreen(ui, canvas, parts, menu);
    parts.notEnoughGold = &BuildMessagePopup(ui, canvas, "NotEnoughGoldPopup", "Not_Enough_Gold");
    // Attached here because the pop-up is made after the bet screen. The quick-play button finds
    // it through this same pointer.
    parts.bet->NotEnoughGoldPopup = parts.notEnoughGold;
    BuildProfileScreen(ui, canvas, parts);
    BuildSettingsScreen(ui, canvas, parts);
    BuildOnlinePromo(ui, canvas, parts, menu);
    BuildExitQuestion(ui, canvas, parts, menu);
    BuildGiftPopup(ui, canvas, parts, menu);
    BuildGiftFlyer(ui, canvas, menu);

    SceneObject* settings = parts.settings;
    SceneObject* profile = parts.profile;
    SceneObject* exitQuestion = parts.exitQuestion;
    // Connected only now because the header is built before the profile screen exists. It does the
    // same as the profile button in the header's row.
    parts.avatarButton->onClick().AddListener([profile] { profile->SetActive(true); });
    // The calls run from the right edge leftwards: exit is outermost, then settings, then profile,
    // and the how-to-play button added below comes fourth.
    AddHeaderAction(scene, parts, "ExitButton", art.power, [exitQuestion] { exitQuestion->SetActive(true); });
    AddHeaderAction(scene, parts, "SettingsButton", art.gear, [settings] { settings->SetActive(true); });
    AddHeaderAction(scene, parts, "ProfileButton", art.person, [profile] { profile->SetActive(true); });

    // How to play (a header button) and the statistics (a button of the profile screen).
    const HowToPlayParts guide = BuildHowToPlayScreen(scene, canvas);
    const StatisticsParts statistics = BuildStatisticsScreen(scene, canvas);
    // Copied out of the local struct so that the lambdas keep the controller's pointer and not a
    // reference to guide, which ends with this function.
    HowToPlayController* guideController = guide.controller;
    AddHeaderAction(scene, parts, "HowToPlayButton", PaintHelpIcon(kInk),
                    [guideController] { guideController->Open(); });
    SceneObject* statisticsLayer = statistics.layer;
    // Looks the panel up by the name "Panel" that Screen gives it, so that name must not change.
    // The button stands in the free strip below the notes, with its centre 50 units above the
    // panel's lower edge.
    ui.TextButton("StatisticsButton", profile->FindChild("Panel"), {0, 50}, {280, 56}, kButtonDark,
                  "Statistics", 24, kInk, [statisticsLayer] { statisticsLayer->SetActive(true); }, {0.5f, 0});

    auto& keyboard = services.AddComponent<MenuKeyboard>();
    MainMenuController* m = &menu;
    // Listed from the front to the back: statistics opens from the profile and so comes before it,
    // and would otherwise lie over a layer that closed first. An empty function means the layer
    // needs nothing special on closing; the guide has its own Close, and leaving the gift counts
    // as accepting it, just as its button does.
    keyboard.layers = {{statistics.layer, {}},
                       {guide.layer, [guideController] { guideController->Close(); }},
                       {parts.giftGoldScreen, [m] { m->OnGiftAccepted(); }},
                       {parts.exitQuestion, {}},
                       {parts.notEnoughGold, {}},
                       {parts.onlinePromo, {}},
                       {parts.betScreen, {}},
                       {parts.profile, {}},
                       {parts.settings, {}}};
    keyboard.betScreen = parts.betScreen;
    keyboard.exitQuestion = parts.exitQuestion;
    parts.keyboard = &keyboard;
    // Called late because it receives the parts, and by now they hold the canvas, the screens and
    // the empty slot of the settings panel.
    parts.services = AddMenuServices(scene, parts);
    AddContinueGameOffer(scene, canvas, [] { engine::Engine::Get().LoadScene(SceneIndex::Game); });
    return parts;
}

// The entry for running the menu as a scene. The returned parts can be dropped because they mostly
// point to objects the scene keeps; callers that need those pointers use BuildMenu directly.
void BuildMenuScene(engine::Scene& scene) {
    BuildMenu(scene);
}

}  // namespace okey
