#include "cli/MessageLanguage.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "cli/Translate.h"
#include "common/settings/SettingsLocation.h"

namespace kavrin {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

bool NamesJapanese(std::string_view locale) {
    if (!locale.starts_with("ja")) return false;
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

bool SelectsJapanese(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (IsSet(value)) return NamesJapanese(value);
    }
    return false;
}

void SetUpMessageLanguage(const std::filesystem::path& catalogFolder) {
    if (!SelectsJapanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))) {
        return;  // the message locale stays "C": every message is its English id
    }
    // LANGUAGE takes the catalog's language from here; without it a user's LANGUAGE=en could
    // override the locale they asked for. gettext ignores LANGUAGE only under the locale "C",
    // so a system without a Japanese locale gets C.UTF-8, which every glibc has.
    setenv("LANGUAGE", "ja", 1);
    if (!std::setlocale(LC_MESSAGES, "")) std::setlocale(LC_MESSAGES, "C.UTF-8");
    bindtextdomain(kTextDomain, catalogFolder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

std::filesystem::path CatalogFolder() {
    return (ExecutableDirectory() / ".." / "share" / "locale").lexically_normal();
}

}  // namespace kavrin
