/*
 * Reads and edits an INI-style profile as a list of lines: SplitLines breaks the text up,
 * FindSection and FindKey locate the first matching section span and key line, and ReadString
 * answers from the lines cached at construction. WriteString rereads the file, edits a fresh copy
 * of its lines, writes it back whole through ReplaceFile and only then replaces the cache, so a
 * failed write leaves the object as it was.
 */
#include "common/settings/IniFile.h"

#include <algorithm>
#include <optional>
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
        // Only a CR right before the LF is dropped: "a\r\nb" gives "a" and "b", and "a\n" gives
        // just "a" with no empty last line.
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
    // Text after the first "]" is ignored, so "[ Main ] x" names Main.
    return TrimBlanks(trimmed.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    // The first "=" splits the line, so "Url=a=b" has the value "a=b"; a line without "=" holds no
    // key.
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
        // A section ends at the next line that reads as a header.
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
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, at moves from 3 to
    // 2, so the new key goes before the blank.
    while (at > span.header + 1 && TrimBlanks(lines[at - 1]).empty())
        --at;
    return at;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool FitsLineFormat(std::string_view section, std::string_view key, std::string_view value) {
    // A key opening with "[" would read back as a header, a "]" in a section would cut its name
    // short, and an "=" in a key would move the split.
    return !TrimBlanks(section).empty() && !TrimBlanks(key).empty() && !HasLineBreak(section) &&
           !HasLineBreak(key) && !HasLineBreak(value) && section.find(']') == section.npos &&
           key.find('=') == key.npos && !TrimBlanks(key).starts_with('[');
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        // Every line, the last one included, ends in CR LF.
        content += "\r\n";
    }
    // Never truncated in place: a full disk would leave half a file and lose the site address.
    return ReplaceFile(path, content);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
    Take(ReadSettingsFile(path_));
}

void IniFile::Take(SettingsFileRead read) {
    exists_ = read.exists;
    fault_ = read.fault;
    error_ = read.error;
    lines_ = SplitLines(read.bytes);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto span = FindSection(lines_, section);
    if (!span) return std::string(defaultValue);
    const auto index = FindKey(lines_, *span, key);
    if (!index) return std::string(defaultValue);
    return std::string(ParseKeyLine(lines_[*index])->value);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!FitsLineFormat(section, key, value)) return false;
    // Never replaces a file it could not see whole.
    auto current = ReadSettingsFile(path_);
    if (current.fault != SettingsFileFault::None) return false;
    auto lines = SplitLines(current.bytes);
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
        // A new section goes at the very end, after any trailing blank lines.
        lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
        lines.push_back(std::move(keyLine));
    }
    if (!WriteWholeFile(path_, lines)) return false;
    // The cache takes the lines just written, which include any other writer's changes picked up
    // by the reread.
    exists_ = true;
    fault_ = SettingsFileFault::None;
    error_ = 0;
    lines_ = std::move(lines);
    return true;
}

}  // namespace kavrin
