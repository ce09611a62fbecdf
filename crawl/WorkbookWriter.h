#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/fetch/ScratchDir.h"
#include "crawl/VenueRecord.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kavrin {

// The venue fields of one row as UTF-8, finished as the UTF-8 CSV has them but without its
// formula guard: a cell of text never runs as a formula.
using VenueCells = std::array<std::string, kVenueFieldCount>;

// One line of the run information sheet: what, and its value.
using InformationLine = std::pair<std::string, std::string>;

// The output workbook of a run, written in constant memory: each row goes to a scratch file
// as it comes, so memory stays flat however many venues a run reads; the workbook itself is
// put together from them by Close. Sheets: "式場一覧" (the venues: a bold, frozen title row, an
// autofilter, every value a text cell, changed cells filled), "実行情報" (what the run was)
// and, when there are changes, "変更". The scratch files live in a private folder of the
// writer's own.
class WorkbookWriter {
public:
    // Creates the file at path (or empties it) to check that it can be written; the workbook
    // goes into it on Close. Check IsOpen. Throws std::system_error when no scratch folder
    // can be made.
    explicit WorkbookWriter(const std::string& path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    bool IsOpen() const { return workbook_ != nullptr; }
    // Whether a write has failed so far. Once it has, nothing more is written.
    bool Failed() const { return failed_; }

    // Writes the column titles.
    void WriteHeader();
    // Writes one venue row, the changed cells filled; true when it was stored.
    bool WriteRow(const VenueCells& cells, const ChangedColumns& changed = {});
    // Writes one line of the changes sheet, which is made with titles for its first line when
    // the first change comes.
    bool WriteChange(std::span<const std::string_view> titles, std::span<const std::string> cells);
    // The run information sheet's lines, written on Close.
    void SetRunInformation(std::vector<InformationLine> lines);
    // Puts the workbook together into the file; false when it could not be stored whole.
    bool Close();

private:
    struct WorkbookFree {
        void operator()(lxw_workbook* workbook) const;
    };
    class Sheet;

    template <typename FormatOf>
    bool WriteCells(Sheet& sheet, std::span<const std::string> cells, FormatOf formatOf);
    bool WriteTitles(Sheet& sheet, std::span<const std::string_view> titles);
    bool Check(int error);
    bool SheetFilesFailed() const;

    ScratchDir scratch_;
    std::unique_ptr<lxw_workbook, WorkbookFree> workbook_;
    std::unique_ptr<Sheet> venues_;
    std::unique_ptr<Sheet> information_;
    std::unique_ptr<Sheet> changes_;
    lxw_format* bold_ = nullptr;
    lxw_format* changedFill_ = nullptr;
    std::vector<InformationLine> informationLines_;
    bool failed_ = false;
};

}  // namespace kavrin
