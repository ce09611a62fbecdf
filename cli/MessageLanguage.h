#pragma once

#include <filesystem>

namespace kavrin {

// The language kavrin-crawl speaks, chosen as POSIX chooses the message locale: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. Japanese when it names Japanese
// ("ja", "ja_JP.UTF-8", ...), English otherwise.
bool SelectsJapanese(const char* lcAll, const char* lcMessages, const char* lang);

// Chooses the language from the environment and opens the Japanese catalog (in catalogFolder,
// laid out as <catalogFolder>/ja/LC_MESSAGES/kavrin-crawl.mo) when it is chosen. Messages come
// out in UTF-8 whatever the locale's character set. Japanese is given even when the system
// lacks a Japanese locale. Call first thing in main, before any thread starts: it changes the
// process's message locale and environment.
void SetUpMessageLanguage(const std::filesystem::path& catalogFolder);

// <program folder>/../share/locale: the build tree's catalogs and the installed ones alike.
std::filesystem::path CatalogFolder();

}  // namespace kavrin
