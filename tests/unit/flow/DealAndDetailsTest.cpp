// The table deals from one shuffle seed and seals it: the racks and the stock are the rules' deal
// of the round's seed, the seal shown on the table is the commitment to it, the score table opens
// it after the round; and the score table's details view shows how each seat's score was made, in
// numbers that add up to the round's row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/flow/RoundDetails.h"
#include "game/localization/LocalizationManager.h"
#include "game/rules/Deal.h"
#include "game/rules/DealSeal.h"
#include "game/rules/RoundState.h"
#include "unit/common/ShotSupport.h"

namespace okey::flowtest {
namespace {

constexpr auto NO = ERoundState::NotOpen;
constexpr auto SE = ERoundState::OpenBySerials;
constexpr auto DO = ERoundState::OpenByDoubles;

std::vector<std::string> Sorted(const std::vector<rules::TileFace>& faces) {
    std::vector<std::string> codes;
    for (const rules::TileFace& f : faces) codes.push_back(rules::TileCode(f));
    std::sort(codes.begin(), codes.end());
    return codes;
}

class DealAndDetails : public FlowTest {
  protected:
    std::vector<rules::TileFace> RackFaces(int seat) {
        std::vector<rules::TileFace> faces;
        for (const auto& row : Rack(seat).Tiles())
            for (const Tile* t : row)
                if (t) faces.push_back(t->Face());
        return faces;
    }
    RoundDetails& Details() { return *Board().details; }
    engine::SceneObject* NameButton(int seat) {
        return Board().nameRow->FindChild("Name" + std::to_string(seat))->FindChild("DetailsButton");
    }
};

TEST_F(DealAndDetails, EveryRoundIsLaidOutFromItsSealedSeed) {
    const testsupport::ShotFonts fonts;  // real texts in the pictures, when they are asked for
    LoadAndStart();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const rules::RoundSeal& seal = gm->RoundSealRecord();
        // The seal is the commitment to its own opening, with the round's public options.
        EXPECT_TRUE(rules::SameCommitment(seal.commitment,
                                          rules::DealCommitment(seal.seed, seal.options, seal.salt)));
        EXPECT_EQ(seal.options.startingSeat, gm->StartingPlayerIndex());
        EXPECT_EQ(seal.options.tilesPerSeat, 21);
        // The table holds exactly the rules' deal of that seed.
        const rules::DealtRound deal = rules::DealRound(seal.seed, seal.options);
        EXPECT_EQ(GameManager::LiveContext().Indicator()->Face(), deal.indicator);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(Sorted(RackFaces(s)), Sorted(deal.racks[static_cast<size_t>(s)])) << "seat " << s;
            EXPECT_EQ(gm->LaidRacks()[static_cast<size_t>(s)], deal.racks[static_cast<size_t>(s)])
                << "seat " << s;
        }
        std::vector<rules::TileFace> stock;
        const TilePile& pile = *GameManager::LiveContext().Pile();
        for (size_t i = static_cast<size_t>(pile.Index()); i < pile.Tiles().size(); ++i)
            stock.push_back(pile.Tiles()[i]->Face());
        EXPECT_EQ(stock, deal.stock);
        // A new profile has won nothing: its first round gives seat 0 an okey first.
        if (round == 1) {
            EXPECT_TRUE(seal.options.okeyForSeat0);
            EXPECT_TRUE(rules::OkeyRule(deal.indicator).IsOkey(deal.racks[0].front()));
        }
        // The table shows the seal's first twelve digits while the round is played.
        EXPECT_TRUE(gm->dealSealText->gameObject()->activeInHierarchy());
        EXPECT_EQ(gm->dealSealText->text(), "Deal seal: " + rules::ToHex(seal.commitment).substr(0, 12));

        FinishRound(round % 4, RFT::Finished);
        // After the round the score table opens the seal.
        EXPECT_TRUE(Board().dealReveal->gameObject()->activeInHierarchy());
        EXPECT_EQ(Board().dealReveal->text(), "Deal seal " + rules::ToHex(seal.commitment).substr(0, 12) +
                                                  " opened: seed " + std::to_string(seal.seed) + ", salt " +
                                                  rules::ToHex(seal.salt));
        EXPECT_TRUE(Board().dealCheck->activeInHierarchy());
        // The table says it in a player's words; the command is in the round details, with the
        // opened seal over it.
        const auto textOf = [](engine::SceneObject* o) { return o->GetComponent<engine::Text>()->text(); };
        EXPECT_EQ(
            textOf(Board().dealCheck),
            "This deal was sealed before the round began and can be checked: the round details say how.");
        if (round == 1) testsupport::Shot("score_table_after_round");
        Board().ShowDetails(1);
        ASSERT_TRUE(Board().details->IsShown());
        if (round == 1) testsupport::Shot("round_details");
        ASSERT_TRUE(Board().details->dealCheck->activeInHierarchy());
        EXPECT_EQ(textOf(Board().details->dealCheck).find("Check it with: okey101-tool deal verify --seed"),
                  0u)
            << textOf(Board().details->dealCheck);
        EXPECT_EQ(Board().details->dealReveal->text(), Board().dealReveal->text());
        EXPECT_TRUE(Board().details->dealReveal->gameObject()->activeInHierarchy());
        Board().details->Hide();
        if (round < 3) {
            Press(Board().continueButton);
            Tick();
        }
    }
}

TEST_F(DealAndDetails, ARoundStartDrawsOneSeedFromTheGameStreamAndASeededRunRepeatsItsSeals) {
    LoadAndStart();
    FinishRound(0, RFT::Finished);
    const uint64_t draws = engine::Random::DrawCount();
    const uint64_t saltDraws = engine::SaltRandom::DrawCount();
    Press(Board().continueButton);
    EXPECT_EQ(engine::Random::DrawCount(), draws + 1);
    EXPECT_EQ(engine::SaltRandom::DrawCount(), saltDraws + 2);
    const rules::RoundSeal second = gm->RoundSealRecord();

    // The same launch seed in a fresh scene: the same seeds, salts and commitments.
    TearDown();
    SetUp();
    LoadAndStart();
    FinishRound(0, RFT::Finished);
    Press(Board().continueButton);
    EXPECT_EQ(gm->RoundSealRecord(), second);
}

TEST_F(DealAndDetails, TheBreakdownOfEverySeatAddsUpToTheRoundsRow) {
    struct Case {
        const char* name;
        int finisher;  // -1: the stock ran out
        RFT type;
        std::array<ERoundState, 4> states;
        std::array<int, 4> penalties;
    };
    const Case cases[] = {
        {"stock ran out", -1, RFT::Regular, {NO, SE, DO, SE}, {0, 1, 0, 0}},
        {"Finished", 2, RFT::Finished, {NO, SE, SE, DO}, {0, 0, 1, 0}},
        {"pairs", 3, RFT::FinishedWithOpenedDoubles, {SE, NO, DO, DO}, {2, 0, 0, 0}},
        {"Okey", 1, RFT::Okey, {NO, SE, DO, SE}, {0, 0, 0, 1}},
        {"FromHand", 1, RFT::FromHand, {NO, SE, NO, SE}, {0, 0, 0, 0}},
        {"FromHandAndOkey", 0, RFT::FromHandAndOkey, {SE, NO, SE, DO}, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoadAndStart();
        if (c.finisher < 0) DrainStock();
        for (int s = 0; s < 4; ++s) {
            C(s).SetRoundState(c.states[static_cast<size_t>(s)]);
            for (int k = 0; k < c.penalties[static_cast<size_t>(s)]; ++k)
                GameManager::LiveContext().AddPenalty(&C(s));
        }
        if (c.finisher < 0)
            C(1).End(false, RFT::Regular);
        else
            FinishRound(c.finisher, c.type);
        ASSERT_FALSE(gm->IsRoundInProgress());
        for (int s = 0; s < 4; ++s) {
            const rules::RoundBreakdown& b = gm->RoundBreakdowns()[static_cast<size_t>(s)];
            EXPECT_EQ(b.score, GameManager::LiveContext().PlayerRoundScores()[static_cast<size_t>(s)])
                << "seat " << s;
            EXPECT_EQ(b.penalties, c.penalties[static_cast<size_t>(s)]) << "seat " << s;
            EXPECT_EQ(b.tiles.size(), static_cast<size_t>(TileCount(s))) << "seat " << s;
            EXPECT_EQ(std::to_string(b.score), Board().RowTexts(0)[static_cast<size_t>(s) + 1]);
        }
    }
}

TEST_F(DealAndDetails, ANamePressedAfterTheRoundOpensItsDetails) {
    LoadAndStart();
    // During the round the names open nothing.
    Board().PopUp(Scoreboard::Type::Regular);
    Press(NameButton(2));
    EXPECT_FALSE(Details().IsShown());
    EXPECT_FALSE(Board().detailsHint->activeInHierarchy());
    Board().PopDown();

    ClearRacks();
    const std::string okey = OkeyCode();
    const std::string plain = okey == "K7" ? "B7" : "K7";
    SetRack(2, {plain, okey});
    C(2).SetRoundState(DO);
    GameManager::LiveContext().AddPenalty(&C(2));
    FinishRound(1, RFT::Okey);
    ASSERT_TRUE(Board().IsShown());
    EXPECT_TRUE(Board().detailsHint->activeInHierarchy());

    Press(NameButton(2));
    ASSERT_TRUE(Details().IsShown());
    EXPECT_EQ(Details().title->text(), CardName(2) + ": round 1");
    EXPECT_EQ(Details().TileCount(), 2);
    EXPECT_EQ(Details().TileValues(), (std::vector<std::string>{"7", "101"}));
    // Pairs: twice (7 + 101), doubled by the okey finish, and one penalty.
    EXPECT_EQ(Details().ShownLines(), (std::vector<std::string>{
                                          "Tiles left on the rack: 2, worth 108",
                                          "Okeys left on the rack: 1 × 101 = 101",
                                          "Opened with pairs: twice the rack's total, 2 × 108 = 216",
                                          "Special finish (with the okey): × 2 = 432",
                                          "Penalties during the round: 1 × 101 = 101",
                                          "Round score: 533",
                                      }));
    EXPECT_EQ(Board().RowTexts(0)[3], "533");
    Press(Details().gameObject()->FindChild("BackButton"));
    EXPECT_FALSE(Details().IsShown());

    // The finisher's details: an empty rack and the reward.
    Press(NameButton(1));
    EXPECT_EQ(Details().TileCount(), 0);
    EXPECT_EQ(Details().ShownLines(),
              (std::vector<std::string>{"Tiles left on the rack: 0, worth 0", "Finished the round: -202",
                                        "Round score: -202"}));
    // Esc closes the details first and leaves the table after the round as it is.
    const auto escape = [] {
        engine::Input::BeginFrame();
        engine::Input::OnKey(engine::Key::Escape, 0);
        engine::Engine::Get().Tick();
    };
    escape();
    EXPECT_FALSE(Details().IsShown());
    EXPECT_TRUE(Board().IsShown());
    escape();
    EXPECT_TRUE(Board().IsShown());
    Press(NameButton(1));
    // Continue closes everything; the next round's table opens no details.
    Press(Board().continueButton);
    EXPECT_FALSE(Details().IsShown());
}

TEST_F(DealAndDetails, TheDetailsReadInTurkish) {
    engine::Platform::SetSystemLanguage("tr-TR");
    LocalizationManager::Reset();
    LoadAndStart();
    ClearRacks();
    SetRack(3, {OkeyCode() == "K7" ? "B7" : "K7"});
    C(3).SetRoundState(NO);
    FinishRound(0, RFT::Finished);
    Press(NameButton(3));
    const std::vector<std::string> lines = Details().ShownLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Istakada kalan taş: 1, değeri 7");
    EXPECT_EQ(lines[1], "El açmadı: 202, ıstakadaki taşlar sayılmaz");
    EXPECT_EQ(lines[2], "El puanı: 202");
    EXPECT_EQ(Details().title->text(), CardName(3) + ": 1. el");
    EXPECT_EQ(gm->dealSealText->text().rfind("Dağıtım mührü: ", 0), 0u);
    engine::Platform::SetSystemLanguage("en-US");
    LocalizationManager::Reset();
}

}  // namespace
}  // namespace okey::flowtest
