// The name input field: focus, UTF-8 typing with Turkish letters, code-point editing, limits,
// and the ways editing ends. Also the UTF-8 helpers underneath.
#include "UIFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace uitest {
namespace {

class InputFieldTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        auto& canvas = MakeCanvas();
        auto& rt = Widget(canvas, "Name", {0, 0}, {300, 50});  // screen 490..790 x 335..385
        rt.gameObject()->AddComponent<UIImage>();
        auto& textRt = RectTransform::Of(S().Create("Text", rt.gameObject()));
        text = &textRt.gameObject()->AddComponent<Text>("", 24, Color::Black(), Text::Anchor::MiddleLeft);
        auto& ph = RectTransform::Of(S().Create("Placeholder", rt.gameObject()));
        placeholder = &ph.gameObject()->AddComponent<Text>("Name...");
        field = &rt.gameObject()->AddComponent<InputField>(text, placeholder, 12);
        field->onEndEdit().AddListener([this](const std::string& s) { ended.push_back(s); });
        field->onSubmit().AddListener([this](const std::string& s) { submitted.push_back(s); });
    }
    static void Type(const std::string& utf8) {
        Input::BeginFrame();
        Input::OnText(utf8);
        Engine::Get().Tick();
    }
    static void Key(Key k) {
        Input::BeginFrame();
        Input::OnKey(k);
        Engine::Get().Tick();
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> ended, submitted;
    static constexpr Vec2 kOn{640, 360};
};

TEST_F(InputFieldTest, TurkishLettersInAndBackspaceRemovesOneCodePoint) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap(kOn);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(UISystem::Get().focusedInput(), field);
    EXPECT_TRUE(placeholder->enabled());

    Type("şİı");
    EXPECT_EQ(field->text(), "şİı");
    EXPECT_EQ(field->caretPosition(), 3u);
    EXPECT_EQ(text->text(), "şİı");  // shown through the text component
    EXPECT_FALSE(placeholder->enabled());
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "şİ");
    EXPECT_EQ(field->text().size(), 4u);  // two 2-byte letters: nothing half-deleted
    // Caret moves, insertion and deletion in the middle.
    Key(Key::Left);
    Type("ğ");
    EXPECT_EQ(field->text(), "şğİ");
    Key(Key::Home);
    Key(Key::Delete);
    EXPECT_EQ(field->text(), "ğİ");
    Key(Key::End);
    Type("Ö");
    EXPECT_EQ(field->text(), "ğİÖ");
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, LimitCountsCodePointsAndControlCharactersAreDropped) {
    Tap(kOn);
    Type("ÇalışkanÜmitİğne");  // 16 letters, limit 12
    EXPECT_EQ(field->text(), "ÇalışkanÜmit");
    EXPECT_EQ(Utf8::CodePointCount(field->text()), 12u);
    Type("x");
    EXPECT_EQ(field->text(), "ÇalışkanÜmit");
    field->SetText("");
    Type(
        "a\tb\x01\x7F"
        "c");
    EXPECT_EQ(field->text(), "abc");
    // Broken bytes become a replacement character, never a crash or a half letter.
    Type("\xC5");
    EXPECT_EQ(field->text(), "abc\xEF\xBF\xBD");
    // The text component shows "<" literally.
    field->SetText("<b>x");
    EXPECT_FALSE(text->richText());
}

TEST_F(InputFieldTest, EditingEndsByEnterEscapeOrAPressElsewhere) {
    Tap(kOn);
    Type("Ali");
    Key(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ali"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Ali"}));
    Type("x");
    EXPECT_EQ(field->text(), "Ali");

    // Escape restores the text from when editing began.
    Tap(kOn);
    Type("Veli");
    Key(Key::Escape);
    EXPECT_EQ(field->text(), "Ali");
    EXPECT_EQ(ended.back(), "Ali");
    EXPECT_EQ(submitted.size(), 1u);

    // A press on the world ends editing with the text as it is.
    Tap(kOn);
    Key(Key::Backspace);
    Press({50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "Al");
    EXPECT_EQ(ended.size(), 3u);
    Release({50, 50});
    // A press on the field itself keeps it focused.
    Tap(kOn);
    Tap(kOn + Vec2{100, 0});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ended.size(), 3u);
    // Hiding the field stops editing without a callback from a screen that is going away.
    field->gameObject()->SetActive(false);
    EXPECT_EQ(UISystem::Get().focusedInput(), nullptr);
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(InputFieldTest, CaretIsDrawnAfterTheTextAndBlinks) {
    Tap(kOn);
    Type("ab");
    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    // Background, then (texts draw nothing with the fallback fonts) the caret.
    ASSERT_FALSE(dev.calls.empty());
    const auto caret = dev.calls.back();
    EXPECT_EQ(caret.kind, RecordingDevice::Call::Kind::Fill);
    EXPECT_NEAR(caret.dst.x, 490 + Fonts::Get().Measure("ab", 24, false).x, 0.01);
    // Half a second later the caret is off.
    Frames(8);
    EXPECT_FALSE(UISystem::Get().caretVisible());
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    EXPECT_EQ(dev.calls.size(), 1u);  // the background only
    // Typing shows it again at once.
    Type("c");
    EXPECT_TRUE(UISystem::Get().caretVisible());
}

TEST(Utf8Test, CountsOffsetsAndMalformedInput) {
    EXPECT_EQ(Utf8::CodePointCount("şİı"), 3u);
    EXPECT_EQ(Utf8::ByteOffset("şİı", 2), 4u);
    EXPECT_EQ(Utf8::ByteOffset("şİı", 99), 6u);
    EXPECT_EQ(Utf8::Prefix("aş€😀b", 4), "aş€😀");
    // Truncated, overlong and surrogate sequences are one replacement character per bad byte.
    EXPECT_EQ(Utf8::Sanitize("\xE2\x82", false), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Sanitize("\xC0\xAF", false), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Sanitize("\xED\xA0\x80", false), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Sanitize("ok\n", true), "ok");
    EXPECT_EQ(Utf8::Sanitize("ok\n", false), "ok\n");
}

}  // namespace
}  // namespace uitest
