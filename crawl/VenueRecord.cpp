/*
 * Holds the column titles of a venue row and builds the CSV header line from them.
 */
#include "crawl/VenueRecord.h"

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
    // Empties every field so a fresh venue keeps nothing from the previous one.
    for (auto& field : fields)
        field.clear();
}

const std::string& CsvHeaderLine() {
    // Built once, on the first call: each title is converted with Utf8ToAnsi, put in double quotes
    // and joined by commas.
    static const std::string header = [] {
        std::string line;
        for (const std::string_view title : kVenueColumnTitles) {
            if (!line.empty()) line += ',';
            line += '"' + Utf8ToAnsi(title) + '"';
        }
        return line;
    }();
    return header;
}

}  // namespace kavrin
