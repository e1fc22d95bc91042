// Tweens: reaching the target over time with a completion callback called once, belonging to
// their widget, replacing each other, and the ease curves.
#include "UIFixture.h"
#include "engine/ui/Tween.h"

namespace uitest {
namespace {

class TweenTest : public UITest {};

TEST_F(TweenTest, MoveAndScaleReachTheTargetAndCallBackOnce) {
    auto& canvas = MakeCanvas();
    auto& coins = Widget(canvas, "Coins", {0, 0}, {100, 40});
    int moved = 0, scaled = 0;
    // The gold-gift flight: move and shrink over 1.2 s, refresh the header when the move completes.
    Tween::Move(coins, {400, 300}, 1.25f, Tween::Ease::Linear, [&] { ++moved; });
    Tween::Scale(*coins.gameObject(), 0.0f, 1.25f, Tween::Ease::Linear, [&] { ++scaled; });
    EXPECT_TRUE(Tween::IsTweening(*coins.gameObject()));

    Frames(10);  // 0.625 s of 1.25 s (frames of 1/16 s)
    EXPECT_NEAR(coins.anchoredPosition().x, 200, 1e-3);
    EXPECT_NEAR(coins.anchoredPosition().y, 150, 1e-3);
    EXPECT_NEAR(coins.gameObject()->transform().localScale(), 0.5f, 1e-5);
    EXPECT_EQ(moved, 0);
    Frames(9);
    EXPECT_EQ(moved, 0);
    Frame();  // 1.25 s exactly
    EXPECT_EQ(coins.anchoredPosition(), (Vec2{400, 300}));
    EXPECT_EQ(coins.gameObject()->transform().localScale(), 0.0f);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(scaled, 1);
    Frames(20);
    EXPECT_EQ(moved, 1);
    EXPECT_FALSE(Tween::IsTweening(*coins.gameObject()));

    // Time scale slows tweens down (they run on the scaled frame time).
    Time::SetTimeScale(0.5f);
    Tween::Move(coins, {0, 0}, 1.0f);
    Frames(16);
    EXPECT_NEAR(coins.anchoredPosition().x, 200, 1e-3);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, TweenDiesWithItsWidgetAndWaitsWhileHidden) {
    auto& canvas = MakeCanvas();
    auto& a = Widget(canvas, "A", {0, 0}, {10, 10});
    int calls = 0;
    Tween::Move(a, {100, 0}, 1.0f, Tween::Ease::Linear, [&] { ++calls; });
    Frames(4);
    a.gameObject()->SetActive(false);
    Frames(40);
    EXPECT_NEAR(a.anchoredPosition().x, 25, 1e-3);  // paused while hidden
    a.gameObject()->SetActive(true);
    Frames(4);
    EXPECT_NEAR(a.anchoredPosition().x, 50, 1e-3);
    a.gameObject()->Destroy();
    Frames(40);
    EXPECT_EQ(calls, 0);

    // A new move replaces the running one without its callback; a callback may start the next tween.
    auto& b = Widget(canvas, "B", {0, 0}, {10, 10});
    int first = 0, second = 0, third = 0;
    Tween::Move(b, {100, 0}, 1.0f, Tween::Ease::Linear, [&] { ++first; });
    Frames(2);
    Tween::Move(b, {0, 100}, 0.5f, Tween::Ease::Linear, [&] {
        ++second;
        Tween::Move(b, {0, 0}, 0.5f, Tween::Ease::Linear, [&] { ++third; });
    });
    Frames(8);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b.anchoredPosition().y, 100);
    Frames(8);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(b.anchoredPosition(), (Vec2{0, 0}));
    // Cancelled tweens stop where they are, silently.
    const auto id = Tween::Move(b, {64, 0}, 1.0f, Tween::Ease::Linear, [&] { ++first; });
    Frames(4);
    b.gameObject()->GetComponent<Tween>()->Cancel(id);
    Frames(20);
    EXPECT_NEAR(b.anchoredPosition().x, 16, 1e-3);
    EXPECT_EQ(first, 0);
}

TEST_F(TweenTest, ValueTweenAndEaseCurves) {
    auto& canvas = MakeCanvas();
    std::vector<float> seen;
    bool done = false;
    Tween::Value(
        canvas, 0.0f, 1.0f, 0.25f, [&](float v) { seen.push_back(v); }, Tween::Ease::Linear,
        [&] { done = true; });
    Frames(6);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(done);

    using E = Tween::Ease;
    for (E e : {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::InCubic, E::OutCubic, E::InOutCubic,
                E::OutBack, E::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Tween::Evaluate(e, 0), 0, 1e-5);
        EXPECT_NEAR(Tween::Evaluate(e, 1), 1, 1e-5);
    }
    EXPECT_LT(Tween::Evaluate(E::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Tween::Evaluate(E::OutQuad, 0.5f), 0.5f);
    EXPECT_NEAR(Tween::Evaluate(E::InOutQuad, 0.5f), 0.5f, 1e-5);
    EXPECT_GT(Tween::Evaluate(E::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

}  // namespace
}  // namespace uitest
