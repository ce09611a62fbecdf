/*
 * Puts together a run's settings in a single pass and collects every problem that stops the run.
 * The area and category selections come first, then the settings file's own refusal, then the site
 * address and Retries, and last the values only the request carries. That order is the order of
 * the problems list. Each value comes from the request when given, else from the settings file.
 * When the file was refused, its values are skipped without problems of their own. Each problem
 * carries the setting, its kind, where the value came from, the raw text and the settings file's
 * path.
 */
#include "crawl/ResolveRunSettings.h"

#include <algorithm>
#include <string>

#include "common/settings/RetrySetting.h"
#include "common/settings/Selection.h"
#include "common/settings/SiteRoot.h"
#include "common/text/StringOps.h"
#include "crawl/OutputFileName.h"

namespace kavrin {

namespace {

// One pass over the settings in the order their problems are listed.
class Resolver {
public:
    // Holds the request and file by reference, so both must outlive the Resolver;
    // ResolveRunSettings builds it as a temporary within one call.
    Resolver(const RunRequest& request, const IniFile& file) : request_(request), file_(file) {}

    // The step order fixes the problems' order, and run_ is moved out, so Resolve is called once.
    ResolvedRun Resolve() {
        ResolveSelection(request_.areas, Setting::Area, kAreaKey, run_.settings.areaTicked);
        ResolveSelection(request_.categories, Setting::Category, kCategoryKey,
                         run_.settings.categoryTicked);
        CheckSettingsFile();
        ResolveSiteRoot();
        ResolveRetries();
        TakeRequest();
        return std::move(run_);
    }

private:
    bool FileRefused() const { return file_.Fault() != SettingsFileFault::None; }

    // Returns the stored problem so a caller can fill extra fields, as ResolveSiteRoot does with
    // siteRootFault; the reference lasts only until the next Add.
    SettingProblem& Add(Setting setting, ProblemKind kind, SettingOrigin origin,
                        std::string value) {
        SettingProblem problem;
        problem.setting = setting;
        problem.kind = kind;
        problem.origin = origin;
        problem.value = std::move(value);
        problem.settingsFile = file_.Path();
        return run_.problems.emplace_back(std::move(problem));
    }

    template <std::size_t N>
    void ResolveSelection(const std::optional<std::array<bool, N>>& given, Setting setting,
                          std::string_view key, std::array<bool, N>& ticked) {
        // A selection given by the request wins even when nothing in it is ticked; the problem
        // then shows the request's origin and its encoded form.
        if (given) {
            ticked = *given;
            if (std::ranges::none_of(ticked, std::identity{})) {
                Add(setting, ProblemKind::NothingTicked, request_.origin, EncodeSelection(ticked));
            }
            return;
        }
        // The selection stays as it was; the settings file's own problem covers it.
        if (FileRefused()) return;
        const std::string value = file_.ReadString(kConfigSection, key, "");
        ticked = DecodeSelectionArray<N>(value);
        if (std::ranges::none_of(ticked, std::identity{})) {
            // The problem keeps the file's raw text, not a re-encoded form.
            Add(setting, ProblemKind::NothingTicked, SettingOrigin::SettingsFile, value);
        }
    }

    void CheckSettingsFile() {
        if (auto problem = SettingsFileProblem(file_)) run_.problems.push_back(std::move(*problem));
    }

    void ResolveSiteRoot() {
        const bool given = request_.siteRoot.has_value();
        // No value and no readable file: nothing is reported here.
        if (!given && FileRefused()) return;
        const std::string text =
            given ? *request_.siteRoot : file_.ReadString(kConfigSection, kSiteRootKey, "");
        const auto origin = given ? request_.origin : SettingOrigin::SettingsFile;
        // A fresh copy must not send a single request before it is told its site.
        if (TrimBlanks(text).empty() || IsPlaceholderSiteRoot(text)) {
            Add(Setting::SiteRoot, ProblemKind::NotSet, origin, text);
            return;
        }
        auto checked = CheckSiteRoot(text);
        if (!checked.Valid()) {
            Add(Setting::SiteRoot, ProblemKind::NotSiteAddress, origin, text).siteRootFault =
                checked.fault;
            return;
        }
        // Only a checked address is stored; every rejected one leaves siteRoot untouched.
        run_.settings.siteRoot = std::move(checked.address);
    }

    void ResolveRetries() {
        if (request_.retries) {
            // Inclusive range: -1 or kMaxRetries + 1 is OutOfRange, with the number as text.
            if (*request_.retries >= 0 && *request_.retries <= kMaxRetries) {
                run_.settings.retries = *request_.retries;
            } else {
                Add(Setting::Retries, ProblemKind::OutOfRange, request_.origin,
                    std::to_string(*request_.retries));
            }
            return;
        }
        if (FileRefused()) return;
        const std::string text = file_.ReadString(kConfigSection, kRetriesKey, "");
        if (text.empty()) return;  // the default
        // Text RetriesFromText rejects is reported as OutOfRange with the file's raw text.
        if (const auto retries = RetriesFromText(text)) {
            run_.settings.retries = *retries;
        } else {
            Add(Setting::Retries, ProblemKind::OutOfRange, SettingOrigin::SettingsFile, text);
        }
    }

    void TakeRequest() {
        auto& settings = run_.settings;
        // An empty request path keeps the settings' own output path; a given one passes through
        // WithCsvExtension.
        if (!request_.outputPath.empty())
            settings.outputPath = WithCsvExtension(request_.outputPath);
        settings.pause = request_.pause;
        settings.encoding = request_.encoding;
        settings.fetchLimits = request_.fetchLimits;
        settings.retryUnit = request_.retryUnit;
    }

    const RunRequest& request_;
    const IniFile& file_;
    ResolvedRun run_;
};

}  // namespace

// The path is both the problem's value and its settings file; the fault and error code are copied
// for the front end's wording.
std::optional<SettingProblem> SettingsFileProblem(const IniFile& settingsFile) {
    if (settingsFile.Fault() == SettingsFileFault::None) return std::nullopt;
    SettingProblem problem;
    problem.setting = Setting::SettingsFile;
    problem.kind = ProblemKind::FileRefused;
    problem.origin = SettingOrigin::SettingsFile;
    problem.value = settingsFile.Path().string();
    problem.settingsFile = settingsFile.Path();
    problem.fileFault = settingsFile.Fault();
    problem.error = settingsFile.Error();
    return problem;
}

ResolvedRun ResolveRunSettings(const RunRequest& request, const IniFile& settingsFile) {
    return Resolver(request, settingsFile).Resolve();
}

}  // namespace kavrin
