// Tiles: the okey rule under several indicators, face-up rules on racks, the puttable marker,
// the motion with its arrival listeners, dragging and sounds; and the listener list itself.
#include <atomic>
#include <cstdlib>
#include <new>

#include "ModelFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "game/model/MulticastDelegate.h"

namespace {
std::atomic<long> g_allocations{0};
bool g_countAllocations = false;
}  // namespace

// Counts heap allocations while a test asks for it (the motion step must make none). Not inlined,
// so the compiler does not pair a caller's new with this free() and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (g_countAllocations) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace okey::test {
namespace {

using engine::Vec2;

class TileRules : public ModelTest {};

TEST_F(TileRules, OkeyAndJokerReadUnderTheIndicator) {
    Tile* joker = T("J");
    // Each indicator with tiles around the okey; the joker always reads as the okey's face.
    const struct {
        const char* indicator;
        int okeyNumber;
        Tile::EColor okeyColor;
        std::vector<std::pair<const char*, bool>> tiles;
    } cases[] = {
        {"K13",
         1,
         Tile::EColor::Black,
         {{"K1", true}, {"K1", true}, {"K2", false}, {"B1", false}, {"K12", false}}},
        {"R5",
         6,
         Tile::EColor::Red,
         {{"R6", true}, {"R6", true}, {"B6", false}, {"R5", false}, {"R7", false}}},
        {"Y12", 13, Tile::EColor::Yellow, {{"Y13", true}, {"Y1", false}, {"R13", false}}},
        {"B1", 2, Tile::EColor::Blue, {{"B2", true}, {"B3", false}, {"Y2", false}}},
    };
    for (const auto& c : cases) {
        used.clear();
        used.insert(joker);
        SetIndicator(c.indicator);
        SCOPED_TRACE(c.indicator);
        EXPECT_FALSE(joker->IsOkey());
        EXPECT_EQ(joker->Number(), c.okeyNumber);
        EXPECT_EQ(joker->TileColor(), c.okeyColor);
        for (const auto& [code, okey] : c.tiles) {
            Tile* t = T(code);
            EXPECT_EQ(t->IsOkey(), okey) << code;
            EXPECT_EQ(t->Number(), t->StoredNumber()) << code;  // only jokers read differently
        }
    }
}

TEST_F(TileRules, OnlyTheUsersRackTurnsTilesUpAndOkeysStayDown) {
    SetIndicator("R5");
    Tile* okey = T("R6");
    Tile* plain = T("B3");
    Tile* joker = T("J");
    Tile* other = T("B4");
    userRack().RegisterTile(okey, false);
    userRack().RegisterTile(plain, false);
    userRack().RegisterTile(joker, false);
    rack(1).RegisterTile(other, false);
    EXPECT_TRUE(okey->IsFlipped());
    EXPECT_FALSE(plain->IsFlipped());
    EXPECT_FALSE(joker->IsFlipped());
    EXPECT_TRUE(other->IsFlipped());
    EXPECT_EQ(plain->OwningPlayer(), &controller(0));
    EXPECT_EQ(other->OwningPlayer(), &controller(1));
}

TEST_F(TileRules, PuttableMarkerSkipsOkeysTheIndicatorAndTableTiles) {
    Tile* indicator = SetIndicator("R5");
    indicator->Flip();                // face up, as the game manager leaves it
    OpenOnTable({"R2", "R3", "R4"});  // makes R1 and R5 puttable
    Tile* r1 = T("R1");
    Tile* okey = T("R6");
    userRack().RegisterTile(r1, false);
    userRack().RegisterTile(okey, false);
    table().UpdatePuttableTiles();

    EXPECT_TRUE(r1->IsPuttableOnTable());
    EXPECT_TRUE(r1->PuttableMarkerShown());
    EXPECT_TRUE(r1->PuttableIndicator()->gameObject()->activeSelf());
    // An okey is always puttable but never shows the marker.
    EXPECT_TRUE(okey->IsPuttableOnTable());
    EXPECT_FALSE(okey->PuttableMarkerShown());
    EXPECT_FALSE(okey->PuttableIndicator()->gameObject()->activeSelf());
    // The indicator is a puttable face (R5) but never shows the marker.
    EXPECT_TRUE(indicator->IsPuttableOnTable());
    EXPECT_FALSE(indicator->PuttableIndicator()->gameObject()->activeSelf());
    // Tiles on the table never show it.
    for (const auto& row : std::vector<int>{0})
        for (Tile* t : table().GetRow(row, 0).Set->Tiles()) EXPECT_FALSE(t->PuttableMarkerShown());
}

TEST_F(TileRules, ResetTurnsDownAndDropsListeners) {
    Tile* t = T("K7");
    t->Flip();
    int calls = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile*) { ++calls; });
    t->PositionCorrection({1, 1});
    t->ResetTile();
    EXPECT_TRUE(t->IsFlipped());
    EXPECT_FALSE(t->Animating());
    EXPECT_TRUE(t->NotifyOnAnimEnd.Empty());
    t->PositionCorrection({1, 1});
    Settle();
    EXPECT_EQ(calls, 0);
}

class TileMotion : public ModelTest {};

TEST_F(TileMotion, ArrivalCallsEachListenerOnceThenRests) {
    Tile* t = T("K7");
    int a = 0, b = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile* arrived) {
        EXPECT_EQ(arrived, t);
        ++a;
    });
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile*) { ++b; });
    t->PositionCorrection({2.0f, -1.0f}, 30.0f, 0.6f);
    EXPECT_EQ(t->SortingOrder(), Tile::kOrderMoving);
    Settle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(t->Animating());
    EXPECT_EQ(t->SortingOrder(), Tile::kOrderAtRest);
    EXPECT_EQ(t->transform()->position(), (engine::Vec3{2.0f, -1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(t->transform()->rotation(), 30.0f);
    EXPECT_FLOAT_EQ(t->transform()->localScale(), 0.6f);
    Frames(30);
    EXPECT_EQ(a, 1);
}

TEST_F(TileMotion, ListenerCanRetargetAndIsCalledAgainOnTheNextArrival) {
    Tile* t = T("K7");
    int calls = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile* self) {
        if (++calls == 1) self->PositionCorrection({-3.0f, 2.0f});
    });
    t->PositionCorrection({1.0f, 1.0f});
    Settle();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t->transform()->position().xy(), (Vec2{-3.0f, 2.0f}));
}

TEST_F(TileMotion, ListenersChangedDuringTheCallAffectOnlyLaterCalls) {
    Tile* t = T("K7");
    int first = 0, second = 0, added = 0;
    Tile::DNotifyOnAnimEnd secondListener([&](Tile*) { ++second; });
    Tile::DNotifyOnAnimEnd addedListener([&](Tile*) { ++added; });
    Tile::DNotifyOnAnimEnd firstListener;
    firstListener = Tile::DNotifyOnAnimEnd([&](Tile* self) {
        ++first;
        self->NotifyOnAnimEnd -= secondListener;  // removed during the call: still called this time
        self->NotifyOnAnimEnd += addedListener;   // added during the call: not called this time
    });
    t->NotifyOnAnimEnd += firstListener;
    t->NotifyOnAnimEnd += secondListener;
    t->PositionCorrection({1.0f, 0.0f});
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 0);
    t->NotifyOnAnimEnd -= firstListener;
    t->PositionCorrection({0.0f, 0.0f});
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 1);
}

TEST_F(TileMotion, NeverArrivesWhileDragged) {
    Tile* t = T("K7");
    int calls = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile*) { ++calls; });
    const Vec2 at = t->transform()->position().xy();
    t->OnDragBegin(at + Vec2{0.1f, 0.2f});
    EXPECT_EQ(t->InitialPosition(), at);
    EXPECT_NEAR(t->TouchDisplacement().x, 0.1f, 1e-5f);
    EXPECT_NEAR(t->TouchDisplacement().y, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(t->TargetScale(), 1.1f);
    EXPECT_EQ(t->SortingOrder(), Tile::kOrderDragged);
    t->OnDrag(at + Vec2{0.1f, 0.2f});  // the pointer stays: the target is where the tile is
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t->Animating());
    t->OnDragEnd(at);
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(t->transform()->localScale(), 1.0f);
}

TEST_F(TileMotion, TileThatWasDraggedSwingsAndStillComesToRestUpright) {
    Tile* never = T("K7");
    Tile* dragged = T("K8");
    dragged->OnDragBegin(dragged->transform()->position().xy() + Vec2{0.0f, 0.3f});
    dragged->OnDragEnd({0, 0});
    Settle();
    // Moving right under an upward grab offset tilts clockwise (negative angles), moving left
    // anticlockwise; both come back to an upright rest and arrive.
    for (float dx : {3.0f, -3.0f}) {
        const Vec2 from = dragged->transform()->position().xy();
        dragged->PositionCorrection(from + Vec2{dx, 0.0f});
        never->PositionCorrection(never->transform()->position().xy() + Vec2{dx, 0.0f});
        Frames(3);
        const float tilt = engine::math::SlerpDegrees(0.0f, dragged->transform()->rotation(), 1.0f);
        EXPECT_NE(tilt, 0.0f);
        EXPECT_EQ(tilt<0, dx> 0);
        EXPECT_FLOAT_EQ(never->transform()->rotation(), 0.0f);
        Settle(2000);
        EXPECT_FALSE(dragged->Animating()) << "dx " << dx;
        EXPECT_FLOAT_EQ(dragged->transform()->rotation(), 0.0f);
    }
}

TEST_F(TileMotion, ScaleCorrectionAtRestChangesNothingOnScreen) {
    Tile* t = T("K7");
    t->ScaleCorrection(0.5f);
    Frames(30);
    EXPECT_FALSE(t->Animating());
    EXPECT_FLOAT_EQ(t->transform()->localScale(), 1.0f);
}

TEST_F(TileMotion, MotionStepAllocatesNothing) {
    Tile* t = T("K7");
    int calls = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile*) { ++calls; });
    t->OnDragBegin(t->transform()->position().xy() + Vec2{0.1f, 0.1f});
    t->OnDragEnd({0, 0});
    t->PositionCorrection({4.0f, 3.0f}, 90.0f, 0.6f);
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 600 && t->Animating(); ++i) t->Animate(1.0f / 60.0f);
    g_countAllocations = false;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_allocations.load(), 0);
}

TEST_F(TileMotion, DragSoundsNeedClipsAndASource) {
    Tile* t = T("K7");
    auto& source = t->gameObject()->AddComponent<engine::AudioSource>();
    t->pickUpAudioSource = &source;
    const uint64_t before = engine::Random::DrawCount();
    const uint64_t cosmeticBefore = engine::CosmeticRandom::DrawCount();
    t->OnDragBegin({0, 0});  // no clips: nothing plays, nothing is drawn
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(engine::CosmeticRandom::DrawCount(), cosmeticBefore);
    t->OnDragEnd({0, 0});
    t->pickUpSounds = {engine::Synth::PickUpClick()};
    t->OnDragBegin({0, 0});
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), t->pickUpSounds[0]);
    // The clip is a cosmetic choice: the game's generator is not touched.
    EXPECT_EQ(engine::CosmeticRandom::DrawCount(), cosmeticBefore + 1);
    EXPECT_EQ(engine::Random::DrawCount(), before);
}

TEST(MulticastDelegate, DetachesByIdentityAndCallsASnapshot) {
    MulticastDelegate<int> list;
    std::vector<std::string> log;
    Delegate<int> a([&](int v) { log.push_back("a" + std::to_string(v)); });
    Delegate<int> b([&](int v) { log.push_back("b" + std::to_string(v)); });
    Delegate<int> sameCodeOtherIdentity([&](int v) { log.push_back("a" + std::to_string(v)); });
    const Delegate<int> copyOfA = a;
    list += a;
    list += b;
    list -= sameCodeOtherIdentity;  // not attached: nothing changes
    list.Invoke(1);
    list -= copyOfA;  // a copy is the same listener
    list.Invoke(2);
    list += b;  // twice: called twice, removed one at a time
    list.Invoke(3);
    list -= b;
    list.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "b3", "b3", "b4"}));
}

}  // namespace
}  // namespace okey::test
