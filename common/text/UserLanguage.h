#pragma once

namespace kavrin {

// The language the programs' own texts (kavrin --help, kavrin-crawl's messages) are given in,
// chosen as POSIX chooses the message locale: the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty. Japanese when it names Japanese ("ja", "ja_JP.UTF-8", ...), English
// otherwise.
bool SelectsJapanese(const char* lcAll, const char* lcMessages, const char* lang);

// SelectsJapanese over this process's environment.
bool EnvironmentSelectsJapanese();

}  // namespace kavrin
