#include "crawl/SettleOutput.h"

namespace kavrin {

bool KeepsRows(bool rowsWritten, const RunOutcome& outcome) {
    return rowsWritten && outcome.csvCreated && !outcome.csvWriteFailed &&
           outcome.unexpectedError.empty();
}

SettledOutput SettleOutput(PartFile part, const std::filesystem::path& output, bool rowsWritten,
                           const RunOutcome& outcome) {
    SettledOutput settled;
    if (KeepsRows(rowsWritten, outcome)) {
        settled.replaceFailure = part.ReplaceOutput();
        settled.fate = settled.replaceFailure ? OutputFate::PartKept : OutputFate::Replaced;
        settled.partPath = part.Path();
        // Only now are a complete run's rows where its record says they are.
        const RecordOutcome& record = outcome.record;
        if (!settled.replaceFailure && record.completeToKeep)
            KeepCompletedRecord(record.recordsHome, record.outputIdentity);
        return settled;
    }
    // The part file goes with part, at the end of this call.
    std::error_code error;
    const bool earlier =
        std::filesystem::exists(std::filesystem::symlink_status(output, error)) && !error;
    settled.fate = earlier ? OutputFate::EarlierKept : OutputFate::NoneWritten;
    return settled;
}

}  // namespace kavrin
