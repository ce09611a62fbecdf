#include "crawl/record/RunRecordReader.h"

#include <algorithm>
#include <set>

namespace kavrin {

namespace {

struct Line {
    std::size_t offset;
    std::size_t length;  // without its line feed
    bool whole;          // it ends in a line feed
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            lines.push_back({at, text.size() - at, false});
            break;
        }
        lines.push_back({at, end - at, true});
        at = end + 1;
    }
    return lines;
}

RecordRead Refused(RecordProblem::Kind kind, std::size_t line = 0, int format = 0) {
    RecordRead read;
    read.problem.kind = kind;
    read.problem.line = line;
    read.problem.format = format;
    return read;
}

bool HasDuplicates(std::vector<int> indexes) {
    std::ranges::sort(indexes);
    return std::ranges::adjacent_find(indexes) != indexes.end();
}

}  // namespace

RecordRead RunRecordReader::Read(std::string text) {
    if (text.size() > kMaxRecordBytes) return Refused(RecordProblem::Kind::TooLarge);
    const std::vector<Line> lines = SplitLines(text);
    const auto lineText = [&text](const Line& line) {
        return std::string_view(text).substr(line.offset, line.length);
    };
    // The last line may have been torn or garbled by a stop while it was written.
    const auto isLast = [&lines](std::size_t i) { return i + 1 == lines.size(); };

    if (lines.empty()) return Refused(RecordProblem::Kind::Empty);
    ParsedLine first = lines[0].whole ? ParseSettingsLine(lineText(lines[0])) : ParsedLine{};
    if (!lines[0].whole || first.problem == LineProblem::NotJson ||
        first.problem == LineProblem::BadLine) {
        if (isLast(0)) return Refused(RecordProblem::Kind::Empty);
        return Refused(first.problem == LineProblem::BadLine ? RecordProblem::Kind::Damaged
                                                             : RecordProblem::Kind::NotARecord,
                       1);
    }
    if (first.problem == LineProblem::NotARecord) return Refused(RecordProblem::Kind::NotARecord);
    if (first.problem == LineProblem::UnknownFormat)
        return Refused(RecordProblem::Kind::UnknownFormat, 1, first.format);

    auto& settings = std::get<RecordedSettings>(first.line);
    if (HasDuplicates(settings.areas) || HasDuplicates(settings.categories))
        return Refused(RecordProblem::Kind::Damaged, 1);
    const std::set<int> ticked(settings.areas.begin(), settings.areas.end());
    RecordedRun run(std::string(), std::move(settings));
    run.validBytes_ = lines[0].length + 1;

    for (std::size_t i = 1; i < lines.size(); ++i) {
        ParsedLine parsed;
        parsed.problem = LineProblem::NotJson;
        if (lines[i].whole) parsed = ParseRecordLine(lineText(lines[i]));
        const int area = std::visit(
            [](const auto& fact) {
                if constexpr (requires { fact.area; }) {
                    return fact.area;
                } else {
                    return -1;
                }
            },
            parsed.line);
        if (parsed.problem == LineProblem::None &&
            (std::holds_alternative<RecordedSettings>(parsed.line) ||
             (area >= 0 && !ticked.contains(area)))) {
            parsed.problem = LineProblem::BadLine;  // a prefecture the run did not tick
        }
        if (parsed.problem != LineProblem::None) {
            if (isLast(i)) {
                run.ignoredTail_ = true;
                break;
            }
            return Refused(RecordProblem::Kind::Damaged, i + 1);
        }
        if (auto* end = std::get_if<RunEnd>(&parsed.line)) {
            run.ended_ = true;
            run.complete_ = end->complete;
        } else {
            run.ended_ = false;
        }
        if (auto* list = std::get_if<ListOutcome>(&parsed.line)) {
            RecordedArea& recorded = run.AreaFor(list->area);
            recorded.lastResult = list->result;
            recorded.done = false;
            if (list->result == ListResult::Read || list->result == ListResult::Shortfall)
                recorded.list = std::move(*list);
        } else if (auto* row = std::get_if<VenueRow>(&parsed.line)) {
            run.AreaFor(row->area).rows[RowKey(row->code, row->occurrence)] =
                RecordedRow{lines[i].offset, lines[i].length, row->kind, row->pagesFailed};
        } else if (auto* done = std::get_if<AreaDone>(&parsed.line)) {
            run.AreaFor(done->area).done = true;
        }
        run.validBytes_ = lines[i].offset + lines[i].length + 1;
    }
    text.resize(run.validBytes_);
    run.text_ = std::move(text);
    RecordRead read;
    read.run = std::move(run);
    return read;
}

}  // namespace kavrin
