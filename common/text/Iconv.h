#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "common/text/RefusedSequences.h"

namespace kavrin {

// One iconv conversion descriptor, closed with the object. Not shareable between threads.
// For conversions without shift states only (each character converts on its own, as
// between UTF-8 and CP932): input is handed over in pieces, and refused characters are
// remembered.
class Iconv {
public:
    Iconv(const char* toCode, const char* fromCode);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts input and appends it to output. Every character the target cannot hold,
    // and every byte sequence the source does not accept, becomes one '?'; the
    // skipped character's length is given by sequenceLength(first byte). Takes time linear
    // in the input however many characters are skipped.
    void ConvertAppending(std::string_view input, std::string& output,
                          std::size_t (*sequenceLength)(unsigned char));

private:
    iconv_t descriptor_;
    RefusedSequences refused_;
};

}  // namespace kavrin
