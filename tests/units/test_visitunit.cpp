/*
 * Checks the dispatch that turns a run-time identifier into a compile-time tag, for the angle,
 * elapsed time and distance families. A table gives each family its members and its error text,
 * and the same loops run over all three. Members must reach their own tag in a single call; other
 * numbers must throw a text that depends on why they were refused.
 */
#include "units/visitunit.h"

#include "throwtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// Follows the order of the angle members in the table below, which is not numeric: HMS24 (18)
// stands before HMS12 (17).
const std::string angleList =
    "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, HM24, DM360, DM180, "
    "Hour, Hour24, Second";

// Identifier of the tag the dispatch selected, and how many times it called.
template <class Visit>
std::pair<short, int> dispatched(Visit visit, short id)
{
    // Stays -1, which is no unit's number, if the visitor is never called.
    short got = -1;
    int calls = 0;
    visit(
        [&](const auto& tag) {
            got = static_cast<short>(tag.getId());
            // the tag's type carries the same identifier as the object
            EXPECT_EQ(std::decay_t<decltype(tag)>::id, got);
            ++calls;
        },
        id);
    return {got, calls};
}

struct ListCase {
    const char* family;
    void (*visit)(short, std::pair<short, int>&);
    std::vector<short> members;
    std::string listText;
};

// Gives the three function templates one plain signature, so that their addresses fit in a table.
template <int Which>
void visitFamily(short id, std::pair<short, int>& out)
{
    // A function template cannot be passed as an argument by itself; the generic lambda wraps it
    // in an object.
    auto call = [](auto&& f, short i) {
        if constexpr (Which == 0)
            visitUnitAngle(f, i);
        else if constexpr (Which == 1)
            visitUnitElapsedTime(f, i);
        else
            visitUnitDistance(f, i);
    };
    // Assigned only once the dispatch has returned, so an exception leaves the caller's pair
    // untouched.
    out = dispatched(call, id);
}

const ListCase lists[] = {
    {"angle", visitFamily<0>, {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 17, 19, 20, 21, 13, 15, 24, 22, 26}, angleList},
    {"elapsed time", visitFamily<1>, {16, 19, 23, 24, 25, 26}, "HMS, HM, Day, Hour, Minute, Second"},
    {"distance", visitFamily<2>, {1, 4, 5}, "Km, AU, TenMm"},
};

TEST(VisitUnit, EveryMemberReachesItsOwnTagOnce)
{
    for (const auto& list : lists) {
        for (short id : list.members) {
            std::pair<short, int> result;
            list.visit(id, result);
            EXPECT_EQ(result.first, id) << list.family;
            EXPECT_EQ(result.second, 1) << list.family;
        }
    }
}

TEST(VisitUnit, NonMembersFailWithTheFamilyText)
{
    for (const auto& list : lists) {
        for (short id = -3; id <= 45; ++id) {
            if (std::find(list.members.begin(), list.members.end(), id) != list.members.end())
                continue;
            std::string text;
            // Three cases: numbers outside 1 to 42 are invalid, named units of another family are
            // reported with the list, and gaps such as 2 get the text of the failed name lookup.
            if (id < 1 || id > 42)
                text = "Invalid unit identifier  " + std::to_string(id);
            else if (const char* name = internal::unitNameOrNull(id))
                text = std::string("Unit ") + name + " is not in the list " + list.listText;
            else
                text = "In Unit::getUnitFromId : Unknown unit '" + std::to_string(id) + "'";
            std::pair<short, int> result{0, 0};
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { list.visit(id, result); }, text))
                << list.family << " " << id;
            EXPECT_EQ(result.second, 0);
        }
    }
    std::pair<short, int> result;
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { visitFamily<0>(-32768, result); },
                                                   "Invalid unit identifier  -32768"));
    // Spelled out in full, independent of the text assembled in the loop.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { visitFamily<1>(22, result); },
                                                   "Unit Hour24 is not in the list HMS, HM, Day, Hour, Minute, Second"));
}

TEST(VisitUnit, WhatTheVisitorThrowsPassesUnchanged)
{
    // Has no base class, so a handler for std::exception inside the dispatch would not match it.
    struct Own {};
    EXPECT_THROW(visitUnitAngle([](const auto&) { throw Own{}; }, 26), Own);
}

} // namespace
} // namespace ambrix
