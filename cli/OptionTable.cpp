/*
 * Holds the table of kavrin-crawl's options: each row joins a long name (and sometimes a short
 * one), the value's name and help text for --help, the shell completion kind and an apply function
 * that writes the value into CliOptions. FindOption finds a row by name, and the caller then hands
 * the row's apply the value, or an empty one for a flag. A returned UsageError is the message to
 * show. Every apply function checks its value before storing it, so a rejected value leaves the
 * earlier setting in options unchanged.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "cli/NameList.h"
#include "cli/Translate.h"
#include "common/settings/RetrySetting.h"
#include "common/settings/SiteRoot.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

// Long enough for any sensible pause, short enough that no duration arithmetic overflows.
constexpr std::int64_t kMaxPauseMs = 3'600'000;

// --encoding's values, in the order of CsvEncoding.
constexpr std::array<std::string_view, 2> kEncodingWords{"shift_jis", "utf-8"};

using Applied = std::optional<UsageError>;

// Stores a parsed value into target, or hands the error on.
template <typename T, typename Target>
Applied Assign(std::variant<T, UsageError> parsed, Target& target) {
    // The error is handed on before anything is stored, so a failed parse leaves target as it was;
    // "--area 48" is refused and options.areas keeps its earlier selection.
    if (auto* error = std::get_if<UsageError>(&parsed)) return std::move(*error);
    target = std::get<T>(std::move(parsed));
    return std::nullopt;
}

// The parsed selection replaces options.areas as a whole, so a second --area does not add to the
// first one's prefectures.
Applied ApplyArea(std::string_view value, CliOptions& options) {
    return Assign(ParseAreaList(value), options.areas);
}

Applied ApplyCategory(std::string_view value, CliOptions& options) {
    return Assign(ParseCategoryList(value), options.categories);
}

// Only an empty name is refused here; the path is stored exactly as given, with no check of its
// folder or extension.
Applied ApplyOutput(std::string_view value, CliOptions& options) {
    if (value.empty()) return UsageError{_("--output: the file name is empty")};
    options.outputPath = std::string(value);
    return std::nullopt;
}

// ValidSiteRoot gives back nothing for text it does not take as an address, and the message then
// quotes SiteRootForm to show the accepted form.
Applied ApplySiteRoot(std::string_view value, CliOptions& options) {
    auto siteRoot = ValidSiteRoot(value);
    if (!siteRoot) {
        return UsageError{
            Fill(_("--site-root: \"{1}\" is not a site address ({2})"), {value, SiteRootForm()})};
    }
    options.siteRoot = std::move(siteRoot);
    return std::nullopt;
}

// from_chars alone is not enough here: it would read "-5" as a negative number with nothing left
// over. The digitsOnly test therefore also refuses signs, blanks and an empty value.
Applied ApplyPause(std::string_view value, CliOptions& options) {
    std::int64_t milliseconds = 0;
    const auto* const last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, milliseconds);
    const bool digitsOnly =
        !value.empty() && std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; });
    // Traced cases: "300ms" stops with end before last; a 25-digit value gives
    // result_out_of_range; "3600001" is above kMaxPauseMs; "-5" fails digitsOnly. "0" passes every
    // test and means no pause.
    if (!digitsOnly || error != std::errc{} || end != last || milliseconds > kMaxPauseMs) {
        return UsageError{
            Fill(_("--delay-ms: \"{1}\" is not a number of milliseconds from 0 to {2}"),
                 {value, std::to_string(kMaxPauseMs)})};
    }
    options.pause = std::chrono::milliseconds(milliseconds);
    return std::nullopt;
}

// RetriesFromText applies the range itself and gives back nothing for text outside 0..kMaxRetries,
// which the message quotes.
Applied ApplyRetries(std::string_view value, CliOptions& options) {
    const auto retries = RetriesFromText(value);
    if (!retries) {
        return UsageError{Fill(_("--retries: \"{1}\" is not a number from 0 to {2}"),
                               {value, std::to_string(kMaxRetries)})};
    }
    options.retries = *retries;
    return std::nullopt;
}

// The position of value among words, letter case aside.
std::optional<std::size_t> WordIndex(std::string_view value,
                                     std::span<const std::string_view> words) {
    // A linear search where the first match wins, letter case aside, so "UTF-8" finds "utf-8" at
    // index 1.
    const auto found = std::ranges::find_if(
        words, [value](std::string_view word) { return EqualsIgnoringAsciiCase(value, word); });
    if (found == words.end()) return std::nullopt;
    return static_cast<std::size_t>(found - words.begin());
}

Applied ApplyEncoding(std::string_view value, CliOptions& options) {
    const auto index = WordIndex(value, kEncodingWords);
    if (!index)
        return UsageError{Fill(_("--encoding: \"{1}\" is neither shift_jis nor utf-8"), {value})};
    // The cast depends on kEncodingWords listing the words in CsvEncoding's order: index 0 is
    // shift_jis and index 1 is utf-8.
    options.encoding = static_cast<CsvEncoding>(*index);
    return std::nullopt;
}

Applied ApplyFormat(std::string_view value, CliOptions& options) {
    const auto index = WordIndex(value, kFormatWords);
    if (!index) return UsageError{Fill(_("--format: \"{1}\" is neither csv nor xlsx"), {value})};
    // The same rule applies here: kFormatWords must list its words in the order of OutputFormat's
    // values.
    options.format = static_cast<OutputFormat>(*index);
    return std::nullopt;
}

// The flag handlers ignore the value, which is empty because their rows have no argument.
Applied ApplyResume(std::string_view, CliOptions& options) {
    options.resume = true;
    return std::nullopt;
}

Applied ApplyCompareWith(std::string_view value, CliOptions& options) {
    if (value.empty()) return UsageError{_("--compare-with: the file name is empty")};
    // --compare-with and --no-compare each overwrite the whole comparison request, so whichever of
    // the two is applied last decides.
    options.compare = {ComparisonRequest::With::CsvFile, std::string(value)};
    return std::nullopt;
}

Applied ApplyNoCompare(std::string_view, CliOptions& options) {
    options.compare = {ComparisonRequest::With::Nothing, {}};
    return std::nullopt;
}

Applied ApplyQuiet(std::string_view, CliOptions& options) {
    options.quiet = true;
    return std::nullopt;
}

Applied ApplyHelp(std::string_view, CliOptions& options) {
    options.showHelp = true;
    return std::nullopt;
}

Applied ApplyVersion(std::string_view, CliOptions& options) {
    options.showVersion = true;
    return std::nullopt;
}

using enum ValueCompletion;

// The rows' order is the order of --help. A row with no argument is a flag (TakesValue is false).
// The Words rows point at the same arrays that ApplyEncoding and ApplyFormat search, so completion
// offers exactly the words those functions accept.
const std::array kOptionRows{
    OptionRow{.name = "--area",
              // TRANSLATORS: the help's names of option values (LIST, FILE, URL, N a number,
              // ENC an encoding, FMT a file format) take at most 8 columns; the lines of the
              // options' help at most 60.
              .argument = N_("LIST"),
              .help = N_("prefecture codes 1-47 or names (東京都 or 東京),\n"
                         "comma-separated, or all"),
              .completion = Prefectures,
              .apply = ApplyArea},
    OptionRow{.name = "--category",
              .argument = N_("LIST"),
              .help = N_("category positions 1-16 or names (教会式), or all\n"
                         "(either left out: the selection remembered in kavrin.ini)"),
              .completion = Categories,
              .apply = ApplyCategory},
    OptionRow{.name = "--output",
              .argument = N_("FILE"),
              .help = N_("output file, default カヴリン結婚式場一覧.csv (.xlsx with\n"
                         "--format xlsx); the format's extension is added unless the\n"
                         "name ends in it; an existing file is replaced only by a run\n"
                         "that writes rows (it goes to FILE.part first)"),
              .completion = Files,
              .apply = ApplyOutput},
    OptionRow{.name = "--site-root",
              .argument = N_("URL"),
              .help = N_("the site's address (default: SiteRoot in kavrin.ini; one of\n"
                         "them must be set)"),
              .apply = ApplySiteRoot},
    OptionRow{.name = "--delay-ms",
              .argument = N_("N"),
              .help = N_("pause after each venue and access page, default 300"),
              .apply = ApplyPause},
    OptionRow{.name = "--retries",
              .argument = N_("N"),
              .help = N_("further tries of a page that failed in a way that may pass,\n"
                         "0-10 (default: Retries in kavrin.ini, else 2)"),
              .apply = ApplyRetries},
    OptionRow{.name = "--encoding",
              .argument = N_("ENC"),
              .help = N_("of a CSV file: shift_jis (default) or utf-8 (with\n"
                         "byte-order mark)"),
              .completion = Words,
              .words = kEncodingWords,
              .apply = ApplyEncoding},
    OptionRow{.name = "--format",
              .argument = N_("FMT"),
              .help = N_("csv or xlsx (an Excel workbook, every value kept as text);\n"
                         "default: xlsx when the output's name ends in .xlsx, else csv"),
              .completion = Words,
              .words = kFormatWords,
              .apply = ApplyFormat},
    OptionRow{.name = "--resume",
              .help = N_("continue the run of FILE that was stopped or left pages\n"
                         "unread, from its record: only what it did not read is\n"
                         "fetched (same selection and site, else status 2)"),
              .apply = ApplyResume},
    OptionRow{.name = "--compare-with",
              .argument = N_("FILE"),
              .help = N_("say what changed since an earlier Kavrin CSV file instead of\n"
                         "since the last run of FILE (its record)"),
              .completion = Files,
              .apply = ApplyCompareWith},
    OptionRow{.name = "--no-compare",
              .help = N_("do not compare: no changes file (FILE's stem +\n"
                         "_変更.csv), no sheet 変更 in a workbook"),
              .apply = ApplyNoCompare},
    OptionRow{
        .name = "--quiet", .shortName = "-q", .help = N_("print errors only"), .apply = ApplyQuiet},
    OptionRow{.name = "--help",
              .shortName = "-h",
              .help = N_("show this help and the settings file in use"),
              .apply = ApplyHelp},
    OptionRow{.name = "--version", .help = N_("show the version"), .apply = ApplyVersion},
};

}  // namespace

// The span covers a static array, so it and any pointer taken from it stay valid for the whole
// program.
std::span<const OptionRow> OptionTable() {
    return kOptionRows;
}

const OptionRow* FindOption(std::string_view name) {
    // The short name is compared only when the row has one. Without that test, FindOption("")
    // would return the first row with no short form, --area.
    const auto found = std::ranges::find_if(kOptionRows, [name](const OptionRow& row) {
        return row.name == name || (!row.shortName.empty() && row.shortName == name);
    });
    // nullptr means an unknown option; any other result points into the static table.
    return found == kOptionRows.end() ? nullptr : &*found;
}

}  // namespace kavrin
