#pragma once

// Every message kavrin-crawl prints goes through these. The English text is the message id;
// cli/po/ja.po holds the Japanese (scripts/update-po extracts the ids with xgettext).
//
//   _("text")                            a message, translated where it is used
//   N_("text")                           marks a message kept in a table; pass it through _()
//   ngettext("{1} row", "{1} rows", n)   a message with a count (plural forms)
//   Fill(_("text {1} and {2}"), {a, b})  puts values into a message: {1}, {2} ... may appear in any
//                                        order in a translation

#include <libintl.h>

#include <initializer_list>
#include <string>
#include <string_view>

#define _(text) ::gettext(text)
#define N_(text) text

namespace kavrin {

// The catalog's name: kavrin-crawl.mo.
inline constexpr const char* kTextDomain = "kavrin-crawl";

// pattern with each "{k}" replaced by the k-th value (from 1); any other text, including a "{"
// that starts no known place-holder, is kept as it is. Values are not searched again.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// ngettext(one, many, count) filled with the count as {1}, followed by the other values as {2} ...
std::string FillCount(const char* one, const char* many, long long count,
                      std::initializer_list<std::string_view> values = {});

}  // namespace kavrin
