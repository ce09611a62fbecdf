#include "crawl/record/RunRecordReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

namespace kavrin {

namespace {

bool HasDuplicates(std::vector<int> indexes) {
    std::ranges::sort(indexes);
    return std::ranges::adjacent_find(indexes) != indexes.end();
}

int AreaOf(const RecordLine& line) {
    return std::visit(
        [](const auto& fact) {
            if constexpr (requires { fact.area; }) {
                return fact.area;
            } else {
                return -1;
            }
        },
        line);
}

}  // namespace

// Takes a record's lines in order. Whether a line is the last is known only once the next one
// (or the end) has been seen, so each line is taken one line late.
class RecordLineTaker {
public:
    explicit RecordLineTaker(RecordedRun::Source source) : source_(std::move(source)) {}

    // A whole line (without its line feed) starting at offset; false once the record is
    // refused.
    bool Line(std::string_view text, std::size_t offset) {
        if (held_ && !Take(*held_, heldOffset_, false)) return false;
        held_ = std::string(text);
        heldOffset_ = offset;
        return true;
    }

    // The end of the record: torn, the bytes after its last line feed.
    RecordRead Finish(std::string_view torn) {
        if (held_ && !Take(*held_, heldOffset_, torn.empty())) return std::move(read_);
        if (!run_) {
            if (read_.problem.kind == RecordProblem::Kind::None)
                read_.problem.kind = RecordProblem::Kind::Empty;
            return std::move(read_);
        }
        if (!torn.empty()) run_->ignoredTail_ = true;
        read_.run = std::move(run_);
        return std::move(read_);
    }

    // Why the record was refused, once Line has said it is.
    RecordRead Refusal() { return std::move(read_); }

    RecordRead Refuse(RecordProblem::Kind kind, int error = 0) {
        read_.problem.kind = kind;
        read_.problem.error = error;
        return std::move(read_);
    }

private:
    bool Refused(RecordProblem::Kind kind, std::size_t line = 0, int format = 0) {
        read_.problem.kind = kind;
        read_.problem.line = line;
        read_.problem.format = format;
        run_.reset();
        return false;
    }

    bool Take(std::string_view text, std::size_t offset, bool last) {
        ++number_;
        return number_ == 1 ? TakeSettings(text, last) : TakeFact(text, offset, last);
    }

    bool TakeSettings(std::string_view text, bool last) {
        ParsedLine first = ParseSettingsLine(text);
        switch (first.problem) {
            case LineProblem::None:
                break;
            case LineProblem::NotJson:
            case LineProblem::BadLine:
                // A header torn or garbled by a stop leaves nothing recorded.
                if (last) return Refused(RecordProblem::Kind::Empty);
                return Refused(first.problem == LineProblem::BadLine
                                   ? RecordProblem::Kind::Damaged
                                   : RecordProblem::Kind::NotARecord,
                               1);
            case LineProblem::NotARecord:
                return Refused(RecordProblem::Kind::NotARecord);
            case LineProblem::UnknownFormat:
                return Refused(RecordProblem::Kind::UnknownFormat, 1, first.format);
        }
        auto& settings = std::get<RecordedSettings>(first.line);
        if (HasDuplicates(settings.areas) || HasDuplicates(settings.categories))
            return Refused(RecordProblem::Kind::Damaged, 1);
        ticked_ = std::set<int>(settings.areas.begin(), settings.areas.end());
        run_.emplace(std::move(settings), std::move(source_));
        run_->validBytes_ = text.size() + 1;
        return true;
    }

    bool TakeFact(std::string_view text, std::size_t offset, bool last) {
        // A row's fields are read when the row is needed; those of the last line now, as a
        // stop may have garbled it.
        ParsedLine parsed =
            ParseRecordLine(text, last ? VenueFieldsRead::Read : VenueFieldsRead::Later);
        const int area = AreaOf(parsed.line);
        if (parsed.problem == LineProblem::None &&
            (std::holds_alternative<RecordedSettings>(parsed.line) ||
             (area >= 0 && !ticked_.contains(area)))) {
            parsed.problem = LineProblem::BadLine;  // a prefecture the run did not tick
        }
        if (parsed.problem != LineProblem::None) {
            if (!last) return Refused(RecordProblem::Kind::Damaged, number_);
            run_->ignoredTail_ = true;
            return true;
        }
        Apply(std::move(parsed.line), offset, text.size());
        run_->validBytes_ = offset + text.size() + 1;
        return true;
    }

    void Apply(RecordLine line, std::size_t offset, std::size_t length) {
        RecordedRun& run = *run_;
        run.ended_ = false;
        if (auto* end = std::get_if<RunEnd>(&line)) {
            run.ended_ = true;
            run.complete_ = end->complete;
        } else if (auto* list = std::get_if<ListOutcome>(&line)) {
            RecordedArea& recorded = run.AreaFor(list->area);
            recorded.lastResult = list->result;
            recorded.done = false;
            if (list->result == ListResult::Read || list->result == ListResult::Shortfall)
                recorded.list = std::move(*list);
        } else if (auto* row = std::get_if<VenueRow>(&line)) {
            run.AreaFor(row->area).rows[RowKey(row->code, row->occurrence)] =
                RecordedRow{offset, length, row->kind, row->pagesFailed};
        } else if (auto* done = std::get_if<AreaDone>(&line)) {
            run.AreaFor(done->area).done = true;
        }
    }

    RecordedRun::Source source_;
    std::optional<RecordedRun> run_;
    RecordRead read_;
    std::set<int> ticked_;
    std::optional<std::string> held_;
    std::size_t heldOffset_ = 0;
    std::size_t number_ = 0;
};

namespace {

// Feeds the taker every whole line of the bytes read; returns the bytes after the last line
// feed, or nullopt when reading failed or the record is refused (the taker then says why).
template <typename ReadSome>
std::optional<std::string> FeedLines(RecordLineTaker& taker, ReadSome readSome,
                                     RecordRead& failure) {
    std::string pending;
    std::size_t pendingOffset = 0;
    std::size_t total = 0;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = readSome(buffer, sizeof buffer);
        if (got < 0) {
            failure = taker.Refuse(RecordProblem::Kind::Unreadable, errno);
            return std::nullopt;
        }
        if (got == 0) return pending;
        total += static_cast<std::size_t>(got);
        if (total > kMaxRecordBytes) {
            failure = taker.Refuse(RecordProblem::Kind::TooLarge);
            return std::nullopt;
        }
        // Only the new bytes are searched: a long line costs no more than its length.
        std::size_t end = pending.size();
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (; (end = pending.find('\n', end)) != std::string::npos; start = ++end) {
            if (!taker.Line(std::string_view(pending).substr(start, end - start),
                            pendingOffset + start)) {
                failure = taker.Refusal();
                return std::nullopt;
            }
        }
        pending.erase(0, start);
        pendingOffset += start;
    }
}

template <typename ReadSome>
RecordRead ReadRecord(RecordedRun::Source source, ReadSome readSome) {
    RecordLineTaker taker(std::move(source));
    RecordRead failure;
    const auto torn = FeedLines(taker, readSome, failure);
    if (!torn) return failure;
    return taker.Finish(*torn);
}

}  // namespace

RecordRead RunRecordReader::Read(std::string text) {
    const auto shared = std::make_shared<const std::string>(std::move(text));
    std::size_t at = 0;
    return ReadRecord(shared, [&shared, &at](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, shared->size() - at);
        std::copy_n(shared->data() + at, count, buffer);
        at += count;
        return static_cast<ssize_t>(count);
    });
}

RecordRead RunRecordReader::Read(UniqueFd fd) {
    const auto shared = std::make_shared<const UniqueFd>(std::move(fd));
    const int descriptor = shared->Get();
    return ReadRecord(shared, [descriptor](char* buffer, std::size_t size) {
        while (true) {
            const ssize_t got = ::read(descriptor, buffer, size);
            if (got >= 0 || errno != EINTR) return got;
        }
    });
}

}  // namespace kavrin
