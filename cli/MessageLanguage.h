#pragma once

#include <filesystem>

namespace kavrin {

// Chooses the language from the environment (common/text/UserLanguage.h) and opens the Japanese
// catalog (in catalogFolder, laid out as <catalogFolder>/ja/LC_MESSAGES/kavrin-crawl.mo) when it
// is chosen. Messages, the system's error texts included, come out in UTF-8 whatever the locale's
// character set. Japanese is given even when the system
// lacks a Japanese locale. Call first thing in main, before any thread starts: it changes the
// process's message locale and environment.
void SetUpMessageLanguage(const std::filesystem::path& catalogFolder);

// <program folder>/../share/locale: the build tree's catalogs and the installed ones alike.
std::filesystem::path CatalogFolder();

}  // namespace kavrin
