#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kavrin::test {

// A word quoted for bash.
inline std::string SingleQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// kavrin-crawl's bash completion file, run in bash as bash runs it for a user.
class BashCompletion {
public:
    explicit BashCompletion(std::filesystem::path file) : file_(std::move(file)) {}

    // The lines a bash script prints after sourcing the completion file.
    std::vector<std::string> Lines(const std::string& script) const {
        const std::string command =
            "bash -c " +
            SingleQuoted("source " + SingleQuoted(file_.string()) + " || exit 1\n" + script);
        const auto close = [](FILE* pipe) { pclose(pipe); };
        const std::unique_ptr<FILE, decltype(close)> pipe(popen(command.c_str(), "r"), close);
        std::string output;
        std::array<char, 4096> buffer{};
        while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
            output.append(buffer.data(), read);
        }
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    // What the completion offers for the words typed after "kavrin-crawl", the last one being
    // the word under the cursor (as bash splits them: "=" is a word of its own), in folder.
    std::vector<std::string> Offered(const std::vector<std::string>& typed,
                                     const std::filesystem::path& folder = ".") const {
        std::string script = "cd " + SingleQuoted(folder.string()) + " || exit 1\n";
        script += "COMP_WORDS=(kavrin-crawl";
        for (const auto& word : typed)
            script += " " + SingleQuoted(word);
        script += ")\nCOMP_CWORD=" + std::to_string(typed.size()) + "\n_kavrin_crawl\n";
        // One line per offered word, none when nothing is offered.
        script += "for word in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$word\"; done";
        return Lines(script);
    }

private:
    std::filesystem::path file_;
};

}  // namespace kavrin::test
