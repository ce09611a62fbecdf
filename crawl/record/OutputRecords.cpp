/*
 * Reads and rotates the record files of one output inside its locked folder. Read opens and parses
 * a record, and refuses one whose recorded output path differs from this output's. A fresh run
 * writes next.jsonl through StartFresh. AdoptFresh moves an ended run.jsonl to last.jsonl, then
 * moves the fresh record into run.jsonl. ContinueCurrent reopens run.jsonl to append after its
 * valid bytes.
 */
#include "crawl/record/OutputRecords.h"

#include <cerrno>

namespace kavrin {

RecordRead OutputRecords::Read(std::string_view name) const {
    RecordRead read;
    int error = 0;
    UniqueFd fd = folder_.OpenForReading(name, error);
    if (fd.Valid()) {
        read = RunRecordReader::Read(std::move(fd));
    } else {
        // ENOENT is told apart so that a record that was never written is not reported as
        // unreadable.
        read.problem.kind =
            error == ENOENT ? RecordProblem::Kind::Missing : RecordProblem::Kind::Unreadable;
        read.problem.error = error;
    }
    // The path is filled in even on success, for any later problem to name.
    read.problem.path = (folder_.Path() / name).string();
    // A record kept here for a different output path is not used; its problem then names that
    // other output.
    if (read.run && read.run->Settings().outputPath != output_) {
        read.problem.kind = RecordProblem::Kind::OtherOutput;
        read.problem.path = read.run->Settings().outputPath;
        read.run.reset();
    }
    return read;
}

std::optional<RunRecordWriter> OutputRecords::StartFresh(const RecordedSettings& settings,
                                                         int& error) const {
    UniqueFd fd = folder_.CreateFile(kFresh, error);
    if (!fd.Valid()) return std::nullopt;
    RunRecordWriter writer(std::move(fd), 0);
    if (!writer.Append(settings)) {
        error = writer.Error();
        // A record missing its settings line is removed so it is never adopted.
        DropFresh();
        return std::nullopt;
    }
    return writer;
}

std::optional<RunRecordWriter> OutputRecords::ContinueCurrent(const RecordedRun& current,
                                                              int& error) const {
    UniqueFd fd = folder_.OpenForWriting(kCurrent, error);
    if (!fd.Valid()) return std::nullopt;
    // The writer starts at ValidBytes, so anything after the last whole line is written over.
    RunRecordWriter writer(std::move(fd), static_cast<off_t>(current.ValidBytes()));
    if (writer.Failed()) {
        error = writer.Error();
        return std::nullopt;
    }
    return writer;
}

bool OutputRecords::AdoptFresh(int& error) const {
    const RecordRead current = ReadCurrent();
    // Only an ended current record is kept as the last; an unfinished one is replaced by the fresh
    // record's rename.
    if (current.run && current.run->Ended() && !folder_.Rename(kCurrent, kLast, error))
        return false;
    return folder_.Rename(kFresh, kCurrent, error);
}

}  // namespace kavrin
