#pragma once

#include <string>
#include <string_view>

namespace kavrin {

// The URL as it goes on the wire. Page text is Shift_JIS bytes and may hold spaces or
// control bytes; each byte below 0x21, 0x7F and every byte from 0x80 up is sent as %XX
// (upper-case hex) of that byte, so the request carries exactly the bytes the page gave.
// A "#" and everything after it name a place in the page and are never sent.
std::string EncodeRequestUrl(std::string_view url);

}  // namespace kavrin
