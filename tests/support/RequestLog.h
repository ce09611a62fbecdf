#pragma once

// What a sample site's --request-log says was asked of it: one "METHOD TARGET STATUS" line per
// request answered.

#include <map>
#include <sstream>
#include <string>

namespace kavrin::test {

// Requests per target, without its query, in the log's text from byte from on (the size the
// log had before the requests of interest).
inline std::map<std::string, int> RequestCounts(const std::string& log, std::size_t from = 0) {
    std::map<std::string, int> counts;
    std::istringstream in(log.substr(from));
    for (std::string method, target, status; in >> method >> target >> status;)
        ++counts[target.substr(0, target.find('?'))];
    return counts;
}

}  // namespace kavrin::test
