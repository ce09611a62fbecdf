// The three page readers over one page given as bytes, through the engine's page seam: the
// first byte says which reader gets the page and which encoding the CSV file has. The
// properties: the CSV file is well-formed in its encoding, and every line of it is one
// record of exactly 28 fields.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/PageLines.h"
#include "crawl/AccessPageReader.h"
#include "crawl/CrawlHost.h"
#include "crawl/CrawlRun.h"
#include "crawl/CsvReader.h"
#include "crawl/CsvWriter.h"
#include "crawl/PageSource.h"
#include "crawl/ResultListScanner.h"
#include "crawl/SearchQuery.h"
#include "crawl/VenuePageReader.h"
#include "crawl/VenueRecord.h"
#include "fuzz/Check.h"
#include "fuzz/ScratchFile.h"
#include "fuzz/TextForms.h"

namespace kavrin::fuzz {
namespace {

constexpr const char* kSite = "http://site.test";
constexpr const char* kVenuePath = "/wedding/kv13a000/";

enum class Reader { ResultList, VenuePage, AccessPage };

// Serves the page for every URL the reader under test asks for; with the result list, venue
// pages are refused so that one input is read once.
class OnePageSource : public PageSource {
public:
    OnePageSource(std::string page, std::string listUrl)
        : page_(std::move(page)), listUrl_(std::move(listUrl)) {}

    FetchOutcome Download(const std::string& url) override {
        served_ = listUrl_.empty() || url == listUrl_;
        if (!served_) return {FetchStatus::TransportError, 0, "refused"};
        return {FetchStatus::Ok, 200, {}};
    }
    PageLines LoadLines() override { return served_ ? SplitPageLines(page_) : PageLines(); }
    void RemovePage() override { served_ = false; }

private:
    std::string page_;
    std::string listUrl_;
    bool served_ = false;
};

class InlineWorker : public WorkerControl {
public:
    bool Terminated() const override { return false; }
    void Pause(std::chrono::milliseconds) override {}
    void Synchronize(const std::function<void()>& call) override { call(); }
};

class SilentHost : public CrawlHost {
public:
    void Synchronize(const std::function<void()>& call) override { call(); }
    void SetUpProgress(const CrawlCounters&) override {}
    void StepProgress(const CrawlCounters&) override {}
    void ShowStatusText(const CrawlCounters&) override {}
    void ReportEndOfRun(const RunOutcome&) override {}
};

CrawlSettings Settings(CsvEncoding encoding, const std::string& outputPath) {
    CrawlSettings settings;
    settings.siteRoot = kSite;
    settings.pause = std::chrono::milliseconds(0);
    settings.encoding = encoding;
    settings.outputPath = outputPath;
    settings.categoryTicked.fill(true);
    return settings;
}

// Reads the page with the chosen reader and returns the number of rows written.
int ReadPage(Reader reader, std::string_view page, const CrawlSettings& settings) {
    CsvWriter csv(settings.outputPath, settings.encoding);
    Require(csv.IsOpen(), "the scratch CSV file opens");
    csv.WriteHeader();
    InlineWorker worker;
    SilentHost host;
    constexpr std::int32_t kArea = 12;
    const std::string listUrl = reader == Reader::ResultList
                                    ? std::string(kSite) + "/wedding/clientList/?" +
                                          BuildSearchQuery(kArea, settings.categoryTicked)
                                    : std::string();
    OnePageSource pages(std::string(page), listUrl);
    CrawlRun run(worker, host, settings, pages, csv);
    switch (reader) {
        case Reader::ResultList:
            run.counters.CurrentArea = kArea;
            CrawlArea(run);
            break;
        case Reader::VenuePage:
            ReadVenuePage(run, SjisText(kVenuePath));
            break;
        case Reader::AccessPage:
            ReadAccessPage(run, std::string(kSite) + kVenuePath + "access/");
            run.WriteVenueRow();
            break;
    }
    Require(csv.Close(), "the scratch CSV file is written");
    return run.RowsWritten();
}

void CheckCsv(std::string bytes, CsvEncoding encoding, Reader reader, int rowsWritten) {
    if (encoding == CsvEncoding::Utf8) {
        Require(bytes.starts_with("\xEF\xBB\xBF"), "a UTF-8 file starts with a byte-order mark");
        bytes.erase(0, 3);
    }
    const bool shiftJis = encoding == CsvEncoding::ShiftJis;
    Require(shiftJis ? IsWellFormedSjis(bytes) : IsWellFormedUtf8(bytes),
            "the CSV file is well-formed in its encoding");
    for (const auto leadBytes : {LeadBytes::TrailAware, LeadBytes::Pairing}) {
        const auto records = ReadCsv(bytes, shiftJis ? leadBytes : LeadBytes::Bytes);
        Require(records.has_value(), "the CSV file is well-formed");
        Require(records->size() == static_cast<std::size_t>(rowsWritten) + 1,
                "the CSV file holds the header and one record per row written");
        for (const auto& record : *records)
            Require(record.size() == kVenueFieldCount, "every CSV record has 28 fields");
        // No page text reaches the code and address of the venue page asked for.
        if (reader == Reader::VenuePage) {
            Require(records->size() == 2, "a venue page gives one row");
            Require(records->back()[kFieldCode] == "kv13a000" &&
                        records->back()[kFieldPageUrl] == std::string(kSite) + kVenuePath,
                    "a venue row keeps the code and address of its page");
        }
    }
}

}  // namespace
}  // namespace kavrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin;
    using namespace kavrin::fuzz;
    if (size == 0) return 0;
    const Reader reader = static_cast<Reader>(data[0] % 3);
    const CsvEncoding encoding = (data[0] / 3) % 2 == 0 ? CsvEncoding::ShiftJis : CsvEncoding::Utf8;
    const std::string_view page(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string csvPath = FuzzScratch().FilePath("out.csv");
    const int rows = ReadPage(reader, page, Settings(encoding, csvPath));
    CheckCsv(ReadWholeFile(csvPath), encoding, reader, rows);
    return 0;
}
