/*
 * Picks the first non-empty of LC_ALL, LC_MESSAGES and LANG and reports whether it names Japanese.
 */
#include "common/text/UserLanguage.h"

#include <cstdlib>
#include <string_view>

namespace kavrin {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

bool NamesJapanese(std::string_view locale) {
    if (!locale.starts_with("ja")) return false;
    // The byte after "ja" must end the language part, so "ja_JP" and "ja.UTF-8" match but "jav"
    // does not.
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

bool SelectsJapanese(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // The first set value decides alone: with LC_ALL=C the result is English even when LANG
        // names Japanese.
        if (IsSet(value)) return NamesJapanese(value);
    }
    return false;
}

bool EnvironmentSelectsJapanese() {
    return SelectsJapanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace kavrin
