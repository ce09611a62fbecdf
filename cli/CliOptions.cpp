#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "common/settings/RetrySetting.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

// Long enough for any sensible pause, short enough that no duration arithmetic overflows.
constexpr std::int64_t kMaxPauseMs = 3'600'000;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The 1-based position an all-digit item names, or 0 when it is out of 1..count.
std::size_t PositionFromDigits(std::string_view digits, std::size_t count) {
    const auto significant = digits.find_first_not_of('0');
    if (significant == std::string_view::npos) return 0;
    digits.remove_prefix(significant);
    if (digits.size() > 3) return 0;
    std::size_t position = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), position);
    return position <= count ? position : 0;
}

struct ListKind {
    std::string_view option;    // "--area"
    std::string_view itemName;  // "prefecture"
    std::string_view example;   // a name for the hint
};

template <std::size_t N>
std::variant<std::array<bool, N>, UsageError> ParseList(
    std::string_view list, const std::array<std::string_view, N>& names, const ListKind& kind) {
    std::array<bool, N> ticked{};
    if (TrimBlanks(list).empty()) return ticked;
    const auto hint = " (use 1-" + std::to_string(N) + ", a name such as " +
                      std::string(kind.example) + ", or all)";
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const auto item = TrimBlanks(list.substr(start, end - start));
        start = end + 1;

        if (item.empty()) {
            return UsageError{std::string(kind.option) + ": empty item in \"" + std::string(list) +
                              "\""};
        }
        if (EqualsIgnoringAsciiCase(item, "all")) {
            ticked.fill(true);
            continue;
        }
        if (AllDigits(item)) {
            const auto position = PositionFromDigits(item, N);
            if (position == 0) {
                return UsageError{std::string(kind.option) + ": no " + std::string(kind.itemName) +
                                  " number " + std::string(item) + hint};
            }
            ticked[position - 1] = true;
            continue;
        }
        const auto found = std::ranges::find(names, item);
        if (found == names.end()) {
            return UsageError{std::string(kind.option) + ": unknown " + std::string(kind.itemName) +
                              " \"" + std::string(item) + "\"" + hint};
        }
        ticked[static_cast<std::size_t>(found - names.begin())] = true;
    }
    return ticked;
}

std::variant<std::chrono::milliseconds, UsageError> ParsePause(std::string_view text) {
    std::int64_t value = 0;
    const auto* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (!AllDigits(text) || error != std::errc{} || end != last || value > kMaxPauseMs) {
        return UsageError{"--delay-ms: \"" + std::string(text) +
                          "\" is not a number of milliseconds from 0 to " +
                          std::to_string(kMaxPauseMs)};
    }
    return std::chrono::milliseconds(value);
}

std::variant<int, UsageError> ParseRetries(std::string_view text) {
    if (const auto retries = RetriesFromText(text)) return *retries;
    return UsageError{"--retries: \"" + std::string(text) + "\" is not a number from 0 to " +
                      std::to_string(kMaxRetries)};
}

std::variant<CsvEncoding, UsageError> ParseEncoding(std::string_view text) {
    if (EqualsIgnoringAsciiCase(text, "shift_jis")) return CsvEncoding::ShiftJis;
    if (EqualsIgnoringAsciiCase(text, "utf-8")) return CsvEncoding::Utf8;
    return UsageError{"--encoding: \"" + std::string(text) + "\" is neither shift_jis nor utf-8"};
}

// Stores a parsed value into target, or hands the error on.
template <typename T, typename Target>
std::optional<UsageError> Assign(std::variant<T, UsageError> parsed, Target& target) {
    if (auto* error = std::get_if<UsageError>(&parsed)) return std::move(*error);
    target = std::get<T>(std::move(parsed));
    return std::nullopt;
}

std::optional<UsageError> ApplyValueOption(std::string_view name, std::string_view value,
                                           CliOptions& options) {
    if (name == "--area") return Assign(ParseAreaList(value), options.areas);
    if (name == "--category") return Assign(ParseCategoryList(value), options.categories);
    if (name == "--delay-ms") return Assign(ParsePause(value), options.pause);
    if (name == "--retries") return Assign(ParseRetries(value), options.retries);
    if (name == "--encoding") return Assign(ParseEncoding(value), options.encoding);
    if (name == "--output") {
        if (value.empty()) return UsageError{"--output: the file name is empty"};
        options.outputPath = std::string(value);
        return std::nullopt;
    }
    // --site-root
    auto siteRoot = ValidSiteRoot(value);
    if (!siteRoot) {
        return UsageError{"--site-root: \"" + std::string(value) + "\" is not a site address (" +
                          std::string(kSiteRootForm) + ")"};
    }
    options.siteRoot = std::move(siteRoot);
    return std::nullopt;
}

bool TakesValue(std::string_view name) {
    return name == "--area" || name == "--category" || name == "--output" ||
           name == "--site-root" || name == "--delay-ms" || name == "--encoding" ||
           name == "--retries";
}

}  // namespace

std::variant<AreaSelection, UsageError> ParseAreaList(std::string_view list) {
    return ParseList(list, kPrefectureNames, {"--area", "prefecture", kPrefectureNames[12]});
}

std::variant<CategorySelection, UsageError> ParseCategoryList(std::string_view list) {
    return ParseList(list, kCategoryNames, {"--category", "category", kCategoryNames[0]});
}

std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string_view>& args) {
    CliOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
            continue;
        }
        if (arg == "--version") {
            options.showVersion = true;
            continue;
        }
        if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
            continue;
        }
        const auto equals = arg.find('=');
        const auto name = arg.substr(0, equals);
        if (!arg.starts_with("--") || !TakesValue(name)) {
            return UsageError{arg.starts_with("-") ? "unknown option " + std::string(arg)
                                                   : "unexpected argument " + std::string(arg)};
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{std::string(name) + " needs a value"};
        }
        if (auto error = ApplyValueOption(name, value, options)) return std::move(*error);
    }
    return options;
}

std::string_view UsageText() {
    return "Usage: kavrin-crawl [--area LIST] [--category LIST] [--output FILE]\n"
           "                    [--site-root URL] [--delay-ms N] [--retries N]\n"
           "                    [--encoding shift_jis|utf-8] [--quiet] [--help] [--version]\n"
           "\n"
           "Crawls the wedding-venue listings of the ticked prefectures into a CSV file.\n"
           "\n"
           "  --area LIST       prefecture codes 1-47 or names (東京都), comma-separated, or all\n"
           "  --category LIST   category positions 1-16 or names (教会式), or all\n"
           "                    (either left out: the selection remembered in kavrin.ini)\n"
           "  --output FILE     CSV file, default カヴリン結婚式場一覧.csv; \".csv\" is added\n"
           "                    unless the name ends in it; an existing file is replaced\n"
           "                    only by a run that writes rows (it goes to FILE.part first)\n"
           "  --site-root URL   the site's address (default: SiteRoot in kavrin.ini; one of\n"
           "                    them must be set)\n"
           "  --delay-ms N      pause after each venue and access page, default 300\n"
           "  --retries N       further tries of a page that failed in a way that may pass,\n"
           "                    0-10 (default: Retries in kavrin.ini, else 2)\n"
           "  --encoding ENC    shift_jis (default) or utf-8 (with byte-order mark)\n"
           "  --quiet           print errors only\n"
           "  --help            show this help and the settings file in use\n"
           "  --version         show the version\n"
           "\n"
           "Exit status:\n"
           "  0    complete, rows written\n"
           "  1    complete, nothing found\n"
           "  2    bad usage, empty selection or no usable site address\n"
           "  3    the CSV file could not be created or written\n"
           "  4    incomplete and no row written (pages not fetched, result lists unreadable)\n"
           "  5    unexpected failure\n"
           "  6    incomplete, the rows that were read are written\n"
           "  130  interrupted (the rows written so far are kept)\n";
}

}  // namespace kavrin
