#pragma once

#include <filesystem>
#include <optional>

#include "crawl/CrawlHost.h"
#include "crawl/PartFile.h"
#include "crawl/PartFileFailure.h"

namespace kavrin {

// What became of the output file at the end of a run.
enum class OutputFate {
    Replaced,     // the run's rows replaced it (or made it)
    EarlierKept,  // the run wrote no row worth keeping; the earlier file is as it was
    NoneWritten,  // as EarlierKept, but there was no earlier file
    PartKept,     // the rows could not be moved into place; they stay in the part file
};

struct SettledOutput {
    OutputFate fate = OutputFate::NoneWritten;
    std::filesystem::path partPath;                 // for PartKept: where the rows are
    std::optional<PartFileFailure> replaceFailure;  // for PartKept: why they are not in place
};

// Whether the rows of a run are to replace the output: it wrote some, its file is whole and
// no unexpected failure cut it short. A run that was stopped keeps the complete rows it wrote.
bool KeepsRows(bool rowsWritten, const RunOutcome& outcome);

// Puts the run's rows in place of the output (the file as the user named it), or leaves the
// earlier file as it was and removes the part file. Called once, after the worker has closed
// the part file; both front ends end their runs through it.
SettledOutput SettleOutput(PartFile part, const std::filesystem::path& output, bool rowsWritten,
                           const RunOutcome& outcome);

}  // namespace kavrin
