// The sample site's pages keep the shape the crawl's readers rely on: the count line
// announces exactly the entries listed, entries come in both kinds, venue and access pages
// carry their markers, and the same seed gives the same site.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/fetch/PageFetcher.h"
#include "common/fetch/ScratchDir.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

// Strips blanks, tabs and carriage returns at both ends. The npos check turns an all-blank line
// into an empty string, since substr starting at npos would throw.
std::string Trim(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

// Uses getline, so the final line is kept even without a newline, and trimming each line makes
// CRLF pages read like LF pages.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Trim(line));
    }
    return lines;
}

// Downloads into one reused scratch file and returns that file's bytes. The outcome of only the
// latest call is kept, so status checks must follow the fetch they are about.
class Fetch {
public:
    std::string operator()(const std::string& url) {
        outcome = fetcher_.DownloadToFile(url, page_);
        return page_.Bytes();
    }
    FetchOutcome outcome;

private:
    PageFetcher fetcher_;
    ScratchDir scratch_;
    // Relies on scratch_ being declared above it: members are built in declaration order, so the
    // folder exists when this path is taken.
    ScratchPage page_{scratch_.FilePath("tmp.dat")};
};

// Text between the first `before` and the next `after`, if both are there.
std::optional<std::string> Between(const std::string& text, const std::string& before,
                                   const std::string& after) {
    const auto start = text.find(before);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    // The search for after starts past the end of before, so with equal markers the closing one is
    // found; e.g. a \"x\" b with quote markers gives x.
    const auto from = start + before.size();
    const auto end = text.find(after, from);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(from, end - from);
}

// The venue code of a link whose first value is "/wedding/<code>/?...".
std::optional<std::string> LinkedCode(const std::string& line) {
    // Takes the line's first quoted value, e.g. href=\"/wedding/kv13a001/?x\" gives
    // /wedding/kv13a001/?x and then kv13a001.
    const auto value = Between(line, "\"", "\"");
    if (!value || !value->starts_with("/wedding/")) {
        return std::nullopt;
    }
    // With no "/?" after the code there is no value, so a link to a bare /wedding/<code>/ is not
    // counted as an entry.
    return Between(*value, "/wedding/", "/?");
}

struct ListSummary {
    // -1 means no count line was seen; the tests compare it against real counts, so a missing line
    // shows as a mismatch.
    int announced = -1;
    // Codes from two-line entries, where a heading follows the link line.
    std::vector<std::string> ordinaryCodes;
    // Codes from one-line entries, where link and heading share a line.
    std::vector<std::string> counterCodes;
};

// Reads a result list the way the crawl does: the first "<sp" line with the count class
// and "件中", ordinary entries (a heading line after a link line) and one-line entries.
ListSummary Summarise(const std::string& page) {
    const std::vector<std::string> lines = Lines(page);
    ListSummary summary;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Between yields the digits wrapped in <em> right before 件中, e.g. <em>1,234</em>件中 gives
        // 1,234.
        const auto count = Between(line, "<em>", "</em>件中");
        // The announced < 0 test lets only the first matching count line set the value.
        if (summary.announced < 0 && line.starts_with("<sp") &&
            line.find("-indicate__number") != std::string::npos && count) {
            std::string digits = *count;
            // Commas are removed because stoi stops at the first comma: 1,234 would read as 1, not
            // 1234.
            std::erase(digits, ',');
            summary.announced = std::stoi(digits);
        } else if (i >= 2 && line.starts_with("<h2 ") && LinkedCode(lines[i - 1])) {
            summary.ordinaryCodes.push_back(*LinkedCode(lines[i - 1]));
        } else if (line.starts_with("<a ") && line.find("<h2 ") != std::string::npos &&
                   LinkedCode(line)) {
            summary.counterCodes.push_back(*LinkedCode(line));
        }
    }
    return summary;
}

// Zero-pads the prefecture to two digits, e.g. 7 gives tdfkn=07 and 13 gives tdfkn=13. categories
// is appended as given and must bring its own &.
std::string ListPath(int prefecture, const std::string& categories = "") {
    return std::string("/wedding/clientList/?&tdfkn=") + (prefecture < 10 ? "0" : "") +
           std::to_string(prefecture) + categories;
}

// The status is asserted before the counts are checked, so a failed fetch stops the test instead
// of reporting misleading counts.
TEST(SampleSite, EveryPrefectureAnnouncesExactlyTheEntriesItLists) {
    const test::SampleSite site({"--venues-per-area", "30"});
    Fetch fetch;
    int counterEntries = 0;
    for (int prefecture = 1; prefecture <= 47; ++prefecture) {
        const ListSummary list = Summarise(fetch(site.Root() + ListPath(prefecture)));
        ASSERT_EQ(fetch.outcome.status, FetchStatus::Ok);
        EXPECT_EQ(list.announced, 30) << prefecture;
        EXPECT_EQ(list.ordinaryCodes.size() + list.counterCodes.size(), 30u) << prefecture;
        counterEntries += static_cast<int>(list.counterCodes.size());
    }
    // Summed over the 47 prefectures, at least one one-line entry must occur, so both entry shapes
    // are exercised.
    EXPECT_GT(counterEntries, 0);
}

TEST(SampleSite, CategoriesNarrowTheListAndTheCountFollows) {
    const test::SampleSite site;
    Fetch fetch;
    const ListSummary all = Summarise(fetch(site.Root() + ListPath(13)));
    const ListSummary hotels = Summarise(fetch(site.Root() + ListPath(13, "&ht=012")));
    const ListSummary garden = Summarise(fetch(site.Root() + ListPath(13, "&st=001&tkch=162")));
    // Each filtered list must announce fewer venues than the unfiltered one, and its count line
    // must still match the entries it lists.
    for (const ListSummary* list : {&hotels, &garden}) {
        EXPECT_LT(list->announced, all.announced);
        EXPECT_EQ(list->announced,
                  static_cast<int>(list->ordinaryCodes.size() + list->counterCodes.size()));
    }
}

TEST(SampleSite, VenueAndAccessPagesCarryTheirMarkers) {
    const test::SampleSite site;
    Fetch fetch;
    const ListSummary list = Summarise(fetch(site.Root() + ListPath(13)));
    ASSERT_FALSE(list.ordinaryCodes.empty());
    for (const std::string& code : list.ordinaryCodes) {
        // The venue page path is the code between slashes, without the query the list links carry.
        const std::string venue = fetch(site.Root() + "/wedding/" + code + "/");
        ASSERT_EQ(fetch.outcome.status, FetchStatus::Ok) << code;
        EXPECT_NE(venue.find("__clientName"), std::string::npos) << code;
        EXPECT_NE(venue.find("-section__text"), std::string::npos) << code;
        EXPECT_NE(venue.find("<a href=\"/wedding/" + code + "/access/?"), std::string::npos);
        EXPECT_NE(venue.find("<dt>駐車場</dt>"), std::string::npos) << code;

        const std::string access = fetch(site.Root() + "/wedding/" + code + "/access/");
        ASSERT_EQ(fetch.outcome.status, FetchStatus::Ok) << code;
        // Takes the text from the tel: link's start to its closing tag, i.e. the href value plus
        // the shown number.
        const auto telephone = Between(access, "<a href=\"tel:", "</a>");
        ASSERT_TRUE(telephone) << code;
        EXPECT_EQ(telephone->find('/'), std::string::npos) << code;  // the reader cuts at "/"
        EXPECT_NE(access.find("<dt>その他の情報</dt>"), std::string::npos) << code;
    }
}

TEST(SampleSite, SameSeedSameSiteOtherSeedOtherSite) {
    const test::SampleSite first({"--seed", "7"});
    const test::SampleSite again({"--seed", "7"});
    const test::SampleSite other({"--seed", "8"});
    Fetch fetch;
    // Covers both a list page and an access page, so the seed must steer list order and venue
    // details alike.
    for (const std::string& path : {ListPath(27), std::string("/wedding/kv27a005/access/")}) {
        const std::string page = fetch(first.Root() + path);
        EXPECT_EQ(page, fetch(again.Root() + path)) << path;
        EXPECT_NE(page, fetch(other.Root() + path)) << path;
    }
}

// Sorted because set_difference and binary_search in the edition test need sorted ranges.
std::vector<std::string> AllCodes(const ListSummary& list) {
    std::vector<std::string> codes = list.ordinaryCodes;
    codes.insert(codes.end(), list.counterCodes.begin(), list.counterCodes.end());
    std::sort(codes.begin(), codes.end());
    return codes;
}

TEST(SampleSite, LaterEditionsDropAddAndChangeVenues) {
    const test::SampleSite first;
    const test::SampleSite second({"--edition", "2"});
    Fetch fetch;
    std::vector<std::string> dropped, added, changed;
    for (int prefecture = 1; prefecture <= 47; ++prefecture) {
        const ListSummary before = Summarise(fetch(first.Root() + ListPath(prefecture)));
        const ListSummary after = Summarise(fetch(second.Root() + ListPath(prefecture)));
        EXPECT_EQ(after.announced,
                  static_cast<int>(after.ordinaryCodes.size() + after.counterCodes.size()));
        const auto was = AllCodes(before);
        const auto is = AllCodes(after);
        // dropped collects codes listed in the first edition but not the second; the next call
        // collects the reverse into added.
        std::set_difference(was.begin(), was.end(), is.begin(), is.end(),
                            std::back_inserter(dropped));
        std::set_difference(is.begin(), is.end(), was.begin(), was.end(),
                            std::back_inserter(added));
        // Only ordinary entries listed in both editions are compared, and break records a code
        // once even if both its pages differ.
        for (const std::string& code : after.ordinaryCodes) {
            if (!std::binary_search(was.begin(), was.end(), code)) continue;
            for (const std::string& page :
                 {"/wedding/" + code + "/", "/wedding/" + code + "/access/"}) {
                if (fetch(first.Root() + page) != fetch(second.Root() + page)) {
                    changed.push_back(code);
                    break;
                }
            }
        }
    }
    EXPECT_GT(dropped.size(), 10u);
    EXPECT_GT(added.size(), 10u);
    EXPECT_GT(changed.size(), 20u);
    // A venue no longer listed has no page either; one added has.
    fetch(second.Root() + "/wedding/" + dropped.front() + "/");
    EXPECT_EQ(fetch.outcome.httpStatus, 404);
    fetch(second.Root() + "/wedding/" + added.front() + "/");
    EXPECT_EQ(fetch.outcome.httpStatus, 200);
}

// Each answered request is logged as method, path with query, and status. With five venues per
// area, kv13a009's access page is expected to be 404.
TEST(SampleSite, LogsEveryRequestItAnswers) {
    test::TempFolder folder;
    const auto log = folder / "requests.log";
    {
        const test::SampleSite site({"--venues-per-area", "5", "--request-log", log.string()});
        Fetch fetch;
        fetch(site.Root() + "/wedding/kv13a001/");
        fetch(site.Root() + "/wedding/kv13a009/access/?from=detail");
    }
    EXPECT_EQ(test::ReadBytes(log),
              "GET /wedding/kv13a001/ 200\nGET /wedding/kv13a009/access/?from=detail 404\n");
}

TEST(SampleSite, UnknownPagesAreHtml404) {
    const test::SampleSite site({"--venues-per-area", "5"});
    Fetch fetch;
    // Covers a code past the five venues per area, prefecture 48 in a code and in a list, and an
    // unknown path. Each must be a 404 that is still a full HTML page.
    for (const char* path : {"/wedding/kv13a005/", "/wedding/kv48a000/", "/nothing",
                             "/wedding/clientList/?&tdfkn=48"}) {
        const std::string page = fetch(site.Root() + path);
        EXPECT_EQ(fetch.outcome.httpStatus, 404) << path;
        EXPECT_NE(page.find("</html>"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace kavrin
