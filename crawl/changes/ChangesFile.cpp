#include "crawl/changes/ChangesFile.h"

#include <array>
#include <string_view>

#include <fcntl.h>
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
constexpr std::array<std::string_view, 7> kColumnTitles = {
    "区分", "式場コード", "式場名称", "エリア", "項目", "変更前", "変更後",
};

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

std::filesystem::path ChangesFilePath(const std::filesystem::path& output) {
    return output.parent_path() / (output.stem().string() + "_変更.csv");
}

std::string ChangesFileText(const std::vector<Change>& changes, CsvEncoding encoding) {
    std::string text(encoding == CsvEncoding::Utf8 ? kUtf8ByteOrderMark : "");
    std::string line;
    for (const std::string_view title : kColumnTitles)
        AppendQuotedField(line, Word(title, encoding));
    text.append(line).append(kLineEnd);
    for (const Change& change : changes) {
        line.clear();
        AppendQuotedField(line, Word(KindName(change.kind), encoding));
        AppendQuotedField(line, change.code);
        AppendQuotedField(line, change.name);
        AppendQuotedField(line, change.area);
        AppendQuotedField(
            line,
            change.column < 0
                ? std::string()
                : Word(kVenueColumnTitles[static_cast<std::size_t>(change.column)], encoding));
        AppendQuotedField(line, change.before);
        AppendQuotedField(line, change.after);
        text.append(line).append(kLineEnd);
    }
    return text;
}

std::optional<PartFileFailure> WriteChangesFile(const std::filesystem::path& path,
                                                std::string_view text) {
    PartFileFailure failure;
    auto part = PartFile::Create(path, failure);
    if (!part) return failure;
    UniqueFd fd(::open(part->Path().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid() || !WriteAll(fd.Get(), text) || !fd.Close())
        return PartFileFailure(PartFileFailure::Reason::CannotCreate, part->Path().string(), errno);
    return part->ReplaceOutput();
}

}  // namespace kavrin
