#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "crawl/CrawlSettings.h"
#include "crawl/OutputFileName.h"

#include "common/text/Utf8ToSjisText.h"
#include "crawl/OutputWriter.h"
#include "crawl/VenueRecord.h"
#include "crawl/WorkbookWriter.h"

namespace kavrin::bench {

// A venue row of the sizes a venue page gives (about 1.3 KB of UTF-8), different for each
// index so that no two rows are alike.
inline VenueCells SyntheticCells(std::size_t index) {
    const std::string n = std::to_string(index);
    VenueCells cells;
    cells[0] = "kv13a" + n;
    cells[1] = "ホテル・ザ・サンプル東京ベイ" + n;
    cells[2] = "東京都";
    cells[3] = "ホテル";
    cells[4] = "海と空に抱かれたチャペルで、ふたりだけの特別な一日を。" + std::string(4, ' ') +
               "季節の食材を生かした料理と、経験豊富なスタッフが当日をお手伝いします。" + n;
    cells[5] = "キリスト教式、人前式、神前式";
    cells[6] = "12,000円〜25,000円";
    cells[7] = "3,500円〜";
    cells[8] = "着席 40〜180名";
    cells[9] = "可（持込料 3,000円）";
    cells[10] = "控室、ブライズルーム、バリアフリー、エレベーター";
    cells[11] = "あり（提携ホテル）";
    cells[12] = "可";
    cells[13] = "あり（最寄り駅より）";
    cells[14] = "現金、クレジットカード、銀行振込";
    cells[15] = "ペット同伴可（要相談）";
    cells[16] = "東京都港区芝公園1-2-" + n;
    cells[17] = "JR浜松町駅北口より徒歩5分、都営大江戸線大門駅より徒歩3分";
    cells[18] = "03-1234-5678";
    cells[19] = "03-1234-5679";
    cells[20] = "平日 11:00〜19:00／土日祝 10:00〜20:00";
    cells[21] = "10:00〜20:00／火曜日（祝日を除く）";
    cells[22] = "10:00〜22:00";
    cells[23] = "ウェディングプランナー";
    cells[24] = "要予約";
    cells[25] = "あり（100台、無料）";
    cells[26] = "最新情報は公式ページをご覧ください。";
    cells[27] = "https://venues.example.jp/wedding/kv13a" + n + "/";
    return cells;
}

// The same row as the fields the readers give the outputs.
inline VenueFields SyntheticFields(std::size_t index) {
    const VenueCells cells = SyntheticCells(index);
    VenueFields fields;
    for (std::size_t k = 0; k < kVenueFieldCount; ++k)
        fields[k] = Utf8ToSjisText(cells[k]);
    return fields;
}

// A run's output of format at path, as the engine makes it.
inline std::unique_ptr<OutputWriter> MakeOutput(OutputFormat format, const std::string& path) {
    CrawlSettings settings;
    settings.format = format;
    settings.outputPath = path;
    return MakeOutputWriter(settings);
}

// Writes rows venue rows, the fields made afresh for each as the readers make them; whether
// the file was stored whole.
inline bool WriteRows(OutputFormat format, const std::string& path, std::size_t rows) {
    const auto output = MakeOutput(format, path);
    if (!output->IsOpen()) return false;
    output->WriteHeader();
    for (std::size_t i = 0; i < rows; ++i)
        output->WriteRow(SyntheticFields(i), RowKind::Venue);
    return output->Close();
}

}  // namespace kavrin::bench
