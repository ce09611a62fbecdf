#include "common/settings/IniFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "common/settings/ReplaceFile.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

// Lines without their CR LF or LF; a last line without a line end still counts.
std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        auto length = end - start;
        if (length > 0 && content[start + length - 1] == '\r') --length;
        lines.emplace_back(content, start, length);
        start = end + 1;
    }
    return lines;
}

std::optional<std::string_view> SectionName(std::string_view line) {
    const auto trimmed = TrimBlanks(line);
    if (!trimmed.starts_with('[')) return std::nullopt;
    const auto close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(trimmed.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// Where a section's lines lie: the header's index and one past its last line.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

// Names are compared trimmed on both sides, as the file holds them and as the writer writes them.
std::optional<SectionSpan> FindSection(const std::vector<std::string>& lines,
                                       std::string_view section) {
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (!name || !EqualsIgnoringAsciiCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end]))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionSpan span,
                                   std::string_view key) {
    key = TrimBlanks(key);
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto keyLine = ParseKeyLine(lines[i]);
        if (keyLine && EqualsIgnoringAsciiCase(keyLine->key, key)) return i;
    }
    return std::nullopt;
}

// Blank lines that separate a section from the next one stay after the new key.
std::size_t InsertionPoint(const std::vector<std::string>& lines, SectionSpan span) {
    std::size_t at = span.end;
    while (at > span.header + 1 && TrimBlanks(lines[at - 1]).empty())
        --at;
    return at;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool FitsLineFormat(std::string_view section, std::string_view key, std::string_view value) {
    return !TrimBlanks(section).empty() && !TrimBlanks(key).empty() && !HasLineBreak(section) &&
           !HasLineBreak(key) && !HasLineBreak(value) && section.find(']') == section.npos &&
           key.find('=') == key.npos && !TrimBlanks(key).starts_with('[');
}

// Empty when the file does not exist; nullopt when it exists but cannot be read, so that a
// write never replaces a file it could not see.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (error) return std::nullopt;
        return std::string{};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    // Never truncated in place: a full disk would leave half a file and lose the site address.
    return ReplaceFile(path, content);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto content = ReadWholeFile(path_);
    if (!content) return std::string(defaultValue);
    const auto lines = SplitLines(*content);
    const auto span = FindSection(lines, section);
    if (!span) return std::string(defaultValue);
    const auto index = FindKey(lines, *span, key);
    if (!index) return std::string(defaultValue);
    return std::string(ParseKeyLine(lines[*index])->value);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!FitsLineFormat(section, key, value)) return false;
    const auto content = ReadWholeFile(path_);
    if (!content) return false;
    auto lines = SplitLines(*content);
    auto keyLine = std::string(TrimBlanks(key)) + "=" + std::string(value);

    if (const auto span = FindSection(lines, section)) {
        if (const auto index = FindKey(lines, *span, key)) {
            // Keep the key as the file spells it.
            keyLine = std::string(ParseKeyLine(lines[*index])->key) + "=" + std::string(value);
            lines[*index] = std::move(keyLine);
        } else {
            const auto at = InsertionPoint(lines, *span);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(keyLine));
        }
    } else {
        lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
        lines.push_back(std::move(keyLine));
    }
    return WriteWholeFile(path_, lines);
}

}  // namespace kavrin
