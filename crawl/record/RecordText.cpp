/*
 * Keeps Shift_JIS text and raw bytes in JSON so that they read back byte for byte. Text that
 * survives a trip through UTF-8 is stored as a plain string. Other text also carries its bytes in
 * lowercase hexadecimal and its kept characters as [offset, length, code point] triples, whose
 * order and bounds are checked on reading. Raw bytes are a string when they are well-formed UTF-8
 * and a hex object otherwise.
 */
#include "crawl/record/RecordText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/text/Utf8Sequence.h"
#include "common/text/Utf8ToSjisText.h"

namespace kavrin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsAscii(std::string_view s) {
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Writes two lowercase digits per byte, high nibble first, so byte 0x82 becomes "82".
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

// Only lowercase digits pass, as ToHex writes them: "8A" is refused, and so is an odd length such
// as "8a0".
bool IsHex(std::string_view hex) {
    return hex.size() % 2 == 0 && hex.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (!IsHex(hex)) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // HexValue cannot give -1 here, because IsHex has already checked every digit.
        bytes += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    }
    return bytes;
}

// Steps through the text by the sequence lengths Utf8SequenceAt reports and fails on the first
// negative one; empty input counts as well-formed.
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

constexpr char32_t kLastCharacter = 0x10FFFF;

// A Unicode scalar value is at most 0x10FFFF and lies outside the surrogate range 0xD800-0xDFFF.
bool IsCharacter(std::uint64_t code) {
    return code <= kLastCharacter && (code < 0xD800 || code > 0xDFFF);
}

// The kept characters of a text of size bytes, as RecordText wrote them: in offset order, not
// overlapping, each within the bytes. nullopt when they are not so.
std::optional<std::vector<SjisText::Original>> OriginalsMember(const Json& value,
                                                               std::size_t size) {
    std::vector<SjisText::Original> originals;
    const auto member = value.find("kept");
    if (member == value.end()) return originals;
    if (!member->is_array()) return std::nullopt;
    std::size_t end = 0;
    for (const Json& item : *member) {
        if (!item.is_array() || item.size() != 3 ||
            !std::ranges::all_of(item, [](const Json& n) { return n.is_number_unsigned(); }))
            return std::nullopt;
        const auto offset = item[0].get<std::uint64_t>();
        const auto length = item[1].get<std::uint64_t>();
        const auto character = item[2].get<std::uint64_t>();
        // offset <= size is checked first, so length > size - offset cannot overflow. With size
        // 10, offset 8 and length 3 are refused while 8 and 2 pass. offset < end refuses triples
        // that overlap or come out of order.
        if (offset < end || length == 0 || offset > size || length > size - offset ||
            !IsCharacter(character))
            return std::nullopt;
        originals.push_back({static_cast<std::size_t>(offset), static_cast<std::size_t>(length),
                             static_cast<char32_t>(character)});
        end = static_cast<std::size_t>(offset + length);
    }
    return originals;
}

}  // namespace

Json RecordText(const SjisText& text) {
    // ASCII is the same in both encodings.
    if (text.Originals().empty() && IsAscii(text.Bytes())) return text.Bytes();
    std::string utf8 = ToUtf8(text);
    // The plain string is kept only when reading it back gives the same bytes and kept characters;
    // otherwise the object below holds the exact form.
    if (Utf8ToSjisText(utf8) == text) return utf8;
    Json kept = Json::object();
    kept["text"] = std::move(utf8);
    kept["sjis"] = ToHex(text.Bytes());
    if (!text.Originals().empty()) {
        Json originals = Json::array();
        for (const SjisText::Original& original : text.Originals())
            originals.push_back(
                {original.offset, original.length, static_cast<std::uint32_t>(original.character)});
        kept["kept"] = std::move(originals);
    }
    return kept;
}

std::optional<SjisText> TextFromRecord(const Json& value) {
    if (value.is_string()) {
        const auto& utf8 = value.get_ref<const std::string&>();
        // Mirrors RecordText: an ASCII string is taken as bytes directly, and anything else is
        // converted back from UTF-8.
        return IsAscii(utf8) ? SjisText(utf8) : Utf8ToSjisText(utf8);
    }
    auto bytes = HexMember(value, "sjis");
    if (!bytes) return std::nullopt;
    auto originals = OriginalsMember(value, bytes->size());
    if (!originals) return std::nullopt;
    return SjisText(std::move(*bytes), std::move(*originals));
}

Json RecordBytes(std::string_view bytes) {
    if (IsWellFormedUtf8(bytes)) return std::string(bytes);
    Json kept = Json::object();
    kept["hex"] = ToHex(bytes);
    return kept;
}

// Accepts either form RecordBytes writes; anything else, including a "hex" that is not a string,
// gives nullopt.
std::optional<std::string> BytesFromRecord(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return HexMember(value, "hex");
}

Json FieldsToRecord(const VenueFields& fields) {
    Json array = Json::array();
    for (const SjisText& field : fields)
        array.push_back(RecordText(field));
    return array;
}

std::optional<VenueFields> FieldsFromRecord(const Json& value) {
    // Refused unless the array has exactly kVenueFieldCount entries and each of them is readable
    // text.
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
