// kavrin-crawl: the crawl without the window.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CrawlCommand.h"
#include "cli/HelpText.h"
#include "cli/MessageLanguage.h"
#include "cli/Messages.h"
#include "cli/RunReport.h"
#include "cli/RunSetup.h"
#include "cli/Translate.h"
#include "common/settings/IniFile.h"
#include "common/settings/SettingsLocation.h"
#include "crawl/record/RecordFolder.h"

namespace {

// The help's last line: the settings file in use.
std::string SettingsFileText(const std::filesystem::path& settingsPath) {
    if (settingsPath.empty()) return _("Settings file: none (no home folder is known)");
    return kavrin::Fill(_("Settings file: {1}"), {settingsPath.string()});
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kavrin;
    SetUpMessageLanguage(CatalogFolder());
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << kProgramName << ": " << error->message << "\n"
                  << Fill(_("Try '{1} --help'."), {kProgramName}) << "\n";
        return kExitUsage;
    }
    const auto& options = std::get<CliOptions>(parsed);
    if (options.showVersion) {
        std::cout << kProgramName << " " << KAVRIN_VERSION << "\n";
        return kExitRowsWritten;
    }
    const auto settingsPath = SettingsFilePath();
    if (options.showHelp) {
        std::cout << UsageText() << "\n" << SettingsFileText(settingsPath) << "\n";
        return kExitRowsWritten;
    }

    const IniFile settingsFile(settingsPath);
    const auto resolved = ResolveRun(options, settingsFile);
    if (const auto* error = std::get_if<UsageError>(&resolved)) {
        std::cerr << kProgramName << ": " << error->message << "\n";
        return kExitUsage;
    }

    CrawlSettings settings = std::get<CrawlSettings>(resolved);
    settings.recordsHome = RecordsHome();
    settings.programVersion = KAVRIN_VERSION;
    try {
        return RunCrawlCommand(settings, {options.quiet, options.resume}, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << kProgramName << ": " << failure.what() << "\n";
        return kExitInternalError;
    }
}
