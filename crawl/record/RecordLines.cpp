/*
 * Turns each kind of run-record fact into one compact JSON line and reads such lines back into the
 * RecordLine variant. Writing goes through the ToJson overloads, which FormatRecordLine picks with
 * std::visit. Reading parses the text into an ordered JSON object and dispatches on its "type"
 * member. It checks every member's kind and range and refuses the whole line on the first bad one.
 * Prefectures and categories are written one-based and held zero-based, and text and paths go
 * through RecordText and RecordBytes so that they come back exactly. A venue line can be read
 * without its fields by cutting them off before parsing, because the writer puts them last.
 */
#include "crawl/record/RecordLines.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "crawl/Catalog.h"
#include "crawl/record/RecordText.h"

namespace kavrin {

namespace {

using Json = nlohmann::ordered_json;

// What the first line says it is.
constexpr std::string_view kRecordMark = "kavrin run";

// Prefectures are kept by their code (1-47) and categories by their position (1-16), as the
// command line names them.
int AreaCode(int area) {
    // Prefecture indexes are held as 0-46 and written as 1-47, so index 12 is recorded as 13;
    // Index undoes this on reading.
    return area + 1;
}

// An integer member that fits in int. It is nullopt when the member is missing, is not an integer
// (a float, or a string such as "3"), or lies outside the 32-bit range, e.g. 3000000000.
std::optional<int> Number(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_number_integer()) return std::nullopt;
    const auto value = member->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Turns a one-based code in 1..count into a zero-based index: with count 47, 1 gives 0 and 47
// gives 46, while 0, 48 or a non-integer give nullopt.
std::optional<int> Index(const Json& value, std::size_t count) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto code = value.get<std::int64_t>();
    if (code < 1 || code > static_cast<std::int64_t>(count)) return std::nullopt;
    return static_cast<int>(code - 1);
}

// A missing area gives nullopt just as one out of range does, so every line that names a
// prefecture must carry a valid one.
std::optional<int> AreaMember(const Json& object) {
    const auto member = object.find("area");
    return member == object.end() ? std::nullopt : Index(*member, kPrefectureCount);
}

// The pointer points into object itself, so it is valid only while object lives and is unchanged.
const std::string* StringMember(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string()) return nullptr;
    return &member->get_ref<const std::string&>();
}

std::optional<bool> BoolMember(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_boolean()) return std::nullopt;
    return member->get<bool>();
}

// All or nothing: one bad element refuses the whole list, while an empty array gives an empty list
// rather than nullopt.
std::optional<std::vector<int>> IndexList(const Json& object, const char* name, std::size_t count) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_array()) return std::nullopt;
    std::vector<int> indexes;
    for (const Json& value : *member) {
        const auto index = Index(value, count);
        if (!index) return std::nullopt;
        indexes.push_back(*index);
    }
    return indexes;
}

// The inverse of IndexList: each index is written as its one-based code, so {0, 15} becomes [1,
// 16].
Json CodeList(const std::vector<int>& indexes) {
    Json codes = Json::array();
    for (const int index : indexes)
        codes.push_back(index + 1);
    return codes;
}

// Any kind other than Venue is written as "listed"; KindMember accepts only these two names back.
const char* KindName(RowKind kind) {
    return kind == RowKind::Venue ? "page" : "listed";
}

std::optional<RowKind> KindMember(const Json& object) {
    const std::string* name = StringMember(object, "kind");
    if (name == nullptr) return std::nullopt;
    if (*name == "page") return RowKind::Venue;
    if (*name == "listed") return RowKind::Listed;
    return std::nullopt;
}

// One table serves both directions, so ResultName and ResultMember cannot disagree, and a name
// missing from it is refused on reading.
constexpr std::pair<ListResult, std::string_view> kResultNames[] = {
    {ListResult::Read, "read"},
    {ListResult::Shortfall, "shortfall"},
    {ListResult::NotFetched, "not-fetched"},
    {ListResult::CountUnreadable, "count-unreadable"},
};

std::string_view ResultName(ListResult result) {
    for (const auto& [value, name] : kResultNames)
        if (value == result) return name;
    return {};
}

std::optional<ListResult> ResultMember(const Json& object) {
    const std::string* name = StringMember(object, "result");
    if (name == nullptr) return std::nullopt;
    for (const auto& [value, text] : kResultNames)
        if (text == *name) return value;
    return std::nullopt;
}

// The settings line is marked by "record" rather than "type", and ParseSettingsLine checks that
// mark and the format before anything else. Paths go through RecordBytes because they need not be
// UTF-8.
Json ToJson(const RecordedSettings& settings) {
    Json line = Json::object();
    line["record"] = kRecordMark;
    line["format"] = settings.format;
    line["version"] = settings.programVersion;
    line["siteRoot"] = RecordBytes(settings.siteRoot);
    line["areas"] = CodeList(settings.areas);
    line["categories"] = CodeList(settings.categories);
    line["output"] = RecordBytes(settings.outputPath);
    return line;
}

// Entries keep their list order. A path is written only when there is one, so on reading an absent
// path means an empty one.
Json ToJson(const ListOutcome& list) {
    Json entries = Json::array();
    for (const ListEntry& entry : list.entries) {
        Json item = Json::object();
        item["code"] = RecordText(SjisText(entry.code));
        item["kind"] = KindName(entry.kind);
        if (!entry.path.empty()) item["path"] = RecordText(entry.path);
        entries.push_back(std::move(item));
    }
    Json line = Json::object();
    line["type"] = "list";
    line["area"] = AreaCode(list.area);
    line["result"] = ResultName(list.result);
    line["announced"] = list.announced;
    line["entries"] = std::move(entries);
    return line;
}

Json ToJson(const VenueRow& row) {
    Json line = Json::object();
    line["type"] = "venue";
    line["area"] = AreaCode(row.area);
    line["code"] = RecordText(SjisText(row.code));
    // Occurrence 0, the first of a code, is left out and is read back as 0.
    if (row.occurrence != 0) line["occurrence"] = row.occurrence;
    line["kind"] = KindName(row.kind);
    line["failed"] = row.pagesFailed;
    // The fields must stay the last member: ReadVenueHead depends on that to skip them.
    line["fields"] = FieldsToRecord(row.fields);
    return line;
}

Json ToJson(const AreaDone& done) {
    Json line = Json::object();
    line["type"] = "done";
    line["area"] = AreaCode(done.area);
    return line;
}

Json ToJson(const RunEnd& end) {
    Json line = Json::object();
    line["type"] = "end";
    line["complete"] = end.complete;
    return line;
}

// This gives nullopt only when the member is missing or TextFromRecord refuses it.
std::optional<SjisText> TextMember(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end()) return std::nullopt;
    return TextFromRecord(*member);
}

// A venue code: the bytes it is matched by.
std::optional<std::string> CodeMember(const Json& object) {
    auto code = TextMember(object, "code");
    if (!code) return std::nullopt;
    return code->Bytes();
}

// Every member is looked up first so that one condition can refuse the line. An entry that is not
// an object, lacks a code or kind, or holds an unreadable path refuses the whole list.
std::optional<RecordLine> ReadList(const Json& object) {
    ListOutcome list;
    const auto area = AreaMember(object);
    const auto result = ResultMember(object);
    const auto announced = Number(object, "announced");
    const auto entries = object.find("entries");
    if (!area || !result || !announced || entries == object.end() || !entries->is_array())
        return std::nullopt;
    list.area = *area;
    list.result = *result;
    list.announced = *announced;
    for (const Json& item : *entries) {
        if (!item.is_object()) return std::nullopt;
        auto code = CodeMember(item);
        const auto kind = KindMember(item);
        if (!code || !kind) return std::nullopt;
        SjisText path;
        if (item.contains("path")) {
            auto text = TextMember(item, "path");
            if (!text) return std::nullopt;
            path = std::move(*text);
        }
        list.entries.push_back({std::move(*code), *kind, std::move(path)});
    }
    return list;
}

// Parses without exceptions, so malformed text comes back as a discarded value. Valid JSON that is
// not an object, such as an array or a number, is refused too.
std::optional<Json> ParseObject(std::string_view text) {
    Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return std::nullopt;
    return object;
}

// With Later, the row is returned with empty fields that were neither read nor checked. With Read,
// a missing or unreadable "fields" member refuses the line.
std::optional<RecordLine> ReadVenue(const Json& object, VenueFieldsRead read) {
    const auto area = AreaMember(object);
    auto code = CodeMember(object);
    const auto kind = KindMember(object);
    const auto failed = BoolMember(object, "failed");
    // An absent occurrence means 0; a present one must be a non-negative int.
    const auto occurrence = object.contains("occurrence") ? Number(object, "occurrence") : 0;
    if (!area || !code || !kind || !failed || !occurrence || *occurrence < 0) return std::nullopt;
    VenueRow row{*area, std::move(*code), *occurrence, *kind, *failed, {}};
    if (read == VenueFieldsRead::Later) return row;
    const auto fieldsMember = object.find("fields");
    if (fieldsMember == object.end()) return std::nullopt;
    auto fields = FieldsFromRecord(*fieldsMember);
    if (!fields) return std::nullopt;
    row.fields = std::move(*fields);
    return row;
}

// A venue's line without its fields, which the writer puts last: most of a record's bytes are
// fields, and a row is read whole only when it is needed. nullopt when the line is not laid
// out so.
std::optional<RecordLine> ReadVenueHead(std::string_view text) {
    // A quote inside a JSON string is escaped, so this can only be the member itself.
    constexpr std::string_view kFieldsMember = ",\"fields\":[";
    // For example, a line ending ...,"failed":false,"fields":["a","b"]} becomes the head
    // ...,"failed":false} once its closing brace is restored. Checking for a trailing "]}" holds
    // because the fields array is the last member.
    const std::size_t at = text.find(kFieldsMember);
    if (at == std::string_view::npos || !text.ends_with("]}")) return std::nullopt;
    std::string head(text.substr(0, at));
    head += '}';
    const auto object = ParseObject(head);
    if (!object) return std::nullopt;
    // The cut head is accepted only as a venue line; any other type goes on to the whole read.
    const std::string* type = StringMember(*object, "type");
    if (type == nullptr || *type != "venue") return std::nullopt;
    return ReadVenue(*object, VenueFieldsRead::Later);
}

// A missing or unknown type makes a bad line, not an unknown format.
std::optional<RecordLine> ReadLine(const Json& object, VenueFieldsRead fields) {
    const std::string* type = StringMember(object, "type");
    if (type == nullptr) return std::nullopt;
    if (*type == "venue") return ReadVenue(object, fields);
    if (*type == "list") return ReadList(object);
    if (*type == "done") {
        const auto area = AreaMember(object);
        if (!area) return std::nullopt;
        return AreaDone{*area};
    }
    if (*type == "end") {
        const auto complete = BoolMember(object, "complete");
        if (!complete) return std::nullopt;
        return RunEnd{*complete};
    }
    return std::nullopt;
}

}  // namespace

// dump() with no indent writes the line without spaces or line feeds, which ReadVenueHead's search
// for ,"fields":[ depends on; the added newline ends the line.
std::string FormatRecordLine(const RecordLine& line) {
    std::string text = std::visit([](const auto& fact) { return ToJson(fact).dump(); }, line);
    text += '\n';
    return text;
}

// Problems are told apart in this order. Text that is not a JSON object is NotJson. A missing or
// wrong mark, or no integer format, is NotARecord. A format other than kRunRecordFormat is
// UnknownFormat, and that format is still kept in parsed.format. A bad member is BadLine.
ParsedLine ParseSettingsLine(std::string_view text) {
    ParsedLine parsed;
    const auto object = ParseObject(text);
    if (!object) {
        parsed.problem = LineProblem::NotJson;
        return parsed;
    }
    const std::string* mark = StringMember(*object, "record");
    const auto format = Number(*object, "format");
    if (mark == nullptr || *mark != kRecordMark || !format) {
        parsed.problem = LineProblem::NotARecord;
        return parsed;
    }
    parsed.format = *format;
    if (*format != kRunRecordFormat) {
        parsed.problem = LineProblem::UnknownFormat;
        return parsed;
    }
    RecordedSettings settings;
    settings.format = *format;
    const std::string* version = StringMember(*object, "version");
    const auto siteRoot =
        object->contains("siteRoot") ? BytesFromRecord(object->at("siteRoot")) : std::nullopt;
    const auto output =
        object->contains("output") ? BytesFromRecord(object->at("output")) : std::nullopt;
    auto areas = IndexList(*object, "areas", kPrefectureCount);
    auto categories = IndexList(*object, "categories", kCategoryCount);
    if (version == nullptr || !siteRoot || !output || !areas || !categories) {
        parsed.problem = LineProblem::BadLine;
        return parsed;
    }
    settings.programVersion = *version;
    settings.siteRoot = *siteRoot;
    settings.outputPath = *output;
    settings.areas = std::move(*areas);
    settings.categories = std::move(*categories);
    parsed.line = std::move(settings);
    return parsed;
}

// With Later, a line that ReadVenueHead cannot read as a venue head is parsed whole with its
// fields checked. That way list, done and end lines, and venue lines laid out otherwise, still
// read.
ParsedLine ParseRecordLine(std::string_view text, VenueFieldsRead fields) {
    ParsedLine parsed;
    if (fields == VenueFieldsRead::Later) {
        if (auto venue = ReadVenueHead(text)) {
            parsed.line = std::move(*venue);
            return parsed;
        }
        fields = VenueFieldsRead::Read;  // not laid out as the writer does: read it whole
    }
    const auto object = ParseObject(text);
    if (!object) {
        parsed.problem = LineProblem::NotJson;
        return parsed;
    }
    auto line = ReadLine(*object, fields);
    if (!line) {
        parsed.problem = LineProblem::BadLine;
        return parsed;
    }
    parsed.line = std::move(*line);
    return parsed;
}

}  // namespace kavrin
