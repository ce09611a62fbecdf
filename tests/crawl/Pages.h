#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace kavrin::test {

// The lines of all parts, in order.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Joins page lines with LF.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string page;
    for (const auto& line : lines)
        page += line + "\n";
    return page;
}

// A result list announcing `count` venues, with the given entry lines after some markup.
inline std::string ListPage(const std::string& count, const std::vector<std::string>& entries) {
    std::vector<std::string> lines = {
        "<html>", "<body>", "  <span class=\"result-indicate__number\">" + count + "</span>"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back("</body>");
    lines.push_back("</html>");
    return Lines(lines);
}

// An ordinary entry: the link line and the heading line.
inline std::vector<std::string> Entry(const std::string& href, const std::string& name) {
    return {"<a href=\"" + href + "\" class=\"entry\">",
            "  <h2 class=\"entry__name\">" + name + "</h2>", "</a>"};
}

}  // namespace kavrin::test
