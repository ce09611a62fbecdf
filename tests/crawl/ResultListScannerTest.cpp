/*
 * Tests how a result list is scanned. The announced count comes from the first span whose class
 * has the form "<prefix>-indicate__number" and holds "件中". Each heading takes its venue path from
 * the line before it. Entries are counted up to the count or to the last line, and areas that
 * could not be read in full are named in the outcome. Most tests serve list pages through
 * CrawlFixture, crawl, and then check the pages requested, the CSV rows and the host's status
 * events.
 */
#include <gtest/gtest.h>

#include "crawl/CrawlRun.h"
#include "crawl/CsvWriter.h"
#include "crawl/ResultListScanner.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/crawl/Pages.h"

namespace kavrin::test {
namespace {

// Joins the crawl fixture's state with googletest's Test, so that TEST_F bodies use ServeList,
// Crawl, rows and host directly.
class ListScan : public CrawlFixture, public testing::Test {};

TEST_F(ListScan, ReadsTheAnnouncedCount) {
    struct Case {
        std::vector<std::string> lines;
        std::int32_t expected;
    };
    // 0 means no count line was found; -1 means one was found but its number was unreadable.
    // Commas are dropped (1,234 gives 1234) and tags inside the span are skipped. Text after 件中
    // makes the count unreadable, a span without 件中 is passed over, a div or a bare "-indicate"
    // class is not a count, and the first match wins (5, not 9).
    const Case cases[] = {
        {{"<span class=\"x-indicate__number\">1,234件中</span>"}, 1234},
        {{"  <span class=\"x-indicate__number\"><b>12</b>件中</span>"}, 12},
        {{"<span class=\"x-indicate__number\">1,234件中 1～30件</span>"}, -1},
        {{"<span class=\"x-indicate__number\">件中</span>"}, -1},
        {{"<span class=\"x-indicate__number\">1,234</span>",
          "<span class=\"y-indicate__number\">7件中</span>"},
         7},
        {{"<div class=\"x-indicate__number\">5件中</div>"}, 0},
        {{"<span class=\"x-indicate\">5件中</span>"}, 0},
        {{"<span class=\"a-indicate__number\">5件中</span>",
          "<span class=\"b-indicate__number\">9件中</span>"},
         5},
        {{}, 0},
    };
    ImmediateWorker worker;
    FakePageSource pages(site);
    CsvWriter csv((dir / "count.csv").string(), CsvEncoding::ShiftJis);
    // One run serves every case; ReadAnnouncedCount takes it, but no page is fetched here.
    CrawlRun run(worker, host, settings, pages, csv);
    for (const auto& c : cases)
        EXPECT_EQ(ReadAnnouncedCount(run, SplitPageLines(Lines(c.lines))), c.expected)
            << Lines(c.lines);
}

TEST_F(ListScan, TakesTheVenuePathFromTheLineBeforeEachHeading) {
    struct Case {
        std::string href;
        std::string requested;  // empty: no page read
        bool counted;
    };
    // The request keeps the first two path segments, adds a missing leading "/", collapses doubled
    // ones, drops the query and ends in "/". An href with no "/wedding/" venue is counted without
    // a page being read, and one without "?" is not counted at all.
    const Case cases[] = {
        {"/wedding/abc123/?x=1", "/wedding/abc123/", true},
        {"wedding/abc123/?x=1", "/wedding/abc123/", true},
        {"/wedding/abc/def/ghi/?q", "/wedding/abc/", true},
        {"//wedding//abc123?x", "/wedding/abc123/", true},
        {"/abc123/?x=1", "", true},
        {"/wedding/abc123/", "", false},
        {"?x=1", "", true},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case, since each case serves a different list for area 12.
        CrawlFixture f;
        f.ServeList(12, ListPage("1件中", Entry(c.href, "名前")));
        f.Crawl();
        const std::vector<std::string> expectedRequests =
            c.requested.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{std::string(kSite) + c.requested};
        // The first request is the list page itself, so only the ones after it are venue pages.
        EXPECT_EQ(std::vector<std::string>(f.site->requests.begin() + 1, f.site->requests.end()),
                  expectedRequests)
            << c.href;
        // A counted entry leaves "status 12 1/1" just before "end".
        EXPECT_EQ(f.host.events.back() == "end" &&
                      f.host.events[f.host.events.size() - 2] == "status 12 1/1",
                  c.counted)
            << c.href;
    }
}

TEST_F(ListScan, IgnoresLinesThatAreNoEntry) {
    // The two headings before the count line are not entries. Of the three after it, the one with
    // no attributes is skipped, so two count: A and C.
    ServeList(12,
              Lines({
                  "<h2 class=\"early\">too early</h2>",    // index 0
                  "  <h2 class=\"early\">too early</h2>",  // index 1
                  "<span class=\"r-indicate__number\">2件中</span>",
                  // The first quoted value is the class; the path is cut from the rest of the line.
                  "<a class=\"card\" href=\"/wedding/aaa/?x\">",
                  "<h2 class=\"n\">A</h2>",
                  "<a href=\"/wedding/bbb/?x\">",
                  "<h2>no attributes</h2>",
                  "<a href=\"/wedding/ccc/?x\">",
                  "<h2 class=\"n\">C</h2>",
              }));
    Crawl();
    // bbb is never requested, because its heading has no attributes.
    EXPECT_EQ(site->requests,
              (std::vector<std::string>{site->requests[0],
                                        std::string(kSite) + "/card\" href=\"/wedding/",
                                        std::string(kSite) + "/wedding/ccc/"}));
    EXPECT_EQ(host.events[host.events.size() - 2], "status 12 2/2");
}

TEST_F(ListScan, WritesAShortRowForACounterOnlyEntry) {
    ServeList(12, ListPage("3件中", {
                                        "<a href=\"/wedding/xyz789/?a=1\" class=\"c\"><h2 "
                                        "class=\"n\">名前&#39;s ---</h2></a>",
                                        "<a href=\"/Wedding/W1/?a=1\"><h2 class=\"n\">二</h2></a>",
                                        "<a class=\"no-link\"><h2 class=\"n\">三</h2></a>",
                                    }));
    Crawl();
    const std::string note = "カヴリン相談カウンターでのみ紹介";
    // Each entry is written from the list alone, with the note in column 4. The name keeps its
    // entity as written. The id keeps its case ("W1"), while the URL in column 27 uses "/wedding/"
    // and has no trailing "/". The entry with no link gets only its name and the note.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        Row({{0, "xyz789"},
                             {1, "名前&#39;s ---"},
                             {4, note},
                             {27, "http://site.test/wedding/xyz789"}}),
                        Row({{0, "W1"}, {1, "二"}, {4, note}, {27, "http://site.test/wedding/W1"}}),
                        Row({{1, "三"}, {4, note}}),
                    }));
    // Only the list page itself was requested.
    EXPECT_EQ(site->requests.size(), 1u);
}

TEST_F(ListScan, StopsAtTheAnnouncedCountOrAtTheLastLine) {
    std::vector<std::string> five;
    for (int i = 0; i < 5; ++i)
        five.push_back("<a href=\"/wedding/v" + std::to_string(i) + "/?a\"><h2 c=\"\">n</h2></a>");
    ServeList(0, ListPage("3件中", five));
    ServeList(1, ListPage("100件中", five));
    Crawl({0, 1});
    // Three rows come from area 0, where the count stops the scan, and five from area 1, where the
    // list runs out first.
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "setup 2", "step 0", "status 0 1/3", "status 0 2/3", "status 0 3/3",
                               "step 1", "status 1 1/100", "status 1 2/100", "status 1 3/100",
                               "status 1 4/100", "status 1 5/100", "end"}));
    // A list that ends before its count (a site that pages its results) is not read in full.
    EXPECT_EQ(IncompleteAreas(host.outcome), std::vector<std::string>{"1 read 5/100"});
}

TEST_F(ListScan, ShowsTheCountOnceAndReadsNothingWhenItIsBelowOne) {
    const auto entries = Entry("/wedding/a/?x", "A");
    ServeList(0, ListPage("0件中", entries));
    ServeList(1, ListPage("x件中", entries));
    ServeList(2, Lines(Concat({{"<p>", "<p>"}, entries})));
    Crawl({0, 1, 2, 3});  // prefecture 3 has no page at all
    EXPECT_TRUE(rows.empty());
    // Each area shows its count once with 0 done. "0件中" gives 0 and "x件中" gives -1; a page with no
    // count line gives 0, and so does area 3, whose page is missing.
    EXPECT_EQ(host.events, (std::vector<std::string>{"setup 4", "step 0", "status 0 0/0", "step 1",
                                                     "status 1 0/-1", "step 2", "status 2 0/0",
                                                     "step 3", "status 3 0/0", "end"}));
    EXPECT_EQ(host.FRowsWritten.load(), 0);
    // None of these is an empty search: venues are listed, or the list never came.
    EXPECT_EQ(IncompleteAreas(host.outcome),
              (std::vector<std::string>{"0 unread", "1 unread", "2 unread", "3 list failed"}));
}

// A list that failed is not read, whatever its body holds: neither an error page that looks
// like a list nor the part of a list that arrived before the connection broke.
TEST_F(ListScan, AListThatFailedIsNotRead) {
    const auto list =
        ListPage("2件中", Concat({Entry("/wedding/a/?x", "A"), Entry("/wedding/b/?x", "B")}));
    ServeList(0, list);
    ServeList(1, list);
    // Both failures may pass on a retry. With no retries, each list is fetched once, and its body,
    // which holds two entries, is never read.
    site->failures[ListUrl(0)] = Failed(FetchStatus::HttpError, 503, true);
    site->failures[ListUrl(1)] = Failed(FetchStatus::TransportError, 200, true);
    settings.retries = 0;
    Crawl({0, 1});
    EXPECT_EQ(site->requests, (std::vector<std::string>{ListUrl(0), ListUrl(1)}));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(IncompleteAreas(host.outcome),
              (std::vector<std::string>{"0 list failed", "1 list failed"}));
}

TEST_F(ListScan, AnEmptyListWithoutACountIsAnEmptySearch) {
    // A zero count with only a non-entry heading, and a page with neither a count nor an entry,
    // both count as searches that found nothing.
    ServeList(0, ListPage("0件中", {"<h2 class=\"heading\">検索結果</h2>"}));
    ServeList(1, Lines({"<html>", "<p>該当なし</p>", "</html>"}));
    Crawl({0, 1});
    EXPECT_TRUE(IncompleteAreas(host.outcome).empty());
    EXPECT_FALSE(host.outcome.Incomplete());
}

TEST_F(ListScan, ACancelFinishesTheEntryInHandAndStartsNoFurtherPrefecture) {
    std::vector<std::string> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back("<a href=\"/wedding/v" + std::to_string(i) +
                          "/?a\"><h2 c=\"\">n</h2></a>");
    ServeList(0, ListPage("3件中", entries));
    ServeList(1, ListPage("3件中", entries));
    // Cancelling at the first status lets the entry in hand finish, but no further entry or area
    // is started.
    host.onStatus = [this](const CrawlCounters&) { thread->Terminate(); };
    Crawl({0, 1});
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(host.events, (std::vector<std::string>{"setup 2", "step 0", "status 0 1/3", "end"}));
    EXPECT_TRUE(host.outcome.terminated);
    EXPECT_TRUE(IncompleteAreas(host.outcome).empty());  // stopped, not short
}

}  // namespace
}  // namespace kavrin::test
