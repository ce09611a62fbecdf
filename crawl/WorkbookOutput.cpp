/*
 * Finishes each venue field as the UTF-8 text a cell shows, then hands the row and its
 * changed-column marks to WorkbookWriter.
 */
#include "crawl/WorkbookOutput.h"

#include "crawl/RunInformation.h"

namespace kavrin {

bool WorkbookOutput::WriteMarkedRow(const VenueFields& fields, RowKind kind,
                                    const ChangedColumns& changed) {
    VenueCells cells;
    for (std::size_t column = 0; column < kVenueFieldCount; ++column)
        cells[column] = FinishedFieldUtf8(fields[column], kind);
    return workbook_.WriteRow(cells, changed);
}

void WorkbookOutput::DescribeRun(const RunFacts& facts) {
    // This only stores the lines; the writer puts them on the information sheet in Close.
    workbook_.SetRunInformation(RunInformationLines(facts));
}

}  // namespace kavrin
