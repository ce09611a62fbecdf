#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "common/text/SjisText.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// How the engine's text is kept in a run record, and read back. This is the one place that
// knows: a record holds text as UTF-8, with the characters the site wrote, so that a person
// (or a script) can read it; and it must give back exactly the text the engine had, bytes and
// kept characters alike, so that a resumed run writes the very output an uninterrupted run
// would have written, in every format.

// Text as a JSON string of its UTF-8 form (ToUtf8) when reading that form again
// (Utf8ToSjisText) gives the same text. Any other text (a field cut inside a double-byte
// character, say, or one that lost a kept character to a cut) is an object that also holds
// what rebuilds it: {"text": UTF-8 form, "sjis": bytes in hexadecimal, "kept": [[offset,
// length, code point], ...]} ("kept" left out when there is none).
nlohmann::ordered_json RecordText(const SjisText& text);
// The text kept by RecordText; nullopt when value is no such text.
std::optional<SjisText> TextFromRecord(const nlohmann::ordered_json& value);

// Bytes that are not Shift_JIS text (a path in the file system's encoding): a JSON string when
// they are well-formed UTF-8, else {"hex": bytes in hexadecimal}.
nlohmann::ordered_json RecordBytes(std::string_view bytes);
std::optional<std::string> BytesFromRecord(const nlohmann::ordered_json& value);

// A venue's 28 fields as a JSON array of RecordText values, and back.
nlohmann::ordered_json FieldsToRecord(const VenueFields& fields);
std::optional<VenueFields> FieldsFromRecord(const nlohmann::ordered_json& value);

}  // namespace kavrin
