/*
 * Builds a sample wedding-venue site from a seed, with each venue's content drawn from a Prng
 * keyed by its code. Given the same seed and code, MakeVenue always returns the same venue.
 * Editions 2 and up reuse those venues: they add a few per prefecture, drop some and alter others,
 * using separate Prng streams keyed by the edition number. The generated text carries the site's
 * quirks on purpose: HTML entities, both tilde characters, full-width digits, and characters
 * outside code page 932.
 */
#include "tools/sample-site/SiteData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace kavrin::sample {

// Each call adds a fixed odd step to the state, then scrambles a copy with three xor-shift and
// multiply rounds. The sequence therefore depends only on the starting state.
std::uint64_t Prng::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Reduces a draw modulo bound, so bound must be positive. The result lies in 0..bound-1, and
// Below(10) gives a digit from 0 to 9.
int Prng::Below(int bound) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(bound));
}

// Mixing the seed into the hash start means one key gives a different stream under each site seed.
// Two venues therefore never share draws.
Prng PrngFor(std::uint64_t seed, std::string_view key) {
    std::uint64_t hash = 0xCBF29CE484222325ULL ^ seed;  // FNV-1a over the key
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return Prng(hash);
}

namespace {

struct Prefecture {
    std::string_view name;
    std::string_view city;         // the area shown under a venue's name
    std::string_view addressCity;  // the city part of an address
};

// The table is indexed by prefecture number minus one, so its order is part of every venue code
// and must not change.
constexpr std::array<Prefecture, kPrefectureCount> kPrefectures{{
    {"北海道", "札幌", "札幌市中央区"},     {"青森県", "青森", "青森市"},
    {"岩手県", "盛岡", "盛岡市"},           {"宮城県", "仙台", "仙台市青葉区"},
    {"秋田県", "秋田", "秋田市"},           {"山形県", "山形", "山形市"},
    {"福島県", "郡山", "郡山市"},           {"茨城県", "水戸", "水戸市"},
    {"栃木県", "宇都宮", "宇都宮市"},       {"群馬県", "高崎", "高崎市"},
    {"埼玉県", "大宮", "さいたま市大宮区"}, {"千葉県", "舞浜", "浦安市"},
    {"東京都", "銀座", "中央区"},           {"神奈川県", "みなとみらい", "横浜市西区"},
    {"新潟県", "新潟", "新潟市中央区"},     {"富山県", "富山", "富山市"},
    {"石川県", "金沢", "金沢市"},           {"福井県", "福井", "福井市"},
    {"山梨県", "甲府", "甲府市"},           {"長野県", "軽井沢", "北佐久郡軽井沢町"},
    {"岐阜県", "岐阜", "岐阜市"},           {"静岡県", "浜松", "浜松市中区"},
    {"愛知県", "名古屋", "名古屋市中村区"}, {"三重県", "四日市", "四日市市"},
    {"滋賀県", "大津", "大津市"},           {"京都府", "京都", "京都市東山区"},
    {"大阪府", "梅田", "大阪市北区"},       {"兵庫県", "神戸", "神戸市中央区"},
    {"奈良県", "奈良", "奈良市"},           {"和歌山県", "和歌山", "和歌山市"},
    {"鳥取県", "米子", "米子市"},           {"島根県", "松江", "松江市"},
    {"岡山県", "岡山", "岡山市北区"},       {"広島県", "広島", "広島市中区"},
    {"山口県", "下関", "下関市"},           {"徳島県", "徳島", "徳島市"},
    {"香川県", "高松", "高松市"},           {"愛媛県", "松山", "松山市"},
    {"高知県", "高知", "高知市"},           {"福岡県", "博多", "福岡市博多区"},
    {"佐賀県", "佐賀", "佐賀市"},           {"長崎県", "長崎", "長崎市"},
    {"熊本県", "熊本", "熊本市中央区"},     {"大分県", "別府", "別府市"},
    {"宮崎県", "宮崎", "宮崎市"},           {"鹿児島県", "鹿児島", "鹿児島市"},
    {"沖縄県", "恩納", "国頭郡恩納村"},
}};

const std::vector<std::string> kNameCores{
    "アーヴェル", "ベルクール", "グランシア", "ルミエール", "アマンダン", "クレール",
    "ソレイユ",   "リュバン",   "エテルナ",   "フォレスト", "ブランシュ", "セレスティア",
};
const std::vector<std::string> kAreaSuffixes{"", "", "駅前", "中央", "ベイエリア", "郊外"};
const std::vector<std::string> kTowns{"本町", "栄町", "緑町", "港町", "旭町", "桜木町"};
const std::vector<std::string> kTilde{"〜", "～"};  // U+301C and U+FF5E both occur

// A hall type (ht code) with the style text and name patterns that go with it.
struct HallType {
    std::string code;
    std::string style;
    std::string namePattern;  // "%s" is the core word
};
// Code "011" appears twice with different styles and name patterns. A venue's hall type code
// therefore does not fix its name shape.
const std::vector<HallType> kHallTypes{
    {"011", "ゲストハウス", "%s迎賓館"}, {"011", "専門式場", "ザ・%sハウス"},
    {"012", "ホテル", "ホテル%s"},       {"013", "レストラン", "レストラン %s"},
    {"014", "挙式会場", "%sチャペル"},   {"015", "パーティスペース", "クルーズ%s"},
};
// kCeremonyCodes and kCeremonyNames are parallel: the name at each index belongs to the code at
// the same index.
const std::vector<std::string> kCeremonyCodes{"001", "002", "003", "004"};
const std::vector<std::string> kCeremonyNames{"教会式", "人前式", "神前式", "仏前式"};
const std::vector<std::string> kFeatureCodes{"021", "022", "023", "024", "025", "026", "162"};

// The pattern must contain "%s". Every kHallTypes pattern holds it exactly once.
std::string Format(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    out.replace(out.find("%s"), 2, value);
    return out;
}

// Digits as the site prints them in addresses: full-width (U+FF10..U+FF19).
std::string FullWidthDigits(int number) {
    // Each ASCII digit d becomes the three UTF-8 bytes EF BC (90+d). For example, 12 gives EF BC
    // 91 EF BC 92. Callers pass only positive numbers.
    std::string out;
    for (const char c : std::to_string(number)) {
        out += "\xEF\xBC";
        out += static_cast<char>(0x90 + (c - '0'));
    }
    return out;
}

std::string Yen(int amount) {
    return "&yen;" + WithThousands(amount);
}

// Leading zeros are allowed, so Digits(prng, 3) may give "007".
std::string Digits(Prng& prng, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += static_cast<char>('0' + prng.Below(10));
    }
    return out;
}

std::string MakeName(Prng& prng, const HallType& type) {
    const std::string& core = prng.Pick(kNameCores);
    if (prng.Chance(6)) {
        return "St. Mary&#39;s " + core;  // the site escapes the apostrophe
    }
    if (prng.Chance(4)) {
        return core + " Lovers&#39; Chapel";
    }
    return Format(type.namePattern, core);
}

std::vector<std::string> MakeDescription(Prng& prng, const Venue& venue) {
    std::string first = venue.area + "で叶える、ふたりらしいウエディング。";
    if (prng.Chance(30)) {
        first += "\xF0\x9F\x92\x92";  // U+1F492 wedding, not in CP932
    }
    if (prng.Chance(20)) {
        first += "ゲストもみんな笑顔に♡";  // U+2661, not in CP932 either
    }
    if (prng.Chance(25)) {
        return {first + "<br>",
                "季節の花に囲まれたガーデンで" + prng.Pick(kTilde) + "特別な一日を。"};
    }
    return {first};
}

std::string MakeAddress(Prng& prng, const Prefecture& prefecture) {
    return std::string(prefecture.name) + std::string(prefecture.addressCity) + prng.Pick(kTowns) +
           FullWidthDigits(1 + prng.Below(5)) + "丁目" + FullWidthDigits(1 + prng.Below(30)) +
           "－" + FullWidthDigits(1 + prng.Below(20));
}

std::string MakeDirections(Prng& prng, const Prefecture& prefecture) {
    return "JR" + std::string(prefecture.city) + "駅より徒歩" +
           FullWidthDigits(1 + prng.Below(15)) + "分";
}

std::vector<Detail> MakeVenueDetails(Prng& prng, const Venue& venue, const Prefecture& prefecture,
                                     const std::string& address) {
    // Every code here came from kCeremonyCodes in MakeVenue, so the find always succeeds. The
    // names are joined with "・", giving for example "教会式・人前式".
    std::string ceremonies;
    for (const std::string& code : venue.ceremonies) {
        const auto at = std::find(kCeremonyCodes.begin(), kCeremonyCodes.end(), code);
        ceremonies +=
            (ceremonies.empty() ? "" : "・") + kCeremonyNames[at - kCeremonyCodes.begin()];
    }
    // One tilde is drawn and shared by every range in this venue's details, so a single venue
    // never mixes the two forms there.
    const std::string& tilde = prng.Pick(kTilde);
    const int seated = 30 + 10 * prng.Below(20);
    const int food = 8000 + 1000 * prng.Below(20);

    // Detail positions matter. Index 5 is "設備" and index 10 is "その他", which the two edits below
    // rely on, so reordering this list breaks them.
    std::vector<Detail> details{
        {"挙式スタイル", {ceremonies}},
        {"料理料金", {Yen(food) + tilde + Yen(food + 10000) + "（税・サ込）"}},
        {"飲物料金", {Yen(2500 + 500 * prng.Below(6)) + tilde}},
        {"収容人数",
         {"着席" + std::to_string(seated) + "名（立食" + std::to_string(seated + 40) + "名）"}},
        {"持込料金", {prng.Chance(30) ? "---" : "衣裳：" + Yen(20000 + 5000 * prng.Below(4))}},
        {"設備", {"チャペル・披露宴会場" + std::to_string(1 + prng.Below(4)) + "室"}},
        {"宿泊施設", {prng.Chance(40) ? "---" : "あり（提携ホテル）"}},
        {"二次会", {prng.Chance(30) ? "---" : "可（" + tilde + "50名）"}},
        {"送迎", {prng.Chance(50) ? "シャトルバスあり" : "---"}},
        {"支払方法", {"現金・クレジットカード"}},
        {"その他", {prng.Chance(50) ? "ペット同伴可♡" : "---"}},
        {"所在地", {address}},
        {"交通", {MakeDirections(prng, prefecture)}},
        {"利用可能時間", {"10:00" + tilde + "22:00"}},
        {"担当", {"専属ウエディングプランナー"}},
        {"予約", {"要予約"}},
        {"駐車場",
         {prng.Chance(70) ? "あり（" + FullWidthDigits(10 + prng.Below(90)) + "台）" : "なし"}},
    };
    // This runs before the insert below, so index 5 still names "設備".
    if (prng.Chance(40)) {  // a value over several lines, with an empty and a "&nbsp;" line
        details[5].lines = {details[5].lines[0], "", "&nbsp;", "控室・更衣室あり"};
    }
    if (prng.Chance(30)) {  // a label the reader does not know, between known ones
        details.insert(details.begin() + 10, Detail{"ブライダルフェア", {"毎週土日開催"}});
    }
    return details;
}

std::vector<Detail> MakeAccessDetails(Prng& prng, const Venue& venue, const Prefecture& prefecture,
                                      const std::string& address) {
    // A non-toll-free fax repeats the telephone number with its last digit raised by one, wrapping
    // 9 to 0. For example, "03-1234-5679" gives "03-1234-5670".
    const std::string fax =
        venue.tollFree ? "0" + Digits(prng, 1) + "-" + Digits(prng, 4) + "-" + Digits(prng, 4)
                       : venue.telephone.substr(0, venue.telephone.size() - 1) +
                             std::to_string((venue.telephone.back() - '0' + 1) % 10);
    // Values 0 to 4 add "（代表）", 5 to 7 give the bare number, and 8 or 9 give "---".
    const int faxKind = prng.Below(10);
    return {
        {"所在地", {address}},
        {"アクセス",
         {MakeDirections(prng, prefecture),
          "車：高速道路ICより約" + FullWidthDigits(5 + prng.Below(25)) + "分"}},
        {venue.tollFree ? "無料TEL" : "電話番号", {venue.telephone}},
        {"FAX番号",
         {faxKind < 5   ? fax + "（代表）"
          : faxKind < 8 ? fax
                        : "---"}},
        {"問合せ受付時間",
         {"平日 11:00" + prng.Pick(kTilde) + "19:00", "土日祝 9:00" + prng.Pick(kTilde) + "20:00"}},
        {"営業時間定休日", {"10:00" + prng.Pick(kTilde) + "20:00／火曜定休"}},
        {"その他の情報", {prng.Chance(50) ? "ブライダルフェア毎週開催中" : "---"}},
    };
}

}  // namespace

// A comma goes before each digit whose distance from the end is a multiple of three. For 1234567
// (seven digits), commas fall before indices 1 and 4, giving "1,234,567".
std::string WithThousands(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// Prefecture numbers run from 1 to kPrefectureCount. Any other number makes at() throw
// std::out_of_range.
std::string_view PrefectureName(int prefecture) {
    return kPrefectures.at(static_cast<std::size_t>(prefecture - 1)).name;
}

std::string VenueCode(int prefecture, int index) {
    char code[32];
    // For example, (13, 7) gives "kv13a007". An index of 1000 or more prints with more digits.
    std::snprintf(code, sizeof code, "kv%02da%03d", prefecture, index);
    return code;
}

// Accepts only the exact form VenueCode would print. The final round-trip check rejects padded or
// signed variants such as "kv13a0007", which would otherwise parse as index 7.
std::optional<VenueId> ParseVenueCode(std::string_view code, int venuesPerArea) {
    if (code.size() < 8 || code.substr(0, 2) != "kv" || code[4] != 'a') {
        return std::nullopt;
    }
    int prefecture = 0;
    int index = 0;
    const std::string_view prefDigits = code.substr(2, 2);
    const std::string_view indexDigits = code.substr(5);
    const auto pref = std::from_chars(prefDigits.data(), prefDigits.data() + 2, prefecture);
    const auto idx =
        std::from_chars(indexDigits.data(), indexDigits.data() + indexDigits.size(), index);
    if (pref.ec != std::errc{} || pref.ptr != prefDigits.data() + 2 || idx.ec != std::errc{} ||
        idx.ptr != indexDigits.data() + indexDigits.size() || prefecture < 1 ||
        prefecture > kPrefectureCount || index < 0 || index >= venuesPerArea ||
        VenueCode(prefecture, index) != code) {
        return std::nullopt;
    }
    return VenueId{prefecture, index};
}

// The draw order below is fixed. Inserting, removing or reordering any prng call changes every
// later field of every venue.
Venue MakeVenue(std::uint64_t seed, int prefecture, int index) {
    const Prefecture& pref = kPrefectures.at(static_cast<std::size_t>(prefecture - 1));
    Venue venue;
    venue.code = VenueCode(prefecture, index);
    venue.prefecture = prefecture;
    venue.index = index;
    Prng prng = PrngFor(seed, venue.code);

    const HallType& type = prng.Pick(kHallTypes);
    venue.hallType = type.code;
    venue.style = type.style;
    venue.name = MakeName(prng, type);
    venue.area = std::string(pref.city) + prng.Pick(kAreaSuffixes);
    const int ceremonyOdds[] = {60, 50, 20, 5};
    for (std::size_t i = 0; i < kCeremonyCodes.size(); ++i) {
        if (prng.Chance(ceremonyOdds[i])) {
            venue.ceremonies.push_back(kCeremonyCodes[i]);
        }
    }
    // With no ceremony chosen, "002" is the fallback, so ceremonies is never empty.
    if (venue.ceremonies.empty()) {
        venue.ceremonies.push_back("002");
    }
    for (const std::string& feature : kFeatureCodes) {
        if (prng.Chance(35)) {
            venue.features.push_back(feature);
        }
    }
    venue.counterOnly = prng.Chance(12);
    venue.crlfLines = prng.Chance(10);
    venue.tollFree = prng.Chance(25);
    venue.telephone = venue.tollFree
                          ? "0120-" + Digits(prng, 3) + "-" + Digits(prng, 3)
                          : "0" + Digits(prng, 1) + "-" + Digits(prng, 4) + "-" + Digits(prng, 4);
    venue.description = MakeDescription(prng, venue);
    const std::string address = MakeAddress(prng, pref);
    venue.details = MakeVenueDetails(prng, venue, pref, address);
    venue.access = MakeAccessDetails(prng, venue, pref, address);
    return venue;
}

namespace {

// Keys look like "kv13a007/edition/3" or "added/13/edition/3". Edition streams therefore never
// reuse a venue's own MakeVenue stream.
Prng EditionPrng(const SiteOptions& options, std::string_view what) {
    return PrngFor(options.seed, std::string(what) + "/edition/" + std::to_string(options.edition));
}

// Returns a pointer into details, valid until that vector is resized.
Detail* FindDetail(std::vector<Detail>& details, std::string_view label) {
    const auto found = std::find_if(details.begin(), details.end(),
                                    [label](const Detail& d) { return d.label == label; });
    return found == details.end() ? nullptr : &*found;
}

// One detail of the venue made different from every earlier edition's.
void Alter(Venue& venue, Prng& prng) {
    // The mark carries a number from 2 to 10.
    const std::string mark = "（第" + std::to_string(prng.Below(9) + 2) + "版）";
    switch (prng.Below(4)) {
        case 0:
            venue.name += " アネックス";
            break;
        case 1:
            // "料理料金", "駐車場" and "問合せ受付時間" are always built by MakeVenueDetails and
            // MakeAccessDetails, so FindDetail never returns null here.
            FindDetail(venue.details, "料理料金")->lines = {Yen(9000 + 1000 * prng.Below(30)) +
                                                            "～" + mark};
            break;
        case 2:
            FindDetail(venue.details, "駐車場")->lines = {
                "あり（" + FullWidthDigits(100 + prng.Below(50)) + "台）"};
            break;
        default:
            FindDetail(venue.access, "問合せ受付時間")->lines = {"平日 10:00～18:00" + mark};
            break;
    }
}

}  // namespace

// From edition 2 on, each prefecture gains 0 to kMostAddedVenues extra venues, fixed by seed,
// edition and prefecture.
int VenueCount(const SiteOptions& options, int prefecture) {
    if (options.edition < 2) return options.venuesPerArea;
    Prng prng = EditionPrng(options, "added/" + std::to_string(prefecture));
    return options.venuesPerArea + prng.Below(kMostAddedVenues + 1);
}

// Venues at indices past venuesPerArea are new in this edition and come back unchanged. Earlier
// venues may be dropped, or altered at most once, from a stream keyed by code and edition.
std::optional<Venue> VenueInEdition(const SiteOptions& options, int prefecture, int index) {
    if (index < 0 || index >= VenueCount(options, prefecture)) return std::nullopt;
    Venue venue = MakeVenue(options.seed, prefecture, index);
    if (options.edition < 2 || index >= options.venuesPerArea) return venue;
    Prng prng = EditionPrng(options, venue.code);
    if (prng.Chance(5)) return std::nullopt;
    if (prng.Chance(10)) Alter(venue, prng);
    return venue;
}

// An empty wanted list matches every venue; otherwise at least one wanted code must be present.
// All three lists must match, and ht is checked against the venue's single hall type.
bool CategoryFilter::Matches(const Venue& venue) const {
    const auto anyOf = [](const std::vector<std::string>& wanted,
                          const std::vector<std::string>& has) {
        return wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const auto& code) {
                   return std::find(has.begin(), has.end(), code) != has.end();
               });
    };
    return anyOf(st, venue.ceremonies) && anyOf(ht, {venue.hallType}) &&
           anyOf(tkch, venue.features);
}

}  // namespace kavrin::sample
