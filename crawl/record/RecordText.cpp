#include "crawl/record/RecordText.h"

#include <algorithm>

#include "common/text/Utf8Sequence.h"
#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsAscii(std::string_view s) {
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += kHexDigits[b >> 4];
        hex += kHexDigits[b & 0x0F];
    }
    return hex;
}

int HexValue(char c) {
    const auto at = kHexDigits.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool IsHex(std::string_view hex) {
    return hex.size() % 2 == 0 && hex.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (!IsHex(hex)) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    }
    return bytes;
}

bool IsWellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const int length = Utf8SequenceAt(s, i);
        if (length < 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::optional<std::string> HexMember(const Json& value, const char* name) {
    if (!value.is_object()) return std::nullopt;
    const auto member = value.find(name);
    if (member == value.end() || !member->is_string()) return std::nullopt;
    return FromHex(member->get_ref<const std::string&>());
}

}  // namespace

Json RecordText(std::string_view sjis) {
    // ASCII is the same in both encodings.
    if (IsAscii(sjis)) return std::string(sjis);
    std::string utf8 = AnsiToUtf8(sjis);
    if (Utf8ToAnsi(utf8) == sjis) return utf8;
    Json kept = Json::object();
    kept["text"] = std::move(utf8);
    kept["sjis"] = ToHex(sjis);
    return kept;
}

std::optional<std::string> TextFromRecord(const Json& value) {
    if (value.is_string()) {
        const auto& utf8 = value.get_ref<const std::string&>();
        return IsAscii(utf8) ? utf8 : Utf8ToAnsi(utf8);
    }
    return HexMember(value, "sjis");
}

Json RecordBytes(std::string_view bytes) {
    if (IsWellFormedUtf8(bytes)) return std::string(bytes);
    Json kept = Json::object();
    kept["hex"] = ToHex(bytes);
    return kept;
}

std::optional<std::string> BytesFromRecord(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return HexMember(value, "hex");
}

Json FieldsToRecord(const VenueFields& fields) {
    Json array = Json::array();
    for (const std::string& field : fields)
        array.push_back(RecordText(field));
    return array;
}

std::optional<VenueFields> FieldsFromRecord(const Json& value) {
    if (!value.is_array() || value.size() != kVenueFieldCount) return std::nullopt;
    VenueFields fields;
    for (std::size_t i = 0; i < kVenueFieldCount; ++i) {
        auto field = TextFromRecord(value[i]);
        if (!field) return std::nullopt;
        fields[i] = std::move(*field);
    }
    return fields;
}

}  // namespace kavrin
