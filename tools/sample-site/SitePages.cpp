/*
 * Renders the sample site's pages as HTML strings: a prefecture's result list, a venue page, its
 * access page and an error page. Each public function fills one Page with the shared head and
 * header, then its own body, then the shared footer, and takes the text. Page ends every string it
 * is given with a line end chosen once, so each `<<` makes exactly one line, and venue and access
 * pages switch to CR LF when the venue asks for it. The list page gets its venues from VenueCount
 * and VenueInEdition and applies the options' count faults to its count line.
 */
#include "tools/sample-site/SitePages.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kavrin::sample {

namespace {

// Builds a page line by line; some of the site's pages end their lines with CR LF.
class Page {
public:
    // The line end is a view of one of two string literals, which live for the whole program, so
    // keeping only the view is enough.
    explicit Page(bool crlf = false) : lineEnd_(crlf ? "\r\n" : "\n") {}
    Page& operator<<(std::string_view line) {
        text_ += line;
        text_ += lineEnd_;
        return *this;
    }
    // Moves the text out rather than copying it, so call it once, after the last line.
    std::string Take() { return std::move(text_); }

private:
    std::string_view lineEnd_;
    std::string text_;
};

// Pads the prefecture to two digits: 7 gives "/wedding/clientList/?&tdfkn=07" and 13 gives
// "...=13". The list route reads tdfkn with atoi, so "07" comes back as 7.
std::string ListUrl(int prefecture) {
    const std::string code = (prefecture < 10 ? "0" : "") + std::to_string(prefecture);
    return "/wedding/clientList/?&tdfkn=" + code;
}

// Every page gets the same head; only the title differs, and it is always followed by the site
// name.
void Head(Page& page, std::string_view title) {
    page << "<!DOCTYPE html>"
         << "<html lang=\"ja\">"
         << "<head>"
         << "<meta charset=\"UTF-8\">"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         << "<meta name=\"format-detection\" content=\"telephone=no\">"
         << "<title>" + std::string(title) + "｜カヴリン</title>"
         << "<meta name=\"description\" content=\"結婚式場・ウエディング情報ならカヴリン。\">"
         << "<link rel=\"stylesheet\" href=\"/assets/css/common.css?v=20240401\">"
         << "<link rel=\"stylesheet\" href=\"/assets/css/page.css?v=20240401\">"
         << "<link rel=\"icon\" href=\"/favicon.ico\">"
         << "<script src=\"/assets/js/vendor.js?v=20240401\" defer></script>"
         << "<script src=\"/assets/js/app.js?v=20240401\" defer></script>"
         << "<script>"
         << "  window.dataLayer = window.dataLayer || [];"
         << "  function gtag(){dataLayer.push(arguments);}"
         << "  gtag('js', new Date());"
         << "</script>"
         << "</head>";
}

// The page top: logo, global navigation and the prefecture menu (every prefecture).
void Header(Page& page, bool logoAsHeading) {
    // Opens body, the wrapper and main, which Footer closes, so a page must call Header before
    // Footer.
    page << "<body>"
         << "<div class=\"l-wrapper\">"
         << "<header class=\"l-header\">"
         << "  <div class=\"l-header__inner\">";
    // The top page marks its logo as a heading; readers must not take it for a venue name.
    page << (logoAsHeading ? "<h1 class=\"l-header__logo\"><a href=\"/\">カヴリン</a></h1>"
                           : "<div class=\"l-header__logo\"><a href=\"/\">カヴリン</a></div>");
    page << "  <button class=\"l-header__menu js-menu\" type=\"button\">メニュー</button>"
         << "  </div>"
         << "  <nav class=\"l-gnav\">"
         << "    <ul class=\"l-gnav__list\">"
         << "      <li><a href=\"/wedding/\">式場を探す</a></li>"
         << "      <li><a href=\"/fair/\">ブライダルフェア</a></li>"
         << "      <li><a href=\"/dress/\">ドレス</a></li>"
         << "      <li><a href=\"/counter/\">相談カウンター</a></li>"
         << "    </ul>"
         << "  </nav>"
         << "  <div class=\"l-areaMenu\">"
         << "    <p class=\"l-areaMenu__title\">エリアから探す</p>"
         << "    <ul class=\"l-areaMenu__list\">";
    // Writes 47 links, one for each prefecture from 1 to kPrefectureCount, to that prefecture's
    // result list.
    for (int prefecture = 1; prefecture <= kPrefectureCount; ++prefecture) {
        page << "      <li><a href=\"" + ListUrl(prefecture) + "\">" +
                    std::string(PrefectureName(prefecture)) + "</a></li>";
    }
    page << "    </ul>"
         << "  </div>"
         << "</header>"
         << "<main class=\"l-main\">";
}

// Closes main and the wrapper that Header opened, then adds the keyword aside, footer links and
// the menu script.
void Footer(Page& page) {
    page << "</main>"
         << "<aside class=\"l-aside\">"
         << "<h2>人気のキーワード</h2>"  // a heading without attributes is not an entry
         << "<ul class=\"c-keywords\">";
    // Every keyword links to the same address; only the link text differs.
    for (const char* word : {"ガーデン", "チャペル", "少人数", "貸切", "駅近", "ナイトウエディング",
                             "リゾート", "和婚", "フォトウエディング", "マタニティ"}) {
        page << "  <li><a href=\"/wedding/keyword/\">" + std::string(word) + "</a></li>";
    }
    page << "</ul>"
         << "</aside>"
         << "<footer class=\"l-footer\">"
         << "  <div class=\"l-footer__links\">";
    for (const char* link : {"会社概要", "利用規約", "プライバシーポリシー", "お問い合わせ",
                             "掲載をご希望の方へ", "サイトマップ", "ヘルプ"}) {
        page << "    <a href=\"/info/\" class=\"l-footer__link\">" + std::string(link) + "</a>";
    }
    page << "  </div>"
         << "  <p class=\"l-footer__copy\"><small>&copy; Kavrin Sample Site</small></p>"
         << "</footer>"
         << "</div>"
         << "<script>"
         << "  document.querySelectorAll('.js-menu').forEach(function (b) {"
         << "    b.addEventListener('click', function () { "
            "document.body.classList.toggle('is-open'); });"
         << "  });"
         << "</script>"
         << "</body>"
         << "</html>";
}

// An ordinary entry: the link line, then the heading line the scanner keys on.
void OrdinaryEntry(Page& page, const Venue& venue, int prefecture) {
    // The link carries from=list and the unpadded prefecture behind an HTML-escaped ampersand:
    // venue kv13a004 in prefecture 13 gives "/wedding/kv13a004/?from=list&amp;tdfkn=13".
    const std::string link =
        "/wedding/" + venue.code + "/?from=list&amp;tdfkn=" + std::to_string(prefecture);
    // Venues whose index is a multiple of three (0, 3, 6, ...) get the link line indented by two
    // spaces, so a list shows both forms. The name heading always gets a line of its own after the
    // link line.
    page << "<li class=\"p-clientCassette\">"
         << std::string(venue.index % 3 == 0 ? "  " : "") + "<a href=\"" + link +
                "\" class=\"p-clientCassette__link\">"
         << "<h2 class=\"p-clientCassette__name\">" + venue.name + "</h2>"
         << "<p class=\"p-clientCassette__area\">" + venue.area + "／" + venue.style + "</p>"
         << "<div class=\"p-clientCassette__photo\"><img src=\"/img/" + venue.code +
                "/main.jpg\" alt=\"\" loading=\"lazy\"></div>"
         << "<ul class=\"p-clientCassette__tags\">"
         << "  <li>" + venue.style + "</li>"
         << "</ul>"
         << "</a>"
         << "</li>";
}

// A counter-only entry: the link and its heading on one line.
void CounterEntry(Page& page, const Venue& venue) {
    // Unlike an ordinary entry, the link uses the counterCassette classes, carries from=counter
    // and no prefecture, and has no area, photo or tag lines.
    page << "<li class=\"p-clientCassette p-clientCassette--counter\">"
         << "<a href=\"/wedding/" + venue.code +
                "/?from=counter\" class=\"p-counterCassette__link\"><h2 "
                "class=\"p-counterCassette__name\">" +
                venue.name + "</h2></a>"
         << "</li>";
}

// Writes one dt line per detail, then its dd. Each of the detail's lines becomes a page line of
// its own.
void DetailList(Page& page, const std::vector<Detail>& details, std::string_view listClass,
                const Venue& venue) {
    page << "<dl class=\"" + std::string(listClass) + "\">";
    for (const Detail& detail : details) {
        page << "<dt>" + detail.label + "</dt>"
             << "<dd>";
        // For the two telephone labels the detail's own lines are ignored. The venue's telephone
        // is written as a tel: link with the hyphens removed: "03-1234-5678" becomes
        // "tel:0312345678" with "03-1234-5678" as the link text.
        if (detail.label == "電話番号" || detail.label == "無料TEL") {
            std::string digits;
            for (const char c : venue.telephone) {
                if (c != '-') {
                    digits += c;
                }
            }
            page << "<a href=\"tel:" + digits + "\">" + venue.telephone + "</a>";
        } else {
            for (const std::string& line : detail.lines) {
                page << line;
            }
        }
        page << "</dd>";
    }
    page << "</dl>";
}

// Shared by the venue page and the access page, so both carry the same h1 name, catch line and
// area line.
void VenueHeading(Page& page, const Venue& venue) {
    page << "<div class=\"p-clientHead\">"
         << "<h1 class=\"p-clientHead__clientName\">" + venue.name + "</h1>"
         << "<p class=\"p-clientHead__catch\">" + std::string(PrefectureName(venue.prefecture)) +
                "の結婚式場</p>"
         << "<p class=\"p-clientHead__area\">" + venue.area + "／" + venue.style + "</p>"
         << "</div>";
}

}  // namespace

// Indices run up to the edition's VenueCount. Indices the edition dropped give no venue and are
// skipped, and the filter is applied after that, so every number on the page is counted after
// filtering.
std::string ResultListPage(const SiteOptions& options, int prefecture,
                           const CategoryFilter& filter) {
    std::vector<Venue> listed;
    for (int index = 0; index < VenueCount(options, prefecture); ++index) {
        auto venue = VenueInEdition(options, prefecture, index);
        if (venue && filter.Matches(*venue)) {
            listed.push_back(std::move(*venue));
        }
    }
    const std::string name(PrefectureName(prefecture));
    // Tells whether this prefecture is named in one of the options' fault lists.
    const auto faulty = [prefecture](const std::vector<int>& prefectures) {
        return std::find(prefectures.begin(), prefectures.end(), prefecture) != prefectures.end();
    };
    // The count is the number of venues listed, plus 10 for a shortList prefecture: 24 listed
    // venues announce "34". WithThousands adds commas past 999. An unreadableCount prefecture then
    // replaces the count with a word that holds no digits.
    std::string count = WithThousands(listed.size() + (faulty(options.shortList) ? 10 : 0));
    if (faulty(options.unreadableCount)) count = "多数";
    Page page;
    Head(page, name + "の結婚式場一覧");
    Header(page, false);
    page << "<div class=\"c-breadcrumb\"><a href=\"/\">トップ</a> &gt; " + name + "</div>"
         << "<section class=\"p-clientList\">"
         << "<h1 class=\"p-clientList__title\">" + name + "の結婚式場・ウエディング</h1>"
         << "<div class=\"p-clientList__head\">"
         << "<h2 class=\"p-clientList__heading\">検索結果</h2>"
         // Same class as the count, but no count in it: the scanner must pass it over.
         << "<span class=\"p-result-indicate__number is-empty\">条件を変更する</span>";
    // A missingCount prefecture gets no count line at all, leaving only the is-empty span that
    // shares its class.
    if (!faulty(options.missingCount)) {
        page << "<span class=\"p-result-indicate__number\"><em>" + count + "</em>件中</span>";
    }
    page << "<span class=\"p-result-indicate__range\">1" + std::string(listed.empty() ? "" : "～") +
                std::to_string(listed.size()) + "件を表示</span>"
         << "</div>"
         << "<ul class=\"p-clientList__items\">";
    // Counter-only venues get the compact one-line entry and the rest get the ordinary entry. Both
    // keep the filtered order.
    for (const Venue& venue : listed) {
        if (venue.counterOnly) {
            CounterEntry(page, venue);
        } else {
            OrdinaryEntry(page, venue, prefecture);
        }
    }
    page << "</ul>"
         << "</section>";
    Footer(page);
    return page.Take();
}

// Uses the venue's own line ends. Its logo is an h1, so the page holds two h1 elements: the logo
// and the venue name.
std::string VenuePage(const Venue& venue) {
    Page page(venue.crlfLines);
    Head(page, venue.name);
    Header(page, true);
    VenueHeading(page, venue);
    page << "<div class=\"p-clientPhoto\">";
    // Six photos, numbered 1 to 6, each on its own line.
    for (int photo = 1; photo <= 6; ++photo) {
        page << "  <img src=\"/img/" + venue.code + "/" + std::to_string(photo) +
                    ".jpg\" alt=\"\" loading=\"lazy\">";
    }
    page << "</div>"
         << "<section class=\"p-clientIntro\">"
         << "<h2>式場の特徴</h2>";
    // The paragraph opens on the first description line and closes on the last. A single line
    // carries both tags, while several lines spread one paragraph over several page lines. With no
    // lines at all, no paragraph is written.
    for (std::size_t i = 0; i < venue.description.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == venue.description.size();
        page << (first ? "<p class=\"p-clientIntro-section__text\">" : "") + venue.description[i] +
                    (last ? "</p>" : "");
    }
    page << "<p class=\"p-plan-section__note\">※料金は目安です。</p>"
         << "</section>"
         << "<div class=\"p-clientNav\">"
         << "<a href=\"/wedding/" + venue.code +
                "/access/?from=detail\" class=\"p-clientNav_accessTel "
                "c-button\">アクセス・電話番号</a>"
         << "<a href=\"/wedding/" + venue.code +
                "/fair/\" class=\"p-clientNav__fair c-button\">ブライダルフェア</a>"
         << "</div>"
         << "<section class=\"p-clientData\">"
         << "<h2>基本情報</h2>";
    // The basic-information table, written from the venue's details.
    DetailList(page, venue.details, "p-clientData__list", venue);
    page << "</section>"
         // A second access link lower down; only the first one counts.
         << "<div class=\"p-fixedFooter\">"
         << "<a href=\"/wedding/" + venue.code +
                "/access/?from=footer\" class=\"p-fixedFooter_accessTel\">電話する</a>"
         << "</div>";
    Footer(page);
    return page.Take();
}

// Built the same way as the venue page, with the venue's line ends and a logo heading, but its
// table comes from the access details.
std::string AccessPage(const Venue& venue) {
    Page page(venue.crlfLines);
    Head(page, venue.name + "のアクセス");
    Header(page, true);
    VenueHeading(page, venue);
    page << "<section class=\"p-access\">"
         << "<h2>アクセス・電話番号</h2>"
         << "<div class=\"p-access__map\"><iframe src=\"/map/?q=" + venue.code +
                "\" loading=\"lazy\"></iframe></div>";
    DetailList(page, venue.access, "p-access__table", venue);
    page << "</section>";
    Footer(page);
    return page.Take();
}

// 404 gets the not-found title, any status from 500 up gets the busy title (503 included), and
// every other status gets the general title. The status number is also written on the page.
std::string ErrorPage(int status) {
    const std::string title = status == 404   ? "ページが見つかりません"
                              : status >= 500 ? "ただいまアクセスが集中しています"
                                              : "エラーが発生しました";
    Page page;
    Head(page, title);
    Header(page, false);
    page << "<section class=\"p-error\">"
         << "<h1 class=\"p-error__title\">" + title + "</h1>"
         << "<p class=\"p-error__status\">HTTP " + std::to_string(status) + "</p>"
         << "<p class=\"p-error__text\">お手数ですが、トップページからお探しください。</p>"
         << "</section>";
    Footer(page);
    return page.Take();
}

}  // namespace kavrin::sample
