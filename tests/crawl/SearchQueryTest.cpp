/*
 * Checks that BuildSearchQuery writes the prefecture code first and then one parameter for each
 * ticked category in index order, and that CategoryParameter and PrefectureCode map single indexes
 * to their strings.
 */
#include <gtest/gtest.h>

#include "crawl/SearchQuery.h"

namespace kavrin {
namespace {

// Sets a flag per listed index, so neither the order of the indexes nor a repeated index changes
// the result.
CategorySelection Ticked(std::initializer_list<std::size_t> indexes) {
    CategorySelection ticked{};
    for (const auto index : indexes)
        ticked[index] = true;
    return ticked;
}

// Ticking every category gives the same query as ticking none: only the prefecture. Clearing index
// 15 brings back a parameter for each of the others. Area index 12 gives code 13.
TEST(SearchQuery, NamesThePrefectureAndTheTickedCategoriesInListOrder) {
    CategorySelection all;
    all.fill(true);
    CategorySelection allButGarden = all;
    allButGarden[15] = false;
    struct Case {
        std::int32_t area;
        CategorySelection categories;
        std::string expected;
    };
    const Case cases[] = {
        {0, all, "&tdfkn=01"},
        {46, all, "&tdfkn=47"},
        {12, Ticked({0, 5}), "&tdfkn=13&st=001&ht=012"},
        {12, Ticked({15}), "&tdfkn=13&tkch=162"},
        {12, Ticked({}), "&tdfkn=13"},
        {12, Ticked({3, 1, 4, 8, 9}), "&tdfkn=13&st=002&st=004&ht=011&ht=015&tkch=021"},
        {12, allButGarden,
         "&tdfkn=13&st=001&st=002&st=003&st=004&ht=011&ht=012&ht=013&ht=014&ht=015&tkch=021&tkch="
         "022&tkch=023"
         "&tkch=024&tkch=025&tkch=026"},
    };
    // The unordered ticks {3, 1, 4, 8, 9} still come out as st=002, st=004, ht=011, ht=015,
    // tkch=021, so the output follows index order, not the order given.
    for (const auto& c : cases)
        EXPECT_EQ(BuildSearchQuery(c.area, c.categories), c.expected);
}

// Indexes 0 to 3 give st 001 to 004, 4 to 8 give ht 011 to 015, and 9 onward give tkch from 021,
// though index 15 gives 162. PrefectureCode adds one and pads to two digits: 8 gives "09" and 9
// gives "10".
TEST(SearchQuery, ParametersByIndexRange) {
    EXPECT_EQ(CategoryParameter(0), "&st=001");
    EXPECT_EQ(CategoryParameter(3), "&st=004");
    EXPECT_EQ(CategoryParameter(4), "&ht=011");
    EXPECT_EQ(CategoryParameter(8), "&ht=015");
    EXPECT_EQ(CategoryParameter(9), "&tkch=021");
    EXPECT_EQ(CategoryParameter(15), "&tkch=162");
    EXPECT_EQ(PrefectureCode(8), "09");
    EXPECT_EQ(PrefectureCode(9), "10");
}

}  // namespace
}  // namespace kavrin
