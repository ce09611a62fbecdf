// The settings file: any bytes as the file, then one key written and read back. The
// properties: the value read is the value written, and every other line of the file stays.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/IniFile.h"
#include "fuzz/Check.h"
#include "fuzz/ScratchFile.h"

namespace kavrin::fuzz {
namespace {

struct Name {
    std::string_view section;
    std::string_view key;
};

// The names the program uses, and the same in other letter cases and with blanks around them.
constexpr std::array<Name, 6> kNames = {{
    {"Config", "SiteRoot"},
    {"Config", "Area"},
    {"Config", "Category"},
    {"config", "AREA"},
    {" Config ", "\tSiteRoot "},
    {"Other", "Area"},
}};

// Lines as a profile file holds them: split at LF, one CR before it dropped; no line after a
// final line end.
std::vector<std::string> FileLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// A value the writer accepts and the reader gives back whole: no line breaks, no blanks at
// either end.
std::string WritableValue(std::string value) {
    std::erase(value, '\r');
    std::erase(value, '\n');
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = value.find_last_not_of(" \t");
    return value.substr(first, last - first + 1);
}

// before is after with one line changed, one line added, or a section header and a key line
// added at the end.
bool KeepsOtherLines(const std::vector<std::string>& before,
                     const std::vector<std::string>& after) {
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same])
        ++same;
    const auto restEqual = [&](std::size_t skippedBefore, std::size_t skippedAfter) {
        return std::equal(
            before.begin() + static_cast<std::ptrdiff_t>(same + skippedBefore), before.end(),
            after.begin() + static_cast<std::ptrdiff_t>(same + skippedAfter), after.end());
    };
    if (after.size() == before.size()) return same == before.size() || restEqual(1, 1);
    if (after.size() == before.size() + 1) return restEqual(0, 1);
    return after.size() == before.size() + 2 && same == before.size();
}

}  // namespace
}  // namespace kavrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin;
    using namespace kavrin::fuzz;
    if (size == 0) return 0;
    const Name name = kNames[data[0] % kNames.size()];
    FuzzedDataProvider input(data + 1, size - 1);
    const std::string value = WritableValue(input.ConsumeRandomLengthString(64));
    const std::string content = input.ConsumeRemainingBytesAsString();

    const std::string path = FuzzScratch().FilePath("kavrin.ini");
    WriteWholeFile(path, content);
    IniFile ini(path);
    Require(ini.WriteString(name.section, name.key, value), "the settings file takes the value");
    Require(ini.ReadString(name.section, name.key, "\x01<missing>") == value,
            "the value read is the value written");
    Require(KeepsOtherLines(FileLines(content), FileLines(ReadWholeFile(path))),
            "the write keeps every other line");
    return 0;
}
