/*
 * Checks how a venue's access page fills its row. AccessRow crawls a one-venue site whose venue
 * page sets 所在地 and 交通 and links to an access page built from the given lines, then returns the
 * row; Expected builds the matching row, keeping the venue page's values unless a case sets the
 * field. The tests cover label matching, value cutting, the nine-line limit and
 * AccessLabelToField.
 */
#include <gtest/gtest.h>

#include "common/text/Utf8ToAnsi.h"
#include "crawl/AccessPageReader.h"
#include "tests/crawl/CrawlFixture.h"
#include "tests/crawl/Pages.h"

namespace kavrin::test {
namespace {

// Crawls one venue whose page fills 所在地 and 交通 and links to an access page made of
// `access` lines; returns the venue's row.
std::string AccessRow(const std::vector<std::string>& access) {
    CrawlFixture f;
    // One list entry for area index 12, so the crawl reads exactly one venue.
    f.ServeList(12, ListPage("1件中", Entry("/wedding/v/?x", "x")));
    // The v_accessTel link leads the crawl to the access page; fields 16 and 17 come from here
    // unless the access page replaces them.
    f.Serve("/wedding/v/", Lines({"<html>", "<a href=\"/wedding/v/access/\" class=\"v_accessTel\">",
                                  "<dt>所在地</dt>", "<dd>venue address</dd>", "<dt>交通</dt>",
                                  "<dd>venue access</dd>", "</html>"}));
    // Wrapping in <html> and </html> keeps the case's last line from being the page's last line,
    // which the reader never reads.
    std::vector<std::string> lines = {"<html>"};
    lines.insert(lines.end(), access.begin(), access.end());
    lines.push_back("</html>");
    f.Serve("/wedding/v/access/", Lines(lines));
    f.Crawl();
    // An empty string when no row came out, so the comparison fails visibly.
    return f.rows.empty() ? std::string() : f.rows[0];
}

// try_emplace only fills fields the case leaves out, so a case's value, even an empty one, wins
// over the venue page's.
std::string Expected(std::map<int, std::string> fields) {
    fields.try_emplace(0, "v");
    fields.try_emplace(16, "venue address");
    fields.try_emplace(17, "venue access");
    fields.try_emplace(27, "http://site.test/wedding/v/");
    return Row(fields);
}

TEST(AccessPage, ReadsEachLabelByItsRule) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::map<int, std::string> expected;
    };
    // Field 18 is the telephone, 19 the fax, 16 the address, 17 the access text, 20 the enquiry
    // hours, 21 the opening hours and 26 other information. The run-on case shows a value on its
    // dd line does not stop the general scan, which takes the next label's text too.
    const Case cases[] = {
        {"free dial fills the telephone",
         {"<dt>無料TEL</dt>", "<dd>", "<a href=\"tel:0120000000\">0120-000-000</a>", "</dd>"},
         {{18, "0120-000-000"}}},
        {"free dial in another case is no label",
         {"<dt>無料tel</dt>", "<dd>", "<a href=\"tel:0120000000\">0120-000-000</a>", "</dd>"},
         {}},
        {"a slash in the reference cuts inside the tag",
         {"<dt>電話番号</dt>", "<dd>", "<a href=\"tel:/0300\">03-0000-0000</a>", "</dd>"},
         {{18, "<a href=\"\"tel"}}},
        {"only the first link line counts",
         {"<dt>電話番号</dt>", "<dd>", "<span>x</span>", "<a href=\"tel:1\">1</a>",
          "<a href=\"tel:2\">2</a>", "</dd>"},
         {{18, "1"}}},
        {"a link line without a slash gives nothing",
         {"<dt>電話番号</dt>", "<dd>", "<a href=\"tel:1\">1", "</dd>"},
         {{18, ""}}},
        {"no link line before the closing tag",
         {"<dt>電話番号</dt>", "<dd>03</dd>", "</dd>", "<a href=\"tel:1\">1</a>"},
         {{18, ""}}},
        {"full-width parenthesis cuts the fax",
         {"<dt>FAX番号</dt>", "<dd>", "03-0000-0001（代表）", "</dd>"},
         {{19, "03-0000-0001"}}},
        {"half-width parenthesis too",
         {"<dt>fax番号</dt>", "<dd>03-0000-0001 (代表)</dd>", "</dl>"},
         {{19, "03-0000-0001"}}},
        {"a fax without parentheses stays whole",
         {"<dt>FAX番号</dt>", "<dd>03-0000-0001</dd>", "</dl>"},
         {{19, "03-0000-0001"}}},
        {"the address gets half-width digits",
         {"<dt>所在地</dt>", "<dd>〒１２３－４５６７　東京</dd>", "</dl>"},
         {{16, "〒123-4567 東京"}}},
        {"an empty address empties the venue page's one",
         {"<dt>所在地</dt>", "<dd></dd>", "</dl>"},
         {{16, ""}}},
        {"empty lines keep their blanks; &nbsp; stays",
         {"<dt>アクセス</dt>", "<dd>", "A", "", "B&nbsp;", "</dd>"},
         {{17, "A  B&nbsp;"}}},
        {"a definition on its dd line runs on into the next label, which is still read",
         {"<dt>アクセス</dt>", "<dd>駅から5分</dd>", "<dt>電話番号</dt>", "<dd>",
          "<a href=\"tel:0\">03-0000-0000</a>", "</dd>"},
         {{17, "駅から5分 電話番号  03-0000-0000"}, {18, "03-0000-0000"}}},
        {"a label keeps matching with blanks around it",
         {"<dt> 営業時間定休日 </dt>", "<dd>月曜</dd>", "</dl>"},
         {{21, "月曜"}}},
        {"other information ends the scan",
         {"<dt>その他の情報</dt>", "<dd>x</dd>", "</dl>", "<dt>問合せ受付時間</dt>", "<dd>9時</dd>",
          "</dl>"},
         {{26, "x"}}},
        {"the last label wins",
         {"<dt>問合せ受付時間</dt>", "<dd>9時</dd>", "</dl>", "<dt>問合せ受付時間</dt>",
          "<dd>10時</dd>", "</dl>"},
         {{20, "10時"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccessRow(c.lines), Expected(c.expected)) << c.what;
}

TEST(AccessPage, GeneralValuesReadAtMostNineLinesAndNeverTheLastLine) {
    // Ten lines follow the label but only nine are joined with blanks.
    EXPECT_EQ(AccessRow({"<dt>アクセス</dt>", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                         "</dl>"}),
              Expected({{17, "1 2 3 4 5 6 7 8 9"}}));
    // The page ends with "</html>" right after "x": the last line is never read.
    EXPECT_EQ(AccessRow({"<dt>アクセス</dt>", "x"}), Expected({{17, "x"}}));
    // A label with no lines after it empties field 17.
    EXPECT_EQ(AccessRow({"<dt>アクセス</dt>"}), Expected({{17, ""}}));
}

TEST(AccessLabelToField, MapsTheSevenLabels) {
    // The labels are given in ANSI form, as the reader sees them; fax matches in either case.
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("所在地")), 16);
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("fax番号")), 19);
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("営業時間定休日")), 21);
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("その他の情報")), 26);
    // 無料TEL and 交通 map to -1: the free-dial rule is kept apart from this map, and 交通 comes from
    // the venue page.
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("無料TEL")), -1);
    EXPECT_EQ(AccessLabelToField(Utf8ToAnsi("交通")), -1);
}

}  // namespace
}  // namespace kavrin::test
