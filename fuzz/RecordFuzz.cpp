// The run record, both ways. Text the readers can make (page text converted, kept characters
// and all, then cut anywhere as a field may be) reads back from its record form exactly, so a
// resumed run writes what an uninterrupted one would. And any bytes at all, read as a record,
// are either refused or give a run whose rows can all be visited and read again.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "common/text/SjisText.h"
#include "common/text/Utf8ToSjisText.h"
#include "crawl/record/RecordText.h"
#include "crawl/record/RunRecordReader.h"
#include "fuzz/Check.h"

namespace kavrin::fuzz {
namespace {

void CheckTextRoundTrip(FuzzedDataProvider& input) {
    const std::string utf8 = input.ConsumeRandomLengthString(512);
    const SjisText whole = Utf8ToSjisText(utf8);
    const auto size = static_cast<std::ptrdiff_t>(whole.Bytes().size());
    const std::ptrdiff_t from = input.ConsumeIntegralInRange<std::ptrdiff_t>(1, size + 1);
    const std::ptrdiff_t length = input.ConsumeIntegralInRange<std::ptrdiff_t>(0, size + 1);
    const SjisText field = SubString(whole, from, length);

    const std::string line = RecordText(field).dump();
    const auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    Require(!parsed.is_discarded(), "a recorded text is well-formed JSON");
    const std::optional<SjisText> back = TextFromRecord(parsed);
    Require(back.has_value(), "a recorded text reads back");
    Require(*back == field, "a recorded text reads back as the very text, kept characters and all");
}

void CheckAnyRecord(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const RecordRead read = RunRecordReader::Read(bytes);
    if (!read.run) {
        Require(read.problem.kind != RecordProblem::Kind::None, "a refused record says why");
        return;
    }
    const RecordedRun& run = *read.run;
    Require(run.ValidBytes() <= bytes.size(), "the readable part lies within the record");
    run.ForEachRow([&](const RecordedArea&, const ListEntry&, int, const RecordedRow& row) {
        Require(row.offset + row.length <= run.ValidBytes(), "a row's line lies within the record");
        static_cast<void>(run.RowOf(row));
    });
    static_cast<void>(run.VenuesRead());
}

}  // namespace
}  // namespace kavrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzedDataProvider input(data + 1, size - 1);
    if ((data[0] & 1) != 0)
        kavrin::fuzz::CheckTextRoundTrip(input);
    else
        kavrin::fuzz::CheckAnyRecord(input);
    return 0;
}
