// Opening by runs and groups or by pairs, and laying more sets afterwards, on plain values: who
// may, the reason shown when not, what the seat becomes, and how a rack emptied by an opening
// finishes for the user and for the computer player.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/Opening.h"
#include "game/rules/SetRules.h"

namespace okey::rules {
namespace {

using TS = TurnState;
using OS = OpenState;

std::string Reason(const MoveRefusal& refusal) {
    if (!refusal.Refused()) return "allowed";
    std::string text = refusal.reason;
    if (refusal.tail) text += " " + std::to_string(refusal.value) + " " + refusal.tail;
    return text;
}

struct Expect {
    std::string reason;
    OS becomes = OS::NotOpen;
    bool first = false;
};

void Check(const OpeningCheck& check, const Expect& e) {
    EXPECT_EQ(Reason(check.refusal), e.reason);
    EXPECT_EQ(check.Allowed(), e.reason == "allowed");
    if (!check.Allowed()) return;
    EXPECT_EQ(check.becomes, e.becomes);
    EXPECT_EQ(check.firstOpening, e.first);
}

TEST(Opening, BySerials) {
    struct Case {
        TS turn;
        OS opened;
        int score;
        int threshold;
        Expect expect;
    };
    const Case cases[] = {
        {TS::Waiting, OS::NotOpen, 150, 101, {"Not_Your_Turn"}},
        {TS::Began, OS::NotOpen, 150, 101, {"Draw_Tile"}},
        {TS::DrawedFromPile,
         OS::NotOpen,
         100,
         101,
         {"Insufficient_Serial_Value_Part_1 101 Insufficient_Serial_Value_Part_2"}},
        {TS::DrawedFromPile, OS::NotOpen, 101, 101, {"allowed", OS::OpenBySerials, true}},
        // In a folding game the threshold has grown past the last opening.
        {TS::DrawedFromDrop,
         OS::NotOpen,
         120,
         121,
         {"Insufficient_Serial_Value_Part_1 121 Insufficient_Serial_Value_Part_2"}},
        // Once opened, more runs and groups go down at any value.
        {TS::DrawedFromPile, OS::OpenBySerials, 0, 101, {"allowed", OS::OpenBySerials, false}},
        {TS::DrawedFromPile, OS::OpenByDoubles, 150, 101, {"Opened_Double_Before"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.turn)) + "/" +
                     std::to_string(static_cast<int>(c.opened)) + " score " + std::to_string(c.score));
        Check(CheckOpenSerial(c.turn, c.opened, c.score, c.threshold), c.expect);
    }
}

TEST(Opening, ByPairs) {
    struct Case {
        TS turn;
        OS opened;
        int pairs;
        int threshold;
        bool pairsOnTable;
        Expect expect;
    };
    const Case cases[] = {
        {TS::Waiting, OS::NotOpen, 6, 5, false, {"Not_Your_Turn"}},
        {TS::Began, OS::OpenByDoubles, 6, 5, true, {"Draw_Tile"}},
        {TS::DrawedFromPile,
         OS::NotOpen,
         4,
         5,
         false,
         {"Insufficient_Double_Sets_Part_1 5 Insufficient_Double_Sets_Part_2"}},
        {TS::DrawedFromPile, OS::NotOpen, 5, 5, false, {"allowed", OS::OpenByDoubles, true}},
        {TS::DrawedFromDrop,
         OS::NotOpen,
         5,
         6,
         true,
         {"Insufficient_Double_Sets_Part_1 6 Insufficient_Double_Sets_Part_2"}},
        {TS::DrawedFromPile, OS::OpenByDoubles, 0, 5, true, {"allowed", OS::OpenByDoubles, false}},
        // Opened by runs: pairs may follow only after somebody opened by pairs; the seat stays a
        // serial opener.
        {TS::DrawedFromPile, OS::OpenBySerials, 3, 5, false, {"Noone_Opened_Double"}},
        {TS::DrawedFromPile, OS::OpenBySerials, 1, 5, true, {"allowed", OS::OpenBySerials, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.turn)) + "/" +
                     std::to_string(static_cast<int>(c.opened)) + " pairs " + std::to_string(c.pairs));
        Check(CheckOpenDouble(c.turn, c.opened, c.pairs, c.threshold, c.pairsOnTable), c.expect);
    }
}

TEST(Opening, RackEmptiedByAnOpening) {
    using R = FromHandRule;
    struct Case {
        OS before, after;
        R rule;
        bool otherSeatOpened;
        FinishType finish;
    };
    const Case cases[] = {
        // The user: an opening laid in this action is from the hand, whoever else has opened.
        {OS::NotOpen, OS::OpenBySerials, R::AnyFirstOpening, true, FinishType::FromHand},
        {OS::NotOpen, OS::OpenByDoubles, R::AnyFirstOpening, false, FinishType::FromHand},
        {OS::OpenBySerials, OS::OpenBySerials, R::AnyFirstOpening, false, FinishType::Finished},
        {OS::OpenByDoubles, OS::OpenByDoubles, R::AnyFirstOpening, false,
         FinishType::FinishedWithOpenedDoubles},
        // The computer player: from the hand only while nobody else has opened.
        {OS::NotOpen, OS::OpenBySerials, R::FirstOpeningAtTable, false, FinishType::FromHand},
        {OS::NotOpen, OS::OpenBySerials, R::FirstOpeningAtTable, true, FinishType::Finished},
        {OS::NotOpen, OS::OpenByDoubles, R::FirstOpeningAtTable, true, FinishType::FinishedWithOpenedDoubles},
        {OS::OpenBySerials, OS::OpenBySerials, R::FirstOpeningAtTable, false, FinishType::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(static_cast<int>(c.before)) + "->" + std::to_string(static_cast<int>(c.after)) +
            (c.rule == R::AnyFirstOpening ? " user" : " computer") + (c.otherSeatOpened ? " others" : ""));
        EXPECT_EQ(FinishAfterOpening(c.before, c.after, c.rule, c.otherSeatOpened), c.finish);
    }
}

TEST(Opening, FoldingRaisesTheThresholdPastEveryOpening) {
    EXPECT_EQ(ThresholdAfterOpening(false, kDefaultValueToOpenSerial, 130), 101);
    EXPECT_EQ(ThresholdAfterOpening(true, kDefaultValueToOpenSerial, 130), 131);
    // The next opener must beat the last one, not the threshold it met.
    EXPECT_EQ(ThresholdAfterOpening(true, 131, 131), 132);
    EXPECT_EQ(ThresholdAfterOpening(true, kDefaultNumberToOpenDouble, 6), 7);
    EXPECT_EQ(ThresholdAfterOpening(false, kDefaultNumberToOpenDouble, 6), 5);
}

TEST(Opening, WhichRackSetsAnOpeningLaysAndCounts) {
    for (const SetType type :
         {SetType::SequentialAscending, SetType::SequentialDescending, SetType::Repetitive}) {
        SCOPED_TRACE(SetTypeName(type));
        EXPECT_TRUE(LaidByOpening(OpeningKind::Serials, type));
        EXPECT_FALSE(LaidByOpening(OpeningKind::Pairs, type));
        EXPECT_TRUE(CountsTowardsSerialOpening(type));
    }
    EXPECT_FALSE(LaidByOpening(OpeningKind::Serials, SetType::Double));
    EXPECT_TRUE(LaidByOpening(OpeningKind::Pairs, SetType::Double));
    EXPECT_FALSE(CountsTowardsSerialOpening(SetType::Double));
}

}  // namespace
}  // namespace okey::rules
