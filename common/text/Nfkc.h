#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// utf8 in Unicode normalisation form NFKC, where full-width and half-width forms, compatibility
// characters and composed and decomposed letters that mean the same are one: "ＯＫ" and "OK",
// "１３" and "13", "ﾎﾃﾙ" and "ホテル". Text that is not valid UTF-8 comes back unchanged.
std::string NormalizeNfkc(std::string_view utf8);

}  // namespace kavrin
