#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "cli/Translate.h"
#include "common/settings/RetrySetting.h"
#include "common/settings/SiteRoot.h"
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
    std::string_view option;   // "--area"
    std::string_view example;  // a name for the hint
    // Messages (untranslated ids): {1} the option, {2} the item, {3} the hint.
    const char* noNumber;
    const char* unknownName;
};

template <std::size_t N>
std::variant<std::array<bool, N>, UsageError> ParseList(
    std::string_view list, const std::array<std::string_view, N>& names, const ListKind& kind) {
    std::array<bool, N> ticked{};
    if (TrimBlanks(list).empty()) return ticked;
    const auto hint =
        Fill(_("use 1-{1}, a name such as {2}, or all"), {std::to_string(N), kind.example});
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const auto item = TrimBlanks(list.substr(start, end - start));
        start = end + 1;

        if (item.empty()) {
            return UsageError{Fill(_("{1}: empty item in \"{2}\""), {kind.option, list})};
        }
        if (EqualsIgnoringAsciiCase(item, "all")) {
            ticked.fill(true);
            continue;
        }
        if (AllDigits(item)) {
            const auto position = PositionFromDigits(item, N);
            if (position == 0) {
                return UsageError{Fill(_(kind.noNumber), {kind.option, item, hint})};
            }
            ticked[position - 1] = true;
            continue;
        }
        const auto found = std::ranges::find(names, item);
        if (found == names.end()) {
            return UsageError{Fill(_(kind.unknownName), {kind.option, item, hint})};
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
        return UsageError{
            Fill(_("--delay-ms: \"{1}\" is not a number of milliseconds from 0 to {2}"),
                 {text, std::to_string(kMaxPauseMs)})};
    }
    return std::chrono::milliseconds(value);
}

std::variant<int, UsageError> ParseRetries(std::string_view text) {
    if (const auto retries = RetriesFromText(text)) return *retries;
    return UsageError{Fill(_("--retries: \"{1}\" is not a number from 0 to {2}"),
                           {text, std::to_string(kMaxRetries)})};
}

std::variant<CsvEncoding, UsageError> ParseEncoding(std::string_view text) {
    if (EqualsIgnoringAsciiCase(text, "shift_jis")) return CsvEncoding::ShiftJis;
    if (EqualsIgnoringAsciiCase(text, "utf-8")) return CsvEncoding::Utf8;
    return UsageError{Fill(_("--encoding: \"{1}\" is neither shift_jis nor utf-8"), {text})};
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
        if (value.empty()) return UsageError{_("--output: the file name is empty")};
        options.outputPath = std::string(value);
        return std::nullopt;
    }
    // --site-root
    auto siteRoot = ValidSiteRoot(value);
    if (!siteRoot) {
        return UsageError{
            Fill(_("--site-root: \"{1}\" is not a site address ({2})"), {value, SiteRootForm()})};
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
    return ParseList(list, kPrefectureNames,
                     {"--area", kPrefectureNames[12], N_("{1}: no prefecture number {2} ({3})"),
                      N_("{1}: unknown prefecture \"{2}\" ({3})")});
}

std::variant<CategorySelection, UsageError> ParseCategoryList(std::string_view list) {
    return ParseList(list, kCategoryNames,
                     {"--category", kCategoryNames[0], N_("{1}: no category number {2} ({3})"),
                      N_("{1}: unknown category \"{2}\" ({3})")});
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
            return UsageError{arg.starts_with("-") ? Fill(_("unknown option {1}"), {arg})
                                                   : Fill(_("unexpected argument {1}"), {arg})};
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{Fill(_("{1} needs a value"), {name})};
        }
        if (auto error = ApplyValueOption(name, value, options)) return std::move(*error);
    }
    return options;
}

std::string SiteRootForm() {
    // TRANSLATORS: what a site address must look like (the same words as the window's).
    return _("http:// or https://, a host, an optional :port and at most a closing /");
}

std::string_view UsageText() {
    return _(
        "Usage: kavrin-crawl [--area LIST] [--category LIST] [--output FILE]\n"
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
        "  3    the CSV file could not be created, written or put in place\n"
        "  4    incomplete and no row written (pages not fetched, result lists unreadable)\n"
        "  5    unexpected failure, or this help or the version could not be written\n"
        "  6    incomplete, the rows that were read are written\n"
        "  130  interrupted (the complete rows written so far are kept)\n");
}

}  // namespace kavrin
