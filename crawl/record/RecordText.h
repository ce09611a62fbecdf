#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "crawl/CsvRow.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// How the engine's Shift_JIS text is kept in a run record, and read back. This is the one
// place that knows: a record holds text as UTF-8, so that a person (or a script) can read it,
// and must give back exactly the bytes the engine had, so that a resumed run writes the very
// bytes an uninterrupted run would have written, in either output encoding.

// Text as a JSON string of its UTF-8 form; text that does not come back byte for byte from its
// UTF-8 form (a field cut inside a double-byte character, say) as an object that also holds its
// bytes: {"text": UTF-8 form, "sjis": bytes in hexadecimal}.
nlohmann::ordered_json RecordText(std::string_view sjis);
// The bytes of text kept by RecordText; nullopt when value is no such text.
std::optional<std::string> TextFromRecord(const nlohmann::ordered_json& value);

// Bytes that are not Shift_JIS text (a path in the file system's encoding): a JSON string when
// they are well-formed UTF-8, else {"hex": bytes in hexadecimal}.
nlohmann::ordered_json RecordBytes(std::string_view bytes);
std::optional<std::string> BytesFromRecord(const nlohmann::ordered_json& value);

// A venue's 28 fields as a JSON array of RecordText values, and back.
nlohmann::ordered_json FieldsToRecord(const VenueFields& fields);
std::optional<VenueFields> FieldsFromRecord(const nlohmann::ordered_json& value);

}  // namespace kavrin
