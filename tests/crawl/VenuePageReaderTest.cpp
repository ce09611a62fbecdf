/*
 * Runs the crawl through CrawlFixture against pages served by path and checks the CSV row written
 * for each venue: which page text lands in which numbered field, when the access page is
 * requested, and how failed or stopped fetches shape the row. Most tests serve a search list for
 * area 12 with one or two entries, serve the venue and access pages, call Crawl, and compare rows
 * with Row(), which maps field numbers to values. Field 0 holds the code from the venue path and
 * field 27 the venue's address; both appear even when nothing else could be read. The site's
 * request log shows what was fetched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvWriter.h"
#include "crawl/VenuePageReader.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/crawl/Pages.h"

namespace kavrin::test {
namespace {

// The opening and closing lines keep body lines away from the page's ends, where later tests show
// that headings and values are cut off.
std::string Page(const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"<!DOCTYPE html>", "<html>", "<body>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</body>");
    lines.push_back("</html>");
    return Lines(lines);
}

// Shares one fixture per TEST_F case. Tests that loop over cases build a fresh CrawlFixture for
// each case instead, so served pages and rows do not carry over between cases.
class VenuePage : public CrawlFixture, public testing::Test {
protected:
    // A list with one venue at `path`, whose page is `html`.
    void Venue(const std::string& html, const std::string& path = "/wedding/abc123/") {
        // The entry's query is dropped by the crawl, so the page is served and recorded without
        // "?from=list", as field 27 shows.
        ServeList(12, ListPage("1件中", Entry(path + "?from=list", "x")));
        Serve(path, html);
    }
};

// The venue page supplies the name with its entity decoded and tags stripped, area and type split
// at the full-width slash, only the first line of the description, and the values under each dt
// label. The access page then adds address, phones, fax and hours, with full-width digits and
// punctuation narrowed.
TEST_F(VenuePage, FillsTheRecordFromTheVenueAndAccessPages) {
    // The 予約 value never appears in the row, because reading stops after 駐車場. The label " 送迎 " has
    // blanks around it and maps to no field. The "---" value becomes empty, and the empty line
    // inside 挙式スタイル leaves two blanks in the join.
    Venue(Page({
        "  <h1 class=\"venue__clientName\">Le Ciel&#39;s <b>東京</b></h1>",
        "  <div class=\"meta\">",
        "  <p class=\"venue__area\">銀座 ／ ホテル・式場</p>",
        "  <p class=\"venue-section__text\">説明の<b>一行目</b>",
        "  二行目</p>",
        "  <a href=\"/wedding/abc123/access/?tab=1\" class=\"venue_accessTel\">アクセス</a>",
        "  <dl>",
        "  <dt>挙式スタイル</dt>",
        "  <dd>",
        "  教会式",
        "",
        "  人前式",
        "  </dd>",
        "  <dt>料理料金</dt>",
        "  <dd>10,000&yen;～</dd>",
        "  <dt>持込料金</dt>",
        "  <dd>",
        "  ---",
        "  </dd>",
        "  <dt>設備</dt>",
        "  <dd>",
        "  A",
        "  &nbsp;",
        "  B",
        "  </dd>",
        "  <dt> 送迎 </dt>",
        "  <dd>なし</dd>",
        "  <dt>所在地</dt>",
        "  <dd>東京都中央区</dd>",
        "  <dt>交通</dt>",
        "  <dd>銀座駅</dd>",
        "  <dt>駐車場</dt>",
        "  <dd>あり----</dd>",
        "  <dt>予約</dt>",
        "  <dd>要</dd>",
        "  </dl>",
    }));
    // The access page's 所在地 replaces the venue page's value in field 16. The link text gives the
    // phone, and "（代表）" is cut from the fax. The second FAX番号 value, 99, does not show up in the
    // row. 〜 comes out as ～, and &nbsp; stays literal in field 26.
    Serve("/wedding/abc123/access/", Page({
                                         "<dl class=\"access\">",
                                         "<dt>所在地</dt>",
                                         "<dd>",
                                         "〒１００－０００１　東京都千代田区１－２－３",
                                         "</dd>",
                                         "<dt>無料TEL</dt>",
                                         "<dd>",
                                         "<a href=\"tel:0120000000\">0120-000-000</a>",
                                         "</dd>",
                                         "<dt>FAX番号</dt>",
                                         "<dd>",
                                         "03-0000-0001（代表）",
                                         "</dd>",
                                         "<dt>問合せ受付時間</dt>",
                                         "<dd>",
                                         "10:00〜19:00",
                                         "</dd>",
                                         "<dt><span>営業時間</span>定休日</dt>",
                                         "<dd>",
                                         "火曜定休",
                                         "</dd>",
                                         "<dt>その他の情報</dt>",
                                         "<dd>",
                                         "駐車場あり&nbsp;50台",
                                         "</dd>",
                                         "<dt>FAX番号</dt>",
                                         "<dd>",
                                         "99",
                                         "</dd>",
                                         "</dl>",
                                     }));
    Crawl();
    ASSERT_EQ(rows.size(), 1u);
    // &yen; reads back as a backslash. "あり----" shrinks to a single dash. &nbsp; between A and B
    // counts as a blank, so three blanks separate them.
    EXPECT_EQ(rows[0], Row({
                           {0, "abc123"},
                           {1, "Le Ciel's 東京"},
                           {2, "銀座"},
                           {3, "ホテル・式場"},
                           {4, "説明の一行目"},
                           {5, "教会式  人前式"},
                           {6, "10,000\\～"},
                           {9, ""},
                           {10, "A   B"},
                           {16, "〒100-0001 東京都千代田区1-2-3"},
                           {17, "銀座駅"},
                           {18, "0120-000-000"},
                           {19, "03-0000-0001"},
                           {20, "10:00～19:00"},
                           {21, "火曜定休"},
                           {25, "あり-"},
                           {26, "駐車場あり&nbsp;50台"},
                           {27, "http://site.test/wedding/abc123/"},
                       }));
    // The access link's "?tab=1" is dropped before the request.
    EXPECT_EQ(site->requests.back(), "http://site.test/wedding/abc123/access/");
    // The host's running count agrees with the single row.
    EXPECT_EQ(host.FRowsWritten.load(), 1);
}

// The name needs a class ending in __clientName inside the opening h1 tag. Area and type come from
// the line two below the heading and need text on both sides of a full-width slash; otherwise only
// the name is set. With no matching heading, none of the three is set.
TEST_F(VenuePage, NameHeadingRules) {
    struct Case {
        std::vector<std::string> body;
        std::map<int, std::string> expected;
    };
    const Case cases[] = {
        {{"<h1 class=\"a__clientName\">名</h1>", "<p>", "<p>銀座／ホテル</p>", "<p>"},
         {{1, "名"}, {2, "銀座"}, {3, "ホテル"}}},
        {{"<h1 class=\"a__clientName\">名</h1>", "<p>", "<p>銀座 ホテル</p>", "<p>"}, {{1, "名"}}},
        {{"<h1 class=\"a__clientName\">名</h1>", "<p>", "<p>／</p>", "<p>"}, {{1, "名"}}},
        {{"<h1 class=\"title\">名</h1>", "<p>", "<p>銀座／ホテル</p>", "<p>"}, {}},
        {{"<h1>名</h1 class=\"a__clientName\">", "<p>", "<p>銀座／ホテル</p>", "<p>"}, {}},
        // a second heading later on the page wins
        {{"<h1 class=\"a__clientName\">一</h1>", "", "a／b", "<h1 class=\"a__clientName\">二</h1>",
          "", "c／d"},
         {{1, "二"}, {2, "c"}, {3, "d"}}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, so no page or row from one case reaches the next.
        CrawlFixture f;
        f.ServeList(12, ListPage("1件中", Entry("/wedding/v/?x", "x")));
        f.Serve("/wedding/v/", Page(c.body));
        f.Crawl();
        auto expected = c.expected;
        // Fields 0 and 27 come from the list entry, so every case expects them.
        expected[0] = "v";
        expected[27] = "http://site.test/wedding/v/";
        ASSERT_EQ(f.rows.size(), 1u);
        EXPECT_EQ(f.rows[0], Row(expected)) << Lines(c.body);
    }
}

// Unwrapped, the heading has only one line after it, so the line two below lies past the end and
// neither name nor area is set.
TEST_F(VenuePage, AHeadingAmongTheLastTwoLinesSetsNothing) {
    Venue(Lines({"<html>", "<h1 class=\"a__clientName\">名</h1>", "x／y"}));
    Crawl();
    EXPECT_EQ(rows[0], Row({{0, "abc123"}, {27, "http://site.test/wedding/abc123/"}}));
}

// A label's value joins the lines after it with blanks, at most nine of them: 設備 gets L1 to L9 of
// twelve. The page's last line is never read, so 担当 gets A but not B.
TEST_F(VenuePage, ValueWindowsReadAtMostNineLinesAndNeverTheLastLine) {
    std::vector<std::string> lines = {"<html>", "<dt>設備</dt>"};
    for (int i = 1; i <= 12; ++i)
        lines.push_back("L" + std::to_string(i));
    lines.insert(lines.end(), {"<dt>担当</dt>", "A", "B"});
    Venue(Lines(lines));
    Crawl();
    EXPECT_EQ(rows[0], Row({{0, "abc123"},
                            {10, "L1 L2 L3 L4 L5 L6 L7 L8 L9"},
                            {23, "A"},
                            {27, "http://site.test/wedding/abc123/"}}));
}

// Two requests means the list and the venue page only; the access link after the parking value was
// never followed, and 予約 got nothing.
TEST_F(VenuePage, ParkingEndsTheScanBeforeALaterAccessLink) {
    Venue(Page({"<dt>駐車場</dt>", "<dd>有</dd>", "<dt>予約</dt>", "<dd>要</dd>",
                "<a href=\"/wedding/abc123/access/\" class=\"x_accessTel\">"}));
    Serve("/wedding/abc123/access/", Page({"<dt>所在地</dt>", "<dd>x</dd>"}));
    Crawl();
    EXPECT_EQ(rows[0], Row({{0, "abc123"}, {25, "有"}, {27, "http://site.test/wedding/abc123/"}}));
    EXPECT_EQ(site->requests.size(), 2u);
}

// The first tag has no href and is passed over. Of the two quoted links, the first wins, and its
// query and fragment are both dropped.
TEST_F(VenuePage, TheFirstQuotedAccessLinkWinsWithoutItsQuery) {
    Venue(Page({
        "<a class=x_accessTel>no quotes</a>",
        "<a href=\"/acc/1/?q=2#f\" class=\"y_accessTel\">",
        "<a href=\"/acc/2/\" class=\"z_accessTel\">",
    }));
    Crawl();
    EXPECT_EQ(site->requests.back(), "http://site.test/acc/1/");
}

// The link's value goes right behind SiteRoot; values that turn that into another host, port
// or login are not requested, are no failure, and leave the venue without an access page,
// also when a later link would be on the site.
TEST(VenuePageAccessLink, OnlyALinkThatStaysOnTheSiteIsFetched) {
    const struct {
        std::string value;
        bool fetched;
    } cases[] = {
        {"/wedding/abc123/access/", true},
        {"/wedding/abc123/access/?tab=map", true},
        {"@127.0.0.1:18082/x/", false},
        {".other.test/x/", false},
        {":8443/x/", false},
        {"//other.test/x/", false},
        {"http://127.0.0.1:18082/x/", false},
    };
    for (const auto& c : cases) {
        CrawlFixture f;
        f.ServeList(12, ListPage("1件中", Entry("/wedding/abc123/?from=list", "x")));
        f.Serve("/wedding/abc123/",
                Page({"<dt>所在地</dt>", "<dd>venue page", "</dd>",
                      "<a href=\"" + c.value + "\" class=\"x_accessTel\">",
                      "<a href=\"/wedding/abc123/access/\" class=\"y_accessTel\">"}));
        f.Serve("/wedding/abc123/access/", Page({"<dt>所在地</dt>", "<dd>access page", "</dd>"}));
        f.Crawl();
        // Three requests are the list, the venue page and the access page. Two means the rejected
        // link ended the search, so the on-site link after it was not tried either.
        EXPECT_EQ(f.site->requests.size(), c.fetched ? 3u : 2u) << c.value;
        EXPECT_EQ(f.host.outcome.failedPages, 0) << c.value;
        ASSERT_EQ(f.rows.size(), 1u) << c.value;
        // Field 16 tells which page was read last: the access page's value replaces the venue
        // page's.
        EXPECT_EQ(f.rows[0], Row({{0, "abc123"},
                                  {16, c.fetched ? "access page" : "venue page"},
                                  {27, "http://site.test/wedding/abc123/"}}))
            << c.value;
    }
}

// The same check covers the venue page's own address: such a venue reads as having no page.
TEST_F(VenuePage, AVenuePageOffTheSiteIsNotRequested) {
    // Calls ReadVenuePage directly, so no list is fetched and an empty request log means the venue
    // page itself was not requested.
    ImmediateWorker worker;
    FakePageSource pages(site);
    CsvWriter csv((dir / "offsite.csv").string(), CsvEncoding::ShiftJis);
    CrawlRun run(worker, host, settings, pages, csv);
    // Behind the root this makes site.test a login for the host other.test.
    ReadVenuePage(run, "@other.test/wedding/abc123/");
    EXPECT_TRUE(site->requests.empty());
    EXPECT_EQ(run.FailedPages(), 0);
    // The off-site venue still gets its row, with whatever the page would have given left empty.
    EXPECT_EQ(run.RowsWritten(), 1);
}

// The /wedding/ segment is found in any case, and the code keeps the case it has in the path. No
// venue page is served here, so the row has only fields 0 and 27.
TEST_F(VenuePage, TakesTheCodeFromThePathInAnyCase) {
    ServeList(12, ListPage("1件中", Entry("/WEDDING/aBc/?x", "x")));
    Crawl();
    EXPECT_EQ(rows[0], Row({{0, "aBc"}, {27, "http://site.test/WEDDING/aBc/"}}));
}

// Venue b's transport error costs b its details but not its row, which follows a's full row; the
// failure counts once.
TEST_F(VenuePage, APageThatCannotBeFetchedStillGivesItsRow) {
    ServeList(12, ListPage("2件中", {"<a href=\"/wedding/a/?x\">", "<h2 class=\"n\">A</h2>",
                                     "<a href=\"/wedding/b/?x\">", "<h2 class=\"n\">B</h2>"}));
    Serve("/wedding/a/", Page({"<h1 class=\"v__clientName\">A</h1>", "", "t／s", "<dt>担当</dt>",
                               "<dd>田中</dd>"}));
    site->failures["http://site.test/wedding/b/"] = Failed(FetchStatus::TransportError);
    Crawl();
    EXPECT_EQ(rows, (std::vector<std::string>{
                        Row({{0, "a"},
                             {1, "A"},
                             {2, "t"},
                             {3, "s"},
                             {23, "田中"},
                             {27, "http://site.test/wedding/a/"}}),
                        Row({{0, "b"}, {27, "http://site.test/wedding/b/"}}),
                    }));
    EXPECT_EQ(host.outcome.failedPages, 1);
}

// A page that failed is no page, whatever part of it arrived and whatever its body says: an
// error page's heading is no venue's name and half a page is no venue's details. The venue
// gets the row of a venue whose page could not be reached at all.
TEST(FailedPage, ReadsAsNoPageWhateverArrived) {
    // If it were read, the look-alike page would fill name, area, type, the 担当 field and an access
    // link. The expected row has none of these, and the access page is never requested.
    const std::string venueUrl = std::string(kSite) + "/wedding/abc123/";
    const std::string lookalike =
        Page({"<h1 class=\"error__clientName\">Service Unavailable</h1>", "", "エラー／503",
              "<a href=\"/wedding/abc123/access/\" class=\"x_accessTel\">", "<dt>担当</dt>",
              "<dd>サーバー管理者</dd>"});
    struct Case {
        const char* name;
        FetchOutcome failure;
    };
    // A 404, a 503 after its retries, a transport error after a 200 status, and a file error with
    // status 200 all count as one failed page and mark the run incomplete.
    const Case cases[] = {
        {"notFound", Failed(FetchStatus::HttpError, 404)},
        {"unavailableAfterItsRetries", Failed(FetchStatus::HttpError, 503, true)},
        {"bodyCutShort", Failed(FetchStatus::TransportError, 200, true)},
        {"scratchDiskFull", Failed(FetchStatus::FileError, 200)},
    };
    for (const auto& c : cases) {
        CrawlFixture f;
        f.ServeList(12, ListPage("1件中", Entry("/wedding/abc123/?from=list", "x")));
        f.Serve("/wedding/abc123/", lookalike);
        f.Serve("/wedding/abc123/access/", Page({"<dt>FAX番号</dt>", "<dd>", "03-1", "</dd>"}));
        f.site->failures[venueUrl] = c.failure;
        f.Crawl();
        EXPECT_EQ(f.rows, std::vector<std::string>{Row({{0, "abc123"}, {27, venueUrl}})}) << c.name;
        EXPECT_EQ(
            std::count(f.site->requests.begin(), f.site->requests.end(), venueUrl + "access/"), 0)
            << c.name;
        EXPECT_EQ(f.host.outcome.failedPages, 1) << c.name;
        EXPECT_TRUE(f.host.outcome.Incomplete()) << c.name;
    }
}

// The venue page's fields stay. The access page adds nothing even though a body is served for it,
// and its failure is counted.
TEST_F(VenuePage, AnAccessPageThatFailedAddsNothing) {
    Venue(Page({"<h1 class=\"v__clientName\">A</h1>", "", "t／s",
                "<a href=\"/wedding/abc123/access/\" class=\"x_accessTel\">"}));
    Serve("/wedding/abc123/access/", Page({"<dt>FAX番号</dt>", "<dd>", "03-1", "</dd>"}));
    site->failures["http://site.test/wedding/abc123/access/"] = Failed(FetchStatus::HttpError, 404);
    Crawl();
    EXPECT_EQ(rows, std::vector<std::string>{Row({{0, "abc123"},
                                                  {1, "A"},
                                                  {2, "t"},
                                                  {3, "s"},
                                                  {27, "http://site.test/wedding/abc123/"}})});
    EXPECT_EQ(host.outcome.failedPages, 1);
}

// A stop while a venue is read, at whatever step, leaves no row for it: a half row would pass
// for a venue whose pages lack those fields. The venues read before it keep their rows.
TEST(StoppedVenue, IsNotWritten) {
    // Each case stops the run while venue b is read, either during its venue page or its access
    // page, and either during the request itself or in the retry wait after a failed try.
    const std::string a = std::string(kSite) + "/wedding/a/";
    const std::string b = std::string(kSite) + "/wedding/b/";
    struct Case {
        const char* name;
        std::string stopAt;                   // the request during which the stop comes
        std::optional<FetchOutcome> failure;  // how that request ends
        bool stopInRetryWait;  // the stop comes in the wait before its next try instead
    };
    const Case cases[] = {
        {"venuePageFetched", b, std::nullopt, false},
        {"venuePageAborted", b, Failed(FetchStatus::Aborted), false},
        {"venuePageRetryWait", b, Failed(FetchStatus::TransportError, 0, true), true},
        {"accessPageFetched", b + "access/", std::nullopt, false},
        {"accessPageAborted", b + "access/", Failed(FetchStatus::Aborted), false},
        {"accessPageRetryWait", b + "access/", Failed(FetchStatus::HttpError, 503, true), true},
    };
    for (const auto& c : cases) {
        CrawlFixture f;
        f.ServeList(
            12,
            ListPage("2件中", Concat({Entry("/wedding/a/?x", "A"), Entry("/wedding/b/?x", "B")})));
        for (const char* venue : {"a", "b"}) {
            const std::string path = std::string("/wedding/") + venue + "/";
            f.Serve(path, Page({"<h1 class=\"v__clientName\">" + std::string(venue) + "</h1>", "",
                                "t／s", "<a href=\"" + path + "access/\" class=\"x_accessTel\">"}));
            f.Serve(path + "access/", Page({"<dt>FAX番号</dt>", "<dd>", "03-1", "</dd>"}));
        }
        if (c.failure) f.site->failures[c.stopAt] = *c.failure;
        // Cases that stop in the retry wait do nothing here, so their request can fail and lead to
        // a retry.
        f.site->onRequest = [&](const std::string& url) {
            if (url == c.stopAt && !c.stopInRetryWait) f.thread->Terminate();
        };
        // A Retry count above zero in a status report means a retry is under way, so Terminate
        // falls between tries.
        f.host.onStatus = [&](const CrawlCounters& counters) {
            if (counters.Retry > 0 && c.stopInRetryWait) f.thread->Terminate();
        };
        f.Crawl();
        // Field 19 comes from a's access page, which shows that a was read in full before b was
        // stopped.
        EXPECT_EQ(f.rows, std::vector<std::string>{Row(
                              {{0, "a"}, {1, "a"}, {2, "t"}, {3, "s"}, {19, "03-1"}, {27, a}})})
            << c.name;
        EXPECT_EQ(f.host.outcome.rowsWritten, 1) << c.name;
        EXPECT_TRUE(f.host.outcome.terminated) << c.name;
    }
}

// The first venue cut short: the run wrote no row at all, and says so.
TEST_F(VenuePage, AStopDuringTheFirstVenueLeavesNoRow) {
    Venue(Page({"<h1 class=\"v__clientName\">A</h1>", "", "t／s"}));
    // Stopping on the first venue's own page request leaves the file without rows. Both the
    // outcome and the host's running count read zero.
    site->onRequest = [this](const std::string& url) {
        if (url == "http://site.test/wedding/abc123/") thread->Terminate();
    };
    Crawl();
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(host.outcome.rowsWritten, 0);
    EXPECT_EQ(host.FRowsWritten.load(), 0);
}

// A leading blank is enough to miss: " 設備" gives -1, the same as a label such as アクセス that maps to
// no field. Labels go through Utf8ToAnsi before the lookup.
TEST(VenueLabelToField, IgnoresCaseButNotBlanks) {
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi("挙式スタイル")), 5);
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi("交通")), 17);
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi("利用可能時間")), 22);
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi("駐車場")), 25);
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi(" 設備")), -1);
    EXPECT_EQ(VenueLabelToField(Utf8ToAnsi("アクセス")), -1);
}

}  // namespace
}  // namespace kavrin::test
