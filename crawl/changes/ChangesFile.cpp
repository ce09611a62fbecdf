/*
 * Builds and writes the changes CSV beside the output. ChangeCells makes seven cells from a
 * Change, putting only the kind and column title into the target encoding, because the values
 * already arrive in the output's form. ChangesFileText assembles the header and lines with every
 * field quoted. WriteChangesFile stores the text through a part file that replaces the target.
 * RemoveChangesFile clears a file left by an earlier run.
 */
#include "crawl/changes/ChangesFile.h"

#include <array>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/UniqueFd.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvRow.h"
#include "crawl/PartFile.h"

namespace kavrin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view KindName(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Added:
            return "新規";
        case ChangeKind::Gone:
            return "掲載終了";
        case ChangeKind::Changed:
            return "変更";
        case ChangeKind::Unconfirmed:
            return "未確認";
    }
    return {};
}

// One of the file's own (UTF-8) words in its encoding.
std::string Word(std::string_view utf8, CsvEncoding encoding) {
    return encoding == CsvEncoding::Utf8 ? std::string(utf8) : Utf8ToAnsi(utf8);
}

}  // namespace

const std::array<std::string_view, kChangeColumnCount> kChangeColumnTitles = {
    "区分", "式場コード", "式場名称", "エリア", "項目", "変更前", "変更後",
};

std::filesystem::path ChangesFilePath(const std::filesystem::path& output) {
    // For example, /out/venues.csv gives /out/venues_変更.csv; stem drops only the last extension.
    return output.parent_path() / (output.stem().string() + "_変更.csv");
}

std::array<std::string, kChangeColumnCount> ChangeCells(const Change& change, CsvEncoding words) {
    // A whole-venue change (column -1) leaves the 項目 cell empty.
    return {
        Word(KindName(change.kind), words),
        change.code,
        change.name,
        change.area,
        change.column < 0
            ? std::string()
            : Word(kVenueColumnTitles[static_cast<std::size_t>(change.column)], words),
        change.before,
        change.after,
    };
}

std::string ChangesFileText(const std::vector<Change>& changes, CsvEncoding encoding) {
    // Only UTF-8 gets a byte-order mark; a Shift_JIS file starts directly with the header.
    std::string text(encoding == CsvEncoding::Utf8 ? kUtf8ByteOrderMark : "");
    std::string line;
    for (const std::string_view title : kChangeColumnTitles)
        AppendQuotedField(line, Word(title, encoding));
    text.append(line).append(kLineEnd);
    for (const Change& change : changes) {
        line.clear();
        for (const std::string& cell : ChangeCells(change, encoding))
            AppendQuotedField(line, cell);
        text.append(line).append(kLineEnd);
    }
    return text;
}

void RemoveChangesFile(const std::filesystem::path& path) {
    struct stat status {};
    // unlink removes a link itself, never what it points to.
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

std::optional<PartFileFailure> WriteChangesFile(const std::filesystem::path& path,
                                                std::string_view text) {
    PartFileFailure failure;
    auto part = PartFile::Create(path, failure);
    if (!part) return failure;
    // O_NOFOLLOW refuses a link placed at the part file's path, and O_TRUNC empties whatever is
    // there.
    UniqueFd fd(::open(part->Path().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid() || !WriteAll(fd.Get(), text) || !fd.Close())
        return PartFileFailure(PartFileFailure::Reason::CannotCreate, part->Path().string(), errno);
    return part->ReplaceOutput();
}

}  // namespace kavrin
