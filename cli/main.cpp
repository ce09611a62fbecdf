// kavrin-crawl: the crawl without the window.
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CommandLineRequest.h"
#include "cli/CrawlCommand.h"
#include "cli/HelpText.h"
#include "cli/MessageLanguage.h"
#include "cli/Messages.h"
#include "cli/RunReport.h"
#include "cli/SettingProblemText.h"
#include "cli/Translate.h"
#include "common/settings/IniFile.h"
#include "common/settings/SettingsLocation.h"
#include "crawl/ResolveRunSettings.h"
#include "crawl/record/RecordFolder.h"

namespace {

// The help's last line: the settings file in use.
std::string SettingsFileText(const std::filesystem::path& settingsPath) {
    // An empty path gets its own message instead of an empty file name.
    if (settingsPath.empty()) return _("Settings file: none (no home folder is known)");
    return kavrin::Fill(_("Settings file: {1}"), {settingsPath.string()});
}

// Writes the program's own output (help, version); a write that fails (a full disk, a closed
// pipe) is an error as in other GNU programs, never a success.
int PrintOutput(const std::string& text) {
    // Flushing first makes a failed write show in the stream state checked next; success returns
    // kExitRowsWritten.
    std::cout << text << std::flush;
    if (std::cout) return kavrin::kExitRowsWritten;
    // errno is saved before writing to std::cerr, which could change it.
    const int error = errno;
    std::cerr << kavrin::kProgramName << ": "
              << kavrin::Fill(_("write error: {1}"), {std::strerror(error)}) << "\n";
    return kavrin::kExitInternalError;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kavrin;
    // The message language is set up first, so that even usage errors come out translated.
    SetUpMessageLanguage(CatalogFolder());
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    // A bad command line prints its message and a hint, then exits with kExitUsage before any
    // settings are read.
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << kProgramName << ": " << error->message << "\n"
                  << Fill(_("Try '{1} --help'."), {kProgramName}) << "\n";
        return kExitUsage;
    }
    const auto& options = std::get<CliOptions>(parsed);
    // Version is checked before help, so with both flags only the version is printed, and the
    // settings path is never looked up.
    if (options.showVersion) {
        return PrintOutput(std::string(kProgramName) + " " + KAVRIN_VERSION + "\n");
    }
    const auto settingsPath = SettingsFilePath();
    if (options.showHelp) {
        return PrintOutput(std::string(UsageText()) + "\n" + SettingsFileText(settingsPath) + "\n");
    }

    // Command-line options and the settings file are resolved together. Every problem found is
    // printed, not just the first, and the run exits as a usage error.
    const auto resolved = ResolveRunSettings(CommandLineRequest(options), IniFile(settingsPath));
    if (!resolved.Ready()) {
        for (const auto& problem : resolved.problems)
            std::cerr << kProgramName << ": " << SettingProblemText(problem) << "\n";
        return kExitUsage;
    }

    // A copy is needed because resolved is const; compare and recordsHome are set here outside the
    // resolution.
    CrawlSettings settings = resolved.settings;
    settings.compare = options.compare;
    settings.recordsHome = RecordsHome();
    try {
        return RunCrawlCommand(settings, {options.quiet, options.resume}, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << kProgramName << ": " << failure.what() << "\n";
        return kExitInternalError;
    }
}
