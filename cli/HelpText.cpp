#include "cli/HelpText.h"

#include <string_view>
#include <vector>

#include "cli/Messages.h"
#include "cli/OptionTable.h"
#include "cli/TerminalWidth.h"
#include "cli/Translate.h"

namespace kavrin {

namespace {

// Where the options' help starts on its line.
constexpr int kHelpIndent = 20;

// "[--area LIST]"; a value from a fixed set shows the set: "[--encoding shift_jis|utf-8]".
std::string SynopsisItem(const OptionRow& option) {
    std::string item = "[" + std::string(option.name);
    if (!option.words.empty()) {
        std::string_view separator = " ";
        for (const auto word : option.words) {
            item += separator;
            item += word;
            separator = "|";
        }
    } else if (option.TakesValue()) {
        item += " ";
        item += _(option.argument);
    }
    return item + "]";
}

// "Usage: kavrin-crawl [--area LIST] ...", its items wrapped under the first one.
std::string Synopsis() {
    // TRANSLATORS: starts the help's first line, before the program's name.
    std::string line = Fill(_("Usage: {1}"), {kProgramName});
    const std::string indent(static_cast<std::size_t>(TextColumns(line)), ' ');
    std::string text;
    bool lineHasItem = false;
    for (const auto& option : OptionTable()) {
        const auto item = SynopsisItem(option);
        if (lineHasItem && TextColumns(line) + 1 + TextColumns(item) > kHelpColumns) {
            text += line + "\n";
            line = indent;
        }
        line += " " + item;
        lineHasItem = true;
    }
    return text + line + "\n";
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "  --area LIST       prefecture codes ...", further lines of the help under its first.
std::string OptionLines() {
    const std::string indent(kHelpIndent, ' ');
    std::string text;
    for (const auto& option : OptionTable()) {
        std::string line = "  ";
        if (!option.shortName.empty()) line += std::string(option.shortName) + ", ";
        line += option.name;
        if (option.TakesValue()) line += std::string(" ") + _(option.argument);
        // An option too long for its column gets its help on the next line.
        const int columns = TextColumns(line);
        if (columns < kHelpIndent) {
            line += std::string(static_cast<std::size_t>(kHelpIndent - columns), ' ');
        } else {
            line += "\n" + indent;
        }
        bool firstLine = true;
        for (const auto helpLine : Lines(_(option.help))) {
            text += firstLine ? line : indent;
            text += helpLine;
            text += "\n";
            firstLine = false;
        }
    }
    return text;
}

}  // namespace

std::string UsageText() {
    return Synopsis() + "\n" +
           _("Crawls the wedding-venue listings of the ticked prefectures into a CSV file.\n") +
           "\n" + OptionLines() + "\n" +
           _("Exit status:\n"
             "  0    complete, rows written\n"
             "  1    complete, nothing found\n"
             "  2    bad usage, empty selection or no usable site address\n"
             "  3    the CSV file could not be created, written or put in place\n"
             "  4    incomplete, no row written (pages not fetched, result lists unreadable)\n"
             "  5    unexpected failure, or this help or the version could not be written\n"
             "  6    incomplete, the rows that were read are written\n"
             "  130  interrupted (the complete rows written so far are kept)\n");
}

}  // namespace kavrin
