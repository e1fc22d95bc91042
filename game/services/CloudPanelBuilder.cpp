/*
 * Builds the cloud panel, the progress overlay and the backup reminder as trees of scene objects,
 * and ties them to the components that run them. Each builder adds its component early, stores
 * pointers to the parts that component switches or writes to, and gives the buttons actions that
 * call it. The overlay is needed to build the panel, and the panel's controller to build the
 * reminder, so they are made in that order. Pop-ups and signed-in parts start hidden; which part
 * shows afterwards is decided by the components, not here.
 */
#include "game/services/CloudPanelBuilder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/BackupReminder.h"
#include "game/services/CloudController.h"
#include "game/services/CloudWorker.h"
#include "game/services/ProgressScreen.h"

namespace okey {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// --- Layout, in canvas units (y up), and colours. ---
constexpr Vec2 kPanelSize{560, 380};
constexpr Vec2 kButtonSize{200, 48};
constexpr Vec2 kFileButtonSize{210, 52};  // two of them stay behind the message box
constexpr float kRowHeight = 40;
// Label and field together are 520 wide, which leaves 20 on either side of the 560 panel. Widening
// one of them means checking that sum.
constexpr float kLabelWidth = 150;
constexpr float kFieldWidth = 370;
constexpr float kTextSize = 20;
constexpr Vec2 kOverlayBox{460, 200};
constexpr float kIconSide = 72;
constexpr Vec2 kReminderSize{520, 240};

constexpr Color kPanel = Color::Rgb(24, 52, 40);
constexpr Color kButton = Color::Rgb(176, 112, 52);
constexpr Color kButtonQuiet = Color::Rgb(70, 90, 80);
constexpr Color kField = Color::Rgb(245, 240, 228);
constexpr Color kFieldText = Color::Rgb(30, 30, 30);
// Partly transparent, so the menu stays visible behind an overlay while it is dimmed.
constexpr Color kDim = Color::Rgb(0, 0, 0, 150);

// The text is looked up once, while building, and handed on as a plain string; labels made from it
// take another language when the menu is built again.
std::string L(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The text is a child stretched over its parent with a small margin, so it follows the parent's
// size. Best fit is on for long translations; FieldRow turns it off because it sizes its text
// itself.
engine::Text& AddText(engine::Scene& scene, SceneObject* parent, const std::string& name,
                      const std::string& text, float size,
                      engine::Text::Anchor anchor = engine::Text::Anchor::MiddleCenter,
                      Color color = Color::White()) {
    RectTransform& rt = RectTransform::Create(scene, name, parent);
    rt.Stretch(8, 2, 8, 2);
    auto& t = rt.gameObject()->AddComponent<engine::Text>(text, size, color, anchor);
    t.SetBestFit(true, 10);
    return t;
}

// The one anchor serves as both corners, so the box has a fixed size and pos is counted from that
// point of the parent, its centre by default.
RectTransform& Box(engine::Scene& scene, SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                   Color color, Vec2 anchor = {0.5f, 0.5f}) {
    RectTransform& rt = RectTransform::Create(scene, name, parent, anchor, anchor, pos, size);
    auto& image = rt.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), color);
    // Sliced by the corner radius, so the corners keep their shape while the middle stretches to
    // whatever size the box has.
    image.SetSliced(engine::UIImage::kRoundedRectRadius);
    return rt;
}

// The label becomes a child named "Text". BuildCloudPanel looks the provider switch's label up by
// that name, so the two must agree.
engine::Button& MakeButton(engine::Scene& scene, SceneObject* parent, const std::string& name, Vec2 pos,
                           Vec2 size, Color color, const std::string& label, std::function<void()> action) {
    RectTransform& rt = Box(scene, parent, name, pos, size, color);
    auto& button = rt.gameObject()->AddComponent<engine::Button>();
    // Uses the image that Box has just added, so the box has to exist before the button is set up.
    button.SetTargetGraphic(rt.gameObject()->GetComponent<engine::UIImage>());
    button.onClick().AddListener(std::move(action));
    AddText(scene, rt.gameObject(), "Text", label, kTextSize).SetBold(true);
    return button;
}

// Shrinks a field's one-line text until it fits the field's width (a long server address), so it
// never runs out of the field.
void FitFieldText(engine::Text& text, float width, float size) {
    // Back to full size before measuring, so the width is comparable and a shortened text grows
    // again. At size 18 and a width of 350, a text 700 wide gets size 9; one 1400 wide would get
    // 4.5 and is held at 8.
    text.SetFontSize(size);
    const float w = text.PreferredSize().x;
    if (w > width) text.SetFontSize(std::max(8.0f, size * width / w));
}

// A label and a one-line field in a row of the form.
engine::InputField& FieldRow(engine::Scene& scene, SceneObject* parent, const std::string& name, float y,
                             const std::string& label, const std::string& placeholder, bool masked = false) {
    // The row is 520 wide and centred, with y counted from the parent's centre; its label and
    // field are placed inside it.
    RectTransform& row = RectTransform::Create(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                                               {kLabelWidth + kFieldWidth, kRowHeight});
    RectTransform& labelRt = RectTransform::Create(scene, "Label", row.gameObject(), {0, 0.5f}, {0, 0.5f},
                                                   {kLabelWidth / 2, 0}, {kLabelWidth, kRowHeight});
    labelRt.gameObject()->AddComponent<engine::Text>(label, kTextSize - 2, Color::White(),
                                                     engine::Text::Anchor::MiddleLeft);
    // The field is centred 75 right of the row's middle and 370 wide, so it runs from 150 to 520
    // as seen from the row's left edge: it starts exactly where the label ends.
    RectTransform& fieldRt =
        Box(scene, row.gameObject(), "Field", {kLabelWidth / 2, 0}, {kFieldWidth, kRowHeight - 4}, kField);
    SceneObject* f = fieldRt.gameObject();
    engine::Text& text =
        AddText(scene, f, "Text", "", kTextSize - 2, engine::Text::Anchor::MiddleLeft, kFieldText);
    // Off because FitFieldText sets the font size on every change, and two ways of fitting would
    // work against each other.
    text.SetBestFit(false);
    engine::Text& hint = AddText(scene, f, "Placeholder", placeholder, kTextSize - 4,
                                 engine::Text::Anchor::MiddleLeft, Color::Rgb(120, 120, 120));
    // Takes pointers to the text and the hint, so both are made first. They are children of the
    // same object and so belong to the field.
    auto& field = f->AddComponent<engine::InputField>(&text, &hint, 300);
    field.SetTargetGraphic(f->GetComponent<engine::UIImage>());
    // True for the password row alone; the other rows use the default and show what is typed.
    field.SetMasked(masked);
    // The text is captured by reference, which holds because it sits below the very field whose
    // change runs this. The width leaves 20 of the field free for the margins at its sides.
    field.onValueChanged().AddListener(
        [&text](const std::string&) { FitFieldText(text, kFieldWidth - 20, kTextSize - 2); });
    return field;
}

// The icons are drawn in code at build time, so no picture files are needed. A kind other than 0
// or 1 gives the failure cross.
engine::SpritePtr IconSprite(int kind) {
    constexpr int kSide = 96;
    auto img = std::make_shared<engine::Image>(kSide, kSide);
    engine::Painter p(*img);
    p.Clear(Color::Clear());
    const Vec2 c{kSide / 2.0f, kSide / 2.0f};
    if (kind == 0) {  // loading: a ring with a bright arc
        // A radius of 38 with a stroke 9 wide reaches 42.5 from the centre, inside the image's
        // half side of 48.
        p.StrokeCircle(c, 38, 9, Color::Rgb(255, 255, 255, 70));
        for (int i = 0; i < 10; ++i) {
            // Ten short lines form the arc. Each starts 0.16 after the one before and is 0.17
            // long, so they overlap by 0.01 and no gaps show. Together they cover 9 * 0.16 + 0.17
            // = 1.61 radians, about a quarter of the ring.
            const float a0 = -1.57f + i * 0.16f, a1 = a0 + 0.17f;
            p.Line({c.x + 38 * std::cos(a0), c.y + 38 * std::sin(a0)},
                   {c.x + 38 * std::cos(a1), c.y + 38 * std::sin(a1)}, 9, Color::Rgb(255, 200, 70));
        }
    } else if (kind == 1) {  // success: a tick on green
        p.FillCircle(c, 44, Color::Rgb(60, 170, 90));
        // The two strokes share the point (42, 66), which joins them into one tick.
        p.Line({26, 50}, {42, 66}, 10, Color::White());
        p.Line({42, 66}, {72, 32}, 10, Color::White());
    } else {  // failure: a cross on red
        p.FillCircle(c, 44, Color::Rgb(200, 60, 50));
        p.Line({30, 30}, {66, 66}, 10, Color::White());
        p.Line({66, 30}, {30, 66}, 10, Color::White());
    }
    return engine::MakeSprite(img, 100.0f);
}

// Every icon gets the same place, 40 above the box's centre, where it spans 4 to 76. That keeps it
// inside the box, whose half height is 100, and clear of the message below.
SceneObject& Icon(engine::Scene& scene, SceneObject* parent, const std::string& name, int kind) {
    RectTransform& rt = RectTransform::Create(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40},
                                              {kIconSide, kIconSide});
    auto& image = rt.gameObject()->AddComponent<engine::UIImage>(IconSprite(kind));
    image.SetPreserveAspect(true);
    return *rt.gameObject();
}

}  // namespace

// The component sits on the root, which stays active, while hiding acts on the Overlay child; the
// screen can thus be called while nothing of it is visible.
ProgressScreen& BuildProgressScreen(engine::Scene& scene, SceneObject* canvas) {
    RectTransform& root = RectTransform::Create(scene, "ProgressScreen", canvas);
    root.Stretch();
    auto& screen = root.gameObject()->AddComponent<ProgressScreen>();
    RectTransform& overlay = RectTransform::Create(scene, "Overlay", root.gameObject());
    overlay.Stretch();
    overlay.gameObject()->AddComponent<engine::UIImage>(nullptr, kDim);
    // The dim layer takes the presses, so nothing behind it is pressed while it shows.
    overlay.gameObject()->AddComponent<engine::Button>();
    RectTransform& box = Box(scene, overlay.gameObject(), "Box", {0, 0}, kOverlayBox, kPanel);
    screen.Overlay = overlay.gameObject();
    screen.LoadingIcon = &Icon(scene, box.gameObject(), "LoadingIcon", 0);
    screen.SuccessIcon = &Icon(scene, box.gameObject(), "SuccessIcon", 1);
    screen.FailedIcon = &Icon(scene, box.gameObject(), "FailedIcon", 2);
    // Tied to the box's bottom edge and 30 narrower than the box. It is 70 high around y 45, so it
    // spans 10 to 80 from the bottom, and the icon starts at 104.
    RectTransform& msg =
        RectTransform::Create(scene, "ProgressMessage", box.gameObject(), {0, 0}, {1, 0}, {0, 45}, {-30, 70});
    screen.ProgressMessage = &msg.gameObject()->AddComponent<engine::Text>("", kTextSize, Color::White());
    screen.ProgressMessage->SetBestFit(true, 12);
    // Hidden last, once everything below it is built; the component shows it when there is
    // something to report.
    overlay.gameObject()->SetActive(false);
    return screen;
}

// The controller keeps a pointer to the progress screen, so the screen has to live as long as the
// panel does.
CloudController& BuildCloudPanel(engine::Scene& scene, SceneObject* parent, ProgressScreen& progress) {
    RectTransform& panel = Box(scene, parent, "CloudPanel", {0, 0}, kPanelSize, kPanel);
    SceneObject* p = panel.gameObject();
    // Added before the children because the button actions below capture it. They refer to the
    // component itself, not to this local name, so they stay valid after the function returns.
    auto& cloud = p->AddComponent<CloudController>();
    cloud.ProgressScreenController = &progress;
    RectTransform& title = RectTransform::Create(scene, "Title", p, {0, 1}, {1, 1}, {0, -30}, {-20, 44});
    title.gameObject()
        ->AddComponent<engine::Text>(L("Cloud_Title"), 26, Color::Rgb(255, 220, 140))
        .SetBold(true);

    // The sign-in form.
    RectTransform& form = RectTransform::Create(scene, "SignInForm", p);
    // Fills the whole panel, so the rows inside can be placed from the panel's centre.
    form.Stretch(0, 0, 0, 0);
    cloud.SignInForm = form.gameObject();
    {
        RectTransform& row =
            RectTransform::Create(scene, "ProviderRow", form.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0, 105}, {kLabelWidth + kFieldWidth, kRowHeight});
        RectTransform& labelRt = RectTransform::Create(scene, "Label", row.gameObject(), {0, 0.5f}, {0, 0.5f},
                                                       {kLabelWidth / 2, 0}, {kLabelWidth, kRowHeight});
        labelRt.gameObject()->AddComponent<engine::Text>(L("Cloud_Provider"), kTextSize - 2, Color::White(),
                                                         engine::Text::Anchor::MiddleLeft);
        // The label is left empty here; the controller's ShowProvider writes the provider's name
        // when the panel starts and after each press.
        engine::Button& sw = MakeButton(scene, row.gameObject(), "ProviderButton", {kLabelWidth / 2, 0},
                                        {kFieldWidth, kRowHeight - 4}, kButtonQuiet, "",
                                        [&cloud] { cloud.OnProviderPressed(); });
        cloud.ProviderText = sw.gameObject()->FindChild("Text")->GetComponent<engine::Text>();
    }
    // This group and the WebDAV group fill the same area and are both left active; the
    // controller's Start hides the one that does not fit the chosen provider.
    RectTransform& folderGroup = RectTransform::Create(scene, "FolderGroup", form.gameObject());
    folderGroup.Stretch();
    cloud.FolderGroup = folderGroup.gameObject();
    cloud.FolderField = &FieldRow(scene, folderGroup.gameObject(), "FolderRow", 60, L("Cloud_Folder"),
                                  "/home/…/Sync/okey101");
    // What a sync folder is, in the room the WebDAV form's two further rows take.
    RectTransform& hint = RectTransform::Create(scene, "FolderHint", folderGroup.gameObject(), {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0, -12}, {kLabelWidth + kFieldWidth, 76});
    hint.gameObject()
        ->AddComponent<engine::Text>(L("Cloud_Folder_Hint"), kTextSize - 2, Color::Rgb(190, 205, 195))
        .SetBestFit(true, 10);
    RectTransform& webdavGroup = RectTransform::Create(scene, "WebDavGroup", form.gameObject());
    webdavGroup.Stretch();
    cloud.WebDavGroup = webdavGroup.gameObject();
    cloud.UrlField =
        &FieldRow(scene, webdavGroup.gameObject(), "ServerRow", 60, L("Cloud_Server"), "https://…/okey101/");
    // The form's rows lie 45 apart, at 105, 60, 15 and -30, and are 40 high, which leaves a gap of
    // 5 between them.
    cloud.UserField = &FieldRow(scene, webdavGroup.gameObject(), "UserRow", 15, L("Cloud_User"), "");
    cloud.PasswordField =
        &FieldRow(scene, webdavGroup.gameObject(), "PasswordRow", -30, L("Cloud_Password"), "", true);

    // A child of the panel and not of the form, so the controller can hide the button during a
    // sign-in while the form stays in view.
    cloud.SignInButton =
        MakeButton(scene, p, "SignInButton", {0, -120}, kButtonSize, kButton, L("Sign_In_Button"), [&cloud] {
            cloud.OnSignIn();
        }).gameObject();

    // Where the platform exchanges files with the player (the browser): the profile as a file, in
    // the place of the form and its button (the controller shows one or the other).
    RectTransform& files = RectTransform::Create(scene, "FileGroup", p);
    files.Stretch();
    cloud.FileGroup = files.gameObject();
    RectTransform& fileHint = RectTransform::Create(scene, "FileHint", files.gameObject(), {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {0, 55}, {kLabelWidth + kFieldWidth, 110});
    fileHint.gameObject()
        ->AddComponent<engine::Text>(L("Profile_File_Hint"), kTextSize, Color::Rgb(220, 230, 220))
        .SetBestFit(true, 12);
    // Centred at -115 and 115 and 210 wide, the two buttons run from -220 to -10 and from 10 to
    // 220: 20 apart, and within the message box's half width of 230.
    MakeButton(scene, files.gameObject(), "ExportButton", {-115, -95}, kFileButtonSize, kButton,
               L("Export_Profile"), [&cloud] { cloud.OnExportProfile(); });
    MakeButton(scene, files.gameObject(), "ImportButton", {115, -95}, kFileButtonSize, kButton,
               L("Import_Profile"), [&cloud] { cloud.OnImportProfile(); });
    // Off at the start; EnableSignButtons shows it when the player is signed out and the platform
    // can exchange files.
    files.gameObject()->SetActive(false);

    // Signed in: the account and the three buttons.
    RectTransform& loadSave = RectTransform::Create(scene, "LoadSavePanel", p);
    loadSave.Stretch();
    cloud.LoadSavePanel = loadSave.gameObject();
    RectTransform& account = RectTransform::Create(scene, "Account", loadSave.gameObject(), {0, 0.5f},
                                                   {1, 0.5f}, {0, 100}, {-40, 32});
    cloud.AccountText =
        &account.gameObject()->AddComponent<engine::Text>("", kTextSize - 2, Color::Rgb(220, 230, 220));
    // The line shows a folder, user name and address as the player typed them; with rich text off,
    // characters that look like markup appear as they are.
    cloud.AccountText->SetRichText(false);
    cloud.AccountText->SetBestFit(true, 10);
    RectTransform& last = RectTransform::Create(scene, "LastBackup", loadSave.gameObject(), {0, 0.5f},
                                                {1, 0.5f}, {0, 66}, {-40, 30});
    cloud.LastBackupText =
        &last.gameObject()->AddComponent<engine::Text>("", kTextSize - 3, Color::Rgb(190, 205, 195));
    cloud.LastBackupText->SetBestFit(true, 10);
    MakeButton(scene, loadSave.gameObject(), "SaveButton", {-115, -10}, kButtonSize, kButton, L("Cloud_Save"),
               [&cloud] { cloud.OnCloudSave(); });
    MakeButton(scene, loadSave.gameObject(), "LoadButton", {115, -10}, kButtonSize, kButton, L("Cloud_Load"),
               [&cloud] { cloud.OnCloudLoad(); });
    MakeButton(scene, loadSave.gameObject(), "SignOutButton", {0, -110}, kButtonSize, kButtonQuiet,
               L("Sign_Out"), [&cloud] { cloud.OnSignOut(); });
    // A kept copy with more games played than this profile: its line and a button to load it.
    RectTransform& keptRow = RectTransform::Create(scene, "KeptRow", loadSave.gameObject(), {0.5f, 0.5f},
                                                   {0.5f, 0.5f}, {0, -58}, {kPanelSize.x - 30, 36});
    cloud.KeptRow = keptRow.gameObject();
    // Centred 200 from the row's left edge and 400 wide, so it starts at that edge and ends at
    // 400.
    RectTransform& keptText = RectTransform::Create(scene, "KeptText", keptRow.gameObject(), {0, 0.5f},
                                                    {0, 0.5f}, {200, 0}, {400, 36});
    cloud.KeptText = &keptText.gameObject()->AddComponent<engine::Text>(
        "", kTextSize - 4, Color::Rgb(255, 220, 140), engine::Text::Anchor::MiddleLeft);
    cloud.KeptText->SetBestFit(true, 10);
    // The row is 530 wide, so the button's centre is 265 - 60 = 205 right of the middle. Seen from
    // the left edge it spans 415 to 525, 15 behind the text and 5 before the row's end.
    MakeButton(scene, keptRow.gameObject(), "KeptLoadButton", {(kPanelSize.x - 30) / 2 - 60, 0}, {110, 34},
               kButton, L("Yes"), [&cloud] { cloud.OnLoadKept(); });
    // Hidden until a survey finds a kept copy worth offering; ShowKept switches the row on and off
    // from then on.
    keptRow.gameObject()->SetActive(false);
    loadSave.gameObject()->SetActive(false);

    // The question before a backup replaces the profile, over the whole panel.
    RectTransform& confirm = Box(scene, p, "ConfirmPopUp", {0, 0}, kPanelSize, kPanel);
    confirm.gameObject()->AddComponent<engine::Button>();  // takes the presses meant for the panel
    // Tied to the top edge: 190 high around -130, it spans 35 to 225 from the top. The buttons
    // start at 276, so a long question does not reach them.
    RectTransform& question =
        RectTransform::Create(scene, "Question", confirm.gameObject(), {0, 1}, {1, 1}, {0, -130}, {-50, 190});
    cloud.ConfirmText = &question.gameObject()->AddComponent<engine::Text>("", kTextSize, Color::White());
    cloud.ConfirmText->SetBestFit(true, 12);
    // Yes and No call the same method, which closes the pop-up itself, so the buttons need no
    // closing step of their own.
    MakeButton(scene, confirm.gameObject(), "YesButton", {-115, -110}, kButtonSize, kButton, L("Yes"),
               [&cloud] { cloud.OnConfirm(true); });
    MakeButton(scene, confirm.gameObject(), "NoButton", {115, -110}, kButtonSize, kButtonQuiet, L("No"),
               [&cloud] { cloud.OnConfirm(false); });
    cloud.ConfirmPopUp = confirm.gameObject();
    // Ask shows it when a question is due. Every question uses this one pop-up, with its text
    // written anew.
    confirm.gameObject()->SetActive(false);
    return cloud;
}

// Takes a finished controller, because the reminder's save button leads to it. The reminder sits
// on the root and only its PopUp child is hidden, so it can decide at its start whether to show.
BackupReminder& BuildBackupReminder(engine::Scene& scene, SceneObject* canvas, CloudController& cloud) {
    RectTransform& root = RectTransform::Create(scene, "BackupReminder", canvas);
    root.Stretch();
    auto& reminder = root.gameObject()->AddComponent<BackupReminder>();
    reminder.Cloud = &cloud;
    RectTransform& popUp = RectTransform::Create(scene, "PopUp", root.gameObject());
    popUp.Stretch();
    popUp.gameObject()->AddComponent<engine::UIImage>(nullptr, kDim);
    // Has no action of its own; it takes the presses beside the box, so the menu behind is not
    // used while the reminder is open.
    popUp.gameObject()->AddComponent<engine::Button>();
    RectTransform& box = Box(scene, popUp.gameObject(), "Box", {0, 0}, kReminderSize, kPanel);
    // Spans 20 to 130 from the top of the 240 high box, and the buttons start at 166.
    RectTransform& msg =
        RectTransform::Create(scene, "Message", box.gameObject(), {0, 1}, {1, 1}, {0, -75}, {-40, 110});
    msg.gameObject()->AddComponent<engine::Text>(L("Save_Reminder"), 22, Color::White()).SetBestFit(true, 12);
    MakeButton(scene, box.gameObject(), "SaveButton", {-115, -70}, kButtonSize, kButton, L("Cloud_Save"),
               [&reminder] { reminder.OnSavePressed(); });
    MakeButton(scene, box.gameObject(), "LaterButton", {115, -70}, kButtonSize, kButtonQuiet, L("Later"),
               [&reminder] { reminder.OnClosePressed(); });
    reminder.PopUp = popUp.gameObject();
    // Built hidden, so a menu that opens without need of a reminder does not flash it.
    popUp.gameObject()->SetActive(false);
    return reminder;
}

// Puts the three parts into a scene of their own, with the camera, services and canvases they
// need, so the panel can be shown without the rest of the menu.
void BuildCloudPreviewScene(engine::Scene& scene) {
    auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
    camObj.AddComponent<engine::Camera>(5.0f, 12.0f).SetBackgroundColor(Color::Rgb(18, 70, 44));
    // A profile owner or cloud worker that already exists is used as it is; a new one is made just
    // when there is none. Both come before the panel, whose controller asks for them when it
    // starts.
    if (!ProfileOwner::Inst()) scene.Create("Profile").AddComponent<ProfileOwner>();
    if (!CloudWorker::Instance()) scene.Create("GameServices").AddComponent<CloudWorker>();
    auto& canvas = scene.Create("Canvas");
    canvas.AddComponent<engine::Canvas>(0);
    // A second canvas with the higher order 10 carries the progress overlay and the reminder, so
    // they lie over the panel on the canvas with order 0.
    auto& overlayCanvas = scene.Create("OverlayCanvas");
    overlayCanvas.AddComponent<engine::Canvas>(10);
    // The order follows the arguments: the panel needs the progress screen, and the reminder needs
    // the panel's controller.
    ProgressScreen& progress = BuildProgressScreen(scene, &overlayCanvas);
    CloudController& cloud = BuildCloudPanel(scene, &canvas, progress);
    BuildBackupReminder(scene, &overlayCanvas, cloud);
}

}  // namespace okey
