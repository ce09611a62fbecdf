#include "cli/NameList.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "cli/Translate.h"
#include "common/text/Nfkc.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

struct ListKind {
    std::string_view option;   // "--area"
    std::string_view example;  // a name for the hint
    bool prefectures;          // names may go without their closing 都, 道, 府 or 県
    // Messages (untranslated ids): {1} the option, {2} the item, {3} the hint or the candidates.
    const char* noNumber;
    const char* unknownName;
    const char* ambiguousName;
};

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

// A name as items are compared with it: NFKC, ASCII letters in one case. (UTF-8 bytes of other
// characters are never ASCII; UpperAscii would take them for Shift_JIS.)
std::string MatchKey(std::string_view name) {
    std::string key = NormalizeNfkc(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::string_view WithoutPrefectureSuffix(std::string_view name) {
    for (const std::string_view suffix : {"都", "道", "府", "県"}) {
        if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

// The entries an item may mean, tried from the strictest rule on: the whole name, the name
// without its suffix (prefectures), the start of a name. One entry is a match; several are the
// candidates of an ambiguous item.
template <std::size_t N>
std::vector<std::size_t> EntriesMeant(std::string_view item,
                                      const std::array<std::string_view, N>& names,
                                      const ListKind& kind) {
    const std::string key = MatchKey(item);
    std::array<std::string, N> keys;
    std::ranges::transform(names, keys.begin(), MatchKey);
    const auto entriesWhere = [&keys](auto fits) {
        std::vector<std::size_t> entries;
        for (std::size_t i = 0; i < N; ++i) {
            if (fits(keys[i])) entries.push_back(i);
        }
        return entries;
    };
    auto entries = entriesWhere([&](const std::string& name) { return name == key; });
    if (entries.empty() && kind.prefectures) {
        entries = entriesWhere(
            [&](const std::string& name) { return WithoutPrefectureSuffix(name) == key; });
    }
    if (entries.empty()) {
        entries = entriesWhere([&](const std::string& name) { return name.starts_with(key); });
    }
    return entries;
}

template <std::size_t N>
std::string NamesOf(const std::vector<std::size_t>& entries,
                    const std::array<std::string_view, N>& names) {
    std::string text;
    for (const auto entry : entries) {
        // TRANSLATORS: the separator between prefectures in a list.
        if (!text.empty()) text += _(", ");
        text += names[entry];
    }
    return text;
}

template <std::size_t N>
std::variant<std::array<bool, N>, UsageError> ParseList(
    std::string_view given, const std::array<std::string_view, N>& names, const ListKind& kind) {
    std::array<bool, N> ticked{};
    // NFKC first: a full-width comma parts items as a comma does.
    const std::string normalized = NormalizeNfkc(given);
    const std::string_view list = normalized;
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
            return UsageError{Fill(_("{1}: empty item in \"{2}\""), {kind.option, given})};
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
        const auto entries = EntriesMeant(item, names, kind);
        if (entries.empty()) {
            return UsageError{Fill(_(kind.unknownName), {kind.option, item, hint})};
        }
        if (entries.size() > 1) {
            return UsageError{
                Fill(_(kind.ambiguousName), {kind.option, item, NamesOf(entries, names)})};
        }
        ticked[entries.front()] = true;
    }
    return ticked;
}

}  // namespace

std::variant<AreaSelection, UsageError> ParseAreaList(std::string_view list) {
    return ParseList(
        list, kPrefectureNames,
        {"--area", kPrefectureNames[12], true, N_("{1}: no prefecture number {2} ({3})"),
         N_("{1}: unknown prefecture \"{2}\" ({3})"),
         N_("{1}: \"{2}\" fits several prefectures: {3}")});
}

std::variant<CategorySelection, UsageError> ParseCategoryList(std::string_view list) {
    return ParseList(
        list, kCategoryNames,
        {"--category", kCategoryNames[0], false, N_("{1}: no category number {2} ({3})"),
         N_("{1}: unknown category \"{2}\" ({3})"),
         N_("{1}: \"{2}\" fits several categories: {3}")});
}

}  // namespace kavrin
