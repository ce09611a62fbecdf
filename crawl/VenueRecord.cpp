#include "crawl/VenueRecord.h"

#include "common/text/StringOps.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

const std::array<std::string_view, kVenueFieldCount> kVenueColumnTitles = {
    "式場コード",     "式場名称",         "エリア",       "形式",     "特徴",
    "挙式スタイル",   "料理料金",         "飲物料金",     "収容人数", "持込料金",
    "設備",           "宿泊施設",         "二次会",       "送迎",     "支払方法",
    "その他",         "所在地",           "アクセス",     "電話番号", "FAX番号",
    "問合せ受付時間", "営業時間／定休日", "利用可能時間", "担当",     "予約",
    "駐車場",         "その他の情報",     "ページURL",
};

void ClearVenueFields(VenueFields& fields) {
    for (auto& field : fields)
        field.clear();
}

const std::string& CsvHeaderLine() {
    static const std::string header = [] {
        VenueFields titles;
        for (std::size_t i = 0; i < kVenueFieldCount; ++i)
            titles[i] = Utf8ToAnsi(kVenueColumnTitles[i]);
        return FormatCsvRow(titles);
    }();
    return header;
}

std::string FormatCsvRow(const VenueFields& fields) {
    std::string row;
    for (const auto& field : fields) {
        if (!row.empty()) row += ',';
        row += '"';
        // A quote is a single byte that never occurs inside a Shift_JIS character.
        for (const char c : field) {
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    return row;
}

std::string CleanVenueRow(std::string_view row, std::string_view yen) {
    return StringReplace(StringReplace(row, "---", ""), "&yen;", yen);
}

}  // namespace kavrin
