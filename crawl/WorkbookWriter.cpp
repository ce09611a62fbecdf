#include "crawl/WorkbookWriter.h"

#include <sys/statvfs.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

#include "common/text/DisplayWidth.h"
#include "crawl/WorkbookCell.h"

namespace kavrin {

namespace {

constexpr std::string_view kVenueSheetName = "式場一覧";
constexpr std::string_view kInformationSheetName = "実行情報";
constexpr std::string_view kChangesSheetName = "変更";

// Column widths in characters of the default font: the widest value's display width and a
// little room, within bounds, so that a long description does not make a column screen-wide.
constexpr int kWidthPadding = 2;
constexpr int kNarrowestColumn = 6;
constexpr int kWidestColumn = 60;

// A pale yellow, the fill spreadsheets use for "look here".
constexpr lxw_color_t kChangedFill = 0xFFEB9C;

// What putting a sheet together needs beyond the rows already stored: its head and tail.
constexpr unsigned long long kAssemblyMargin = 1 << 20;

}  // namespace

void WorkbookWriter::WorkbookFree::operator()(lxw_workbook* workbook) const {
    lxw_workbook_free(workbook);
}

// One worksheet written row by row, keeping its column widths.
class WorkbookWriter::Sheet {
public:
    Sheet(lxw_worksheet* worksheet, std::size_t columns)
        : worksheet_(worksheet), widths_(columns, 0) {}

    lxw_worksheet* Worksheet() const { return worksheet_; }

    // Writes the next row, each cell in the format formatOf(column) gives (null: none).
    template <typename FormatOf>
    lxw_error WriteRow(std::span<const std::string> cells, FormatOf formatOf) {
        if (rows_ >= LXW_ROW_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        const std::size_t count = std::min(cells.size(), widths_.size());
        for (std::size_t column = 0; column < count; ++column) {
            const lxw_error error =
                WriteCell(static_cast<lxw_col_t>(column), cells[column], formatOf(column));
            if (error != LXW_NO_ERROR) return error;
        }
        ++rows_;
        return StoreRow();
    }

    // Filters over all rows written, the first being the titles.
    void FilterRows() {
        worksheet_autofilter(worksheet_, 0, 0, std::max<lxw_row_t>(rows_, 1) - 1,
                             static_cast<lxw_col_t>(widths_.size() - 1));
    }

    // Sets each column's width from its widest value.
    void FitColumns() {
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            const int width =
                std::clamp(widths_[column] + kWidthPadding, kNarrowestColumn, kWidestColumn);
            const auto col = static_cast<lxw_col_t>(column);
            worksheet_set_column(worksheet_, col, col, width, nullptr);
        }
    }

    // Bytes of rows stored in the sheet's scratch file.
    unsigned long long StoredBytes() const {
        const long at = worksheet_->optimize_tmpfile ? std::ftell(worksheet_->optimize_tmpfile) : 0;
        return at > 0 ? static_cast<unsigned long long>(at) : 0;
    }

private:
    lxw_error WriteCell(lxw_col_t column, std::string_view text, lxw_format* format) {
        const std::string value = CellValue(text);
        widths_[column] = std::max(widths_[column], TextColumns(value));
        if (value.empty()) {
            // A blank cell carries only a fill; an unmarked empty value is no cell at all.
            return format ? worksheet_write_blank(worksheet_, rows_, column, format) : LXW_NO_ERROR;
        }
        return worksheet_write_string(worksheet_, rows_, column, CellXmlText(value).c_str(),
                                      format);
    }

    // Hands the row just written to the sheet's scratch file and makes sure it got there: a
    // full scratch disk must not pass unnoticed.
    lxw_error StoreRow() {
        lxw_worksheet_write_single_row(worksheet_);
        std::FILE* const file = worksheet_->optimize_tmpfile;
        if (!file || std::fflush(file) != 0 || std::ferror(file)) return LXW_ERROR_CREATING_TMPFILE;
        return LXW_NO_ERROR;
    }

    lxw_worksheet* worksheet_;
    std::vector<int> widths_;
    lxw_row_t rows_ = 0;
};

WorkbookWriter::WorkbookWriter(const std::string& path) {
    // The file is made now, as the CSV file is, so that a run that cannot write it fails
    // before it fetches anything; the workbook is written into it by name on Close.
    std::FILE* const probe = std::fopen(path.c_str(), "wb");
    if (!probe) return;
    std::fclose(probe);
    std::string scratch = scratch_.Path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch.data();
    workbook_.reset(workbook_new_opt(path.c_str(), &options));
    if (!workbook_) return;
    lxw_worksheet* const venues = workbook_add_worksheet(workbook_.get(), kVenueSheetName.data());
    lxw_worksheet* const information =
        workbook_add_worksheet(workbook_.get(), kInformationSheetName.data());
    if (!venues || !information || !venues->optimize_tmpfile || !information->optimize_tmpfile) {
        workbook_.reset();
        return;
    }
    venues_ = std::make_unique<Sheet>(venues, kVenueFieldCount);
    information_ = std::make_unique<Sheet>(information, 2);
    bold_ = workbook_add_format(workbook_.get());
    format_set_bold(bold_);
    changedFill_ = workbook_add_format(workbook_.get());
    format_set_pattern(changedFill_, LXW_PATTERN_SOLID);
    format_set_bg_color(changedFill_, kChangedFill);
}

WorkbookWriter::~WorkbookWriter() = default;

bool WorkbookWriter::Check(int error) {
    if (error != LXW_NO_ERROR) failed_ = true;
    return !failed_;
}

template <typename FormatOf>
bool WorkbookWriter::WriteCells(Sheet& sheet, std::span<const std::string> cells,
                                FormatOf formatOf) {
    if (!IsOpen() || failed_) return false;
    return Check(sheet.WriteRow(cells, formatOf));
}

bool WorkbookWriter::WriteTitles(Sheet& sheet, std::span<const std::string_view> titles) {
    const std::vector<std::string> cells(titles.begin(), titles.end());
    if (!WriteCells(sheet, cells, [this](std::size_t) { return bold_; })) return false;
    worksheet_freeze_panes(sheet.Worksheet(), 1, 0);
    return true;
}

void WorkbookWriter::WriteHeader() {
    if (IsOpen()) WriteTitles(*venues_, kVenueColumnTitles);
}

bool WorkbookWriter::WriteRow(const VenueCells& cells, const ChangedColumns& changed) {
    if (!IsOpen()) return false;
    return WriteCells(*venues_, cells,
                      [&](std::size_t column) { return changed[column] ? changedFill_ : nullptr; });
}

bool WorkbookWriter::WriteChange(std::span<const std::string_view> titles,
                                 std::span<const std::string> cells) {
    if (!IsOpen() || failed_) return false;
    if (!changes_) {
        lxw_worksheet* const worksheet =
            workbook_add_worksheet(workbook_.get(), kChangesSheetName.data());
        if (!worksheet || !worksheet->optimize_tmpfile) return Check(LXW_ERROR_CREATING_TMPFILE);
        changes_ = std::make_unique<Sheet>(worksheet, titles.size());
        if (!WriteTitles(*changes_, titles)) return false;
    }
    return WriteCells(*changes_, cells, [](std::size_t) -> lxw_format* { return nullptr; });
}

void WorkbookWriter::SetRunInformation(std::vector<InformationLine> lines) {
    informationLines_ = std::move(lines);
}

bool WorkbookWriter::SheetFilesFailed() const {
    // Putting a sheet together copies its stored rows once more into the scratch folder, where
    // the library does not check its writes: make sure the room is there first.
    unsigned long long largest = 0;
    for (const Sheet* sheet : {venues_.get(), information_.get(), changes_.get()}) {
        if (sheet) largest = std::max(largest, sheet->StoredBytes());
    }
    struct statvfs room {};
    if (statvfs(scratch_.Path().c_str(), &room) != 0) return false;
    const unsigned long long available =
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize;
    return available < largest + kAssemblyMargin;
}

bool WorkbookWriter::Close() {
    if (!IsOpen()) return false;
    for (const auto& [what, value] : informationLines_) {
        const std::string cells[] = {what, value};
        WriteCells(*information_, cells,
                   [this](std::size_t column) { return column == 0 ? bold_ : nullptr; });
    }
    if (failed_ || SheetFilesFailed()) {
        failed_ = true;
        workbook_.reset();
        return false;
    }
    venues_->FitColumns();
    information_->FitColumns();
    venues_->FilterRows();
    if (changes_) {
        changes_->FitColumns();
        changes_->FilterRows();
    }
    // workbook_close frees the workbook whatever it returns.
    return Check(workbook_close(workbook_.release()));
}

}  // namespace kavrin
