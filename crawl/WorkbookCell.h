#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin {

// The most characters (UTF-16 code units, as the spreadsheet counts them) a cell holds.
inline constexpr std::size_t kCellCharacterLimit = 32767;

// UTF-8 text as a workbook cell can hold it: without the characters XML 1.0 cannot carry
// (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF) and without
// ill-formed bytes, cut at a character boundary so that it fits a cell, also once written
// (CellXmlText).
std::string CellValue(std::string_view utf8);

// A cell value as the sheet's XML is to carry it: an underscore that would start an escape
// "_xHHHH_" (which a spreadsheet reads as the character HHHH) is itself written as the escape
// of an underscore, "_x005F_", so the text reads back as it is.
std::string CellXmlText(std::string_view value);

}  // namespace kavrin
