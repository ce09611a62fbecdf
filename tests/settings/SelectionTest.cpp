/*
 * Checks how tick lists become settings text and back. EncodeSelection writes one '0' or '1' per
 * item, and DecodeSelection rebuilds exactly as many flags as the list it is given has.
 * WriteSelection stores the category and area strings as the Category and Area keys of the Config
 * section. ReadSiteRoot reads SiteRoot from the same section and trims it.
 */
#include "common/settings/Selection.h"

#include <gtest/gtest.h>

#include "common/settings/IniFile.h"
#include "common/settings/SiteRoot.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Turns flags into the positions of the set ones, so expectations compare short index lists:
// {false, true, true} gives {1, 2}.
std::vector<std::size_t> TickedIndexes(const std::vector<bool>& ticked) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i]) indexes.push_back(i);
    }
    return indexes;
}

// The indexes 0 to count-1, as when every item is ticked.
std::vector<std::size_t> Range(std::size_t count) {
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    return indexes;
}

TEST(DecodeSelection, TicksOnlyTheCharacterOneWithinTheList) {
    EXPECT_EQ(TickedIndexes(DecodeSelection("", 47)), std::vector<std::size_t>{});
    EXPECT_EQ(TickedIndexes(DecodeSelection("0000000000001", 47)), std::vector<std::size_t>{12});
    // A text shorter than the list leaves the rest unticked: 46 ones against 47 items tick 0 to
    // 45.
    EXPECT_EQ(TickedIndexes(DecodeSelection(std::string(46, '1'), 47)), Range(46));
    // A longer text is cut at the list's length: 50 ones tick only 0 to 46.
    EXPECT_EQ(TickedIndexes(DecodeSelection(std::string(50, '1'), 47)), Range(47));
    // Only '1' ticks; 'x', a space and even 'Y' leave the item unticked.
    EXPECT_EQ(TickedIndexes(DecodeSelection("1x1 Y", 16)), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(DecodeSelection("1", 16).size(), 16u);
}

TEST(EncodeSelection, WritesOneCharacterPerItem) {
    std::array<bool, 47> areas{};
    areas[12] = areas[26] = true;  // Tokyo and Osaka
    const auto value = EncodeSelection(areas);
    EXPECT_EQ(value,
              std::string(12, '0') + "1" + std::string(13, '0') + "1" + std::string(20, '0'));
    EXPECT_EQ(DecodeSelectionArray<47>(value), areas);
    EXPECT_EQ(EncodeSelection(std::array<bool, 16>{}), std::string(16, '0'));
}

TEST(WriteSelection, NewFileHoldsSectionThenCategoryThenArea) {
    const TempFolder folder;
    IniFile ini(folder / "kavrin.ini");
    ASSERT_TRUE(WriteSelection(ini, {true, false}, {false, true, true}));
    // In a new file Category comes before Area, whatever order the arguments suggest.
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"), "[Config]\r\nCategory=10\r\nArea=011\r\n");
}

TEST(WriteSelection, KeepsOtherKeysOfTheSection) {
    const TempFolder folder;
    WriteBytes(folder / "kavrin.ini", "[Config]\r\nSiteRoot=http://127.0.0.1:8080\r\nArea=1\r\n");
    IniFile ini(folder / "kavrin.ini");
    ASSERT_TRUE(WriteSelection(ini, {true}, {false}));
    // The existing Area line is rewritten where it stood and the new Category key is appended
    // after it, so other keys and their order survive.
    EXPECT_EQ(ReadBytes(folder / "kavrin.ini"),
              "[Config]\r\nSiteRoot=http://127.0.0.1:8080\r\nArea=0\r\nCategory=1\r\n");
    EXPECT_EQ(ReadSiteRoot(ini), "http://127.0.0.1:8080");
}

TEST(WriteSelection, ReportsFailure) {
    const TempFolder folder;
    IniFile ini(folder / "missing" / "kavrin.ini");
    // The "missing" folder does not exist, and the write reports false rather than creating it.
    EXPECT_FALSE(WriteSelection(ini, {true}, {true}));
}

TEST(ReadSiteRoot, TrimsTheValueAndFallsBackToThePlaceholder) {
    const TempFolder folder;
    const auto ini = folder / "kavrin.ini";
    EXPECT_EQ(ReadSiteRoot(IniFile(ini)), kDefaultSiteRoot);  // no file

    WriteBytes(ini, "[Config]\r\nSiteRoot=  \r\n");
    EXPECT_EQ(ReadSiteRoot(IniFile(ini)), kDefaultSiteRoot);

    // Section and key names match regardless of case, bare LF line ends are read, and blanks and
    // tabs around the value are trimmed.
    WriteBytes(ini, "[CONFIG]\nsiteroot = \thttp://127.0.0.1:5000 \n");
    EXPECT_EQ(ReadSiteRoot(IniFile(ini)), "http://127.0.0.1:5000");
}

}  // namespace
}  // namespace kavrin
