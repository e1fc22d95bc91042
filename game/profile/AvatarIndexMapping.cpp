/*
 * Turns an avatar number of the earlier numbering into its new index through one fixed table, and
 * throws for a number the table lacks, so no caller gets a made-up index.
 */
#include "game/profile/AvatarIndexMapping.h"

#include <string>

#include "game/profile/ProfileError.h"

namespace okey {

// Built on the first call and reused after it, since a function-local static is initialised once.
const std::unordered_map<int, int>& AvatarIndexMapping::s_indexDict() {
    static const std::unordered_map<int, int> dict{
        {1, 0},   {2, 1},   {3, 31},  {4, 20},  {5, 26},  {6, 32},  {7, 14},  {8, 21},  {9, 27},
        {10, 33}, {11, 8},  {12, 15}, {13, 22}, {14, 28}, {15, 34}, {16, 2},  {17, 9},  {18, 16},
        {19, 23}, {20, 29}, {21, 35}, {22, 3},  {23, 10}, {24, 17}, {25, 24}, {26, 30}, {27, 4},
        {28, 11}, {29, 18}, {30, 25}, {31, 5},  {32, 12}, {33, 19}, {34, 6},  {35, 13}, {36, 7},
        {37, 42}, {38, 39}, {39, 43}, {40, 36}, {41, 40}, {42, 44}, {43, 37}, {44, 41}, {45, 46},
        {46, 47}, {47, 48}, {48, 49}, {49, 50}, {50, 51}, {51, 45}, {52, 38},
    };
    return dict;
}

int AvatarIndexMapping::Map(int oldAvatarIndex) {
    const auto& dict = s_indexDict();
    auto it = dict.find(oldAvatarIndex);
    // For example 3 gives 31, while 0 and 53 throw.
    if (it == dict.end())
        throw ProfileError("old avatar index " + std::to_string(oldAvatarIndex) + " is outside 1-52");
    return it->second;
}

}  // namespace okey
