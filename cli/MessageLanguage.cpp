#include "cli/MessageLanguage.h"

#include <clocale>
#include <cstdlib>

#include "cli/Translate.h"
#include "common/settings/SettingsLocation.h"
#include "common/text/UserLanguage.h"

namespace kavrin {

void SetUpMessageLanguage(const std::filesystem::path& catalogFolder) {
    if (!EnvironmentSelectsJapanese()) {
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
