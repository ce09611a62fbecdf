/*
 * Runs workbook_dump.py under Python as a child process and parses its tab-separated output into
 * sheets of cells. Each line is a "sheet", "cell", "frozen", "filter" or "width" record with a
 * fixed number of fields, and names and cell values arrive as hex. A line of any other shape, or a
 * record before the first sheet, stops parsing and sets error. The file also holds lookups on the
 * parsed sheets and CsvFieldAsCell.
 */
#include "tests/support/WorkbookDump.h"

#include <algorithm>
#include <sstream>

#include "tests/support/ChildProcess.h"

namespace kavrin::test {

namespace {

std::string FromHex(const std::string& hex) {
    // "-" means no text. Otherwise each pair of hex digits is one byte, so "e69db1" gives three
    // bytes; an odd last digit is dropped.
    if (hex == "-") return {};
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    // getline gives no empty field after a trailing tab, so such a line has one field fewer and
    // fails the size checks below.
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

WorkbookDump Parse(const std::string& text) {
    WorkbookDump dump;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 2 && f[0] == "sheet") {
            dump.sheets.emplace_back().name = FromHex(f[1]);
        } else if (dump.sheets.empty()) {
            dump.error = "no sheet before: " + line;
            return dump;
        } else if (f.size() == 7 && f[0] == "cell") {
            // The cell record is "cell ROW COLUMN TYPE HEXVALUE FILL BOLD", where BOLD is "1" for
            // bold. A repeated position overwrites the earlier cell.
            dump.sheets.back().cells[{std::stoi(f[1]), std::stoi(f[2])}] = {f[3], FromHex(f[4]),
                                                                            f[5], f[6] == "1"};
        } else if (f.size() == 2 && f[0] == "frozen") {
            dump.sheets.back().frozen = f[1];
        } else if (f.size() == 2 && f[0] == "filter") {
            dump.sheets.back().filter = f[1];
        } else if (f.size() == 3 && f[0] == "width") {
            dump.sheets.back().widths[std::stoi(f[1])] = std::stod(f[2]);
        } else {
            dump.error = "unexpected line: " + line;
            return dump;
        }
    }
    return dump;
}

WorkbookDump RunDump(const std::vector<std::string>& args,
                     const std::filesystem::path& workFolder) {
    ChildProcess child(KAVRIN_PYTHON3, args, workFolder);
    const int status = child.Wait();
    // A non-zero exit gives a dump with no sheets, whose error carries the status and the child's
    // standard error.
    if (status != 0) {
        WorkbookDump failed;
        failed.error =
            "workbook_dump.py ended with " + std::to_string(status) + ": " + child.Stderr();
        return failed;
    }
    return Parse(child.Stdout());
}

}  // namespace

const DumpedCell* DumpedSheet::Cell(int row, int column) const {
    const auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
}

std::string DumpedSheet::Value(int row, int column) const {
    const DumpedCell* cell = Cell(row, column);
    return cell ? cell->value : std::string();
}

// This is the largest row index among the cells, not a count of rows: cells only in rows 2 and 5
// give 5. An empty sheet gives 0. Columns works the same way.
int DumpedSheet::Rows() const {
    int rows = 0;
    for (const auto& [at, cell] : cells)
        rows = std::max(rows, at.first);
    return rows;
}

int DumpedSheet::Columns() const {
    int columns = 0;
    for (const auto& [at, cell] : cells)
        columns = std::max(columns, at.second);
    return columns;
}

const DumpedSheet* WorkbookDump::Sheet(const std::string& name) const {
    for (const DumpedSheet& sheet : sheets) {
        // When names repeat, the first sheet with the name is returned.
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

WorkbookDump ReadWorkbook(const std::filesystem::path& workbook,
                          const std::filesystem::path& workFolder) {
    return RunDump({KAVRIN_WORKBOOK_DUMP, "openpyxl", workbook.string()}, workFolder);
}

WorkbookDump ReadWithLibreOffice(const std::filesystem::path& workbook,
                                 const std::filesystem::path& workFolder) {
    return RunDump({KAVRIN_WORKBOOK_DUMP, "libreoffice", workbook.string(), workFolder.string()},
                   workFolder);
}

std::string CsvFieldAsCell(std::string field) {
    // A field is guarded when its quote mark comes before "=" or "@", or before "+" or "-"
    // followed by a non-digit. So "'-x" loses its quote, while "'-5" and "'+" keep theirs.
    const auto guarded = [](const std::string& f) {
        if (f.size() < 2 || f[0] != '\'') return false;
        if (f[1] == '=' || f[1] == '@') return true;
        return (f[1] == '+' || f[1] == '-') && f.size() > 2 && (f[2] < '0' || f[2] > '9');
    };
    if (guarded(field)) field.erase(0, 1);
    std::string cell;
    std::size_t units = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto b = static_cast<unsigned char>(field[i]);
        // Control bytes other than tab, LF and CR are dropped.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        // Only lead bytes are counted. A lead byte of 0xF0 or above starts a four-byte character,
        // which takes two UTF-16 units.
        if ((b & 0xC0) != 0x80) {  // a character starts
            units += b >= 0xF0 ? 2 : 1;
            // The character that would pass 32,767 units is dropped together with everything after
            // it. For example, with 32,766 units so far, an emoji brings the count to 32,768, so
            // it is dropped before any of its bytes are added.
            if (units > 32767) break;
        }
        cell += field[i];
    }
    return cell;
}

}  // namespace kavrin::test
