// The end of a run's output, as both front ends settle it: the part file replaces the output
// only when the run has rows worth keeping; otherwise the earlier file stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "crawl/SettleOutput.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin::test {
namespace {

namespace fs = std::filesystem;

// Clean by default. Either a failed CSV write or a non-empty unexpected error text is enough, as
// the cases below show, to keep the earlier file even when rows were written.
RunOutcome Outcome(bool writeFailed = false, const char* unexpected = "") {
    RunOutcome outcome;
    outcome.csvWriteFailed = writeFailed;
    outcome.unexpectedError = unexpected;
    return outcome;
}

// Only rows written by a clean run give Replaced. Any other case keeps an earlier file when there
// is one and otherwise writes nothing.
TEST(SettleOutput, ReplacesTheOutputOnlyWithRowsWorthKeeping) {
    const struct {
        const char* name;
        bool earlier;
        bool rowsWritten;
        RunOutcome outcome;
        OutputFate fate;
    } cases[] = {
        {"rows replace the earlier file", true, true, Outcome(), OutputFate::Replaced},
        {"rows make a new file", false, true, Outcome(), OutputFate::Replaced},
        {"no rows keep the earlier file", true, false, Outcome(), OutputFate::EarlierKept},
        {"no rows and no earlier file", false, false, Outcome(), OutputFate::NoneWritten},
        {"a failed write keeps the earlier file", true, true, Outcome(true),
         OutputFate::EarlierKept},
        {"an unexpected failure keeps it", true, true, Outcome(false, "boom"),
         OutputFate::EarlierKept},
    };
    for (const auto& c : cases) {
        // Each case gets a folder of its own, so no output or part file from an earlier case can
        // carry over into the next.
        const TempFolder folder;
        const fs::path output = folder / "venues.csv";
        if (c.earlier) WriteBytes(output, "earlier\r\n");
        PartFileFailure failure;
        auto part = PartFile::Create(output, failure);
        ASSERT_TRUE(part) << c.name;
        const fs::path partPath = part->Path();
        // The part file's bytes differ from "earlier\r\n", so the byte checks below can tell which
        // file ended up at the output path.
        std::ofstream(partPath, std::ios::binary) << "header\r\nrow\r\n";

        const SettledOutput settled =
            SettleOutput(std::move(*part), output, c.rowsWritten, c.outcome);
        EXPECT_EQ(settled.fate, c.fate) << c.name;
        // In every fate in this table the part file is gone, whether it was moved onto the output
        // or discarded.
        EXPECT_FALSE(fs::exists(partPath)) << c.name;
        if (c.fate == OutputFate::Replaced) {
            EXPECT_EQ(ReadBytes(output), "header\r\nrow\r\n") << c.name;
        } else if (c.earlier) {
            EXPECT_EQ(ReadBytes(output), "earlier\r\n") << c.name;
        } else {
            EXPECT_FALSE(fs::exists(output)) << c.name;
        }
    }
}

// When the output's name is held by something that is not a regular file, the rows are not lost:
// the fate is PartKept, the part path is handed back with a NotRegular failure, and the part
// file's bytes stay as written.
TEST(SettleOutput, RowsThatCannotTakeTheOutputsPlaceStayInThePartFile) {
    const TempFolder folder;
    const fs::path output = folder / "venues.csv";
    PartFileFailure failure;
    auto part = PartFile::Create(output, failure);
    ASSERT_TRUE(part);
    const fs::path partPath = part->Path();
    std::ofstream(partPath, std::ios::binary) << "header\r\nrow\r\n";
    // Made after the part file exists, so creating the part succeeds and only the final replace
    // runs into the directory.
    fs::create_directory(output);  // something took the output's name during the run

    const SettledOutput settled = SettleOutput(std::move(*part), output, true, Outcome());
    EXPECT_EQ(settled.fate, OutputFate::PartKept);
    EXPECT_EQ(settled.partPath, partPath);
    ASSERT_TRUE(settled.replaceFailure);
    EXPECT_EQ(settled.replaceFailure->reason, PartFileFailure::Reason::NotRegular);
    EXPECT_EQ(ReadBytes(partPath), "header\r\nrow\r\n");
}

}  // namespace
}  // namespace kavrin::test
