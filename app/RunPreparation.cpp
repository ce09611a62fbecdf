#include "app/RunPreparation.h"

#include <QFile>

#include "app/Dialogs.h"
#include "app/PartFileText.h"
#include "app/ResumeQuestion.h"
#include "app/RunRecordText.h"
#include "app/SettingProblemText.h"
#include "app/SiteRootQuestion.h"
#include "app/WindowTexts.h"
#include "common/settings/IniFile.h"
#include "common/settings/SettingsLocation.h"
#include "common/settings/SiteRoot.h"
#include "crawl/OutputFileName.h"
#include "crawl/ResolveRunSettings.h"
#include "crawl/record/RecordFolder.h"

namespace kavrin {

RunPreparation::RunPreparation(Dialogs& dialogs, std::filesystem::path settingsPath,
                               RunRequest windowRequest)
    : dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)),
      request_(std::move(windowRequest)),
      outputFile_(dialogs, settingsPath_) {
    request_.origin = SettingOrigin::Window;
}

std::optional<PreparedRun> RunPreparation::Prepare(const AreaSelection& areas,
                                                   const CategorySelection& categories) {
    request_.areas = areas;
    request_.categories = categories;
    auto settings = CheckedSettings();
    if (!settings) return std::nullopt;
    const QString outputPath = outputFile_.Choose();
    if (outputPath.isEmpty()) return std::nullopt;
    settings->format = FormatOfName(outputPath.toStdString());
    settings->finalOutputPath = QFile::encodeName(outputPath).toStdString();
    // Every run keeps its record, so that a stopped run can be continued and the next run can
    // say what changed.
    settings->recordsHome = RecordsHome();
    // Asked before anything is made: Cancel leaves no trace.
    const RunStart start = ResumeQuestion(dialogs_).Ask(*settings);
    if (start == RunStart::Cancelled) return std::nullopt;

    PartFileFailure failure;
    auto part = PartFile::Create(settings->finalOutputPath, failure);
    if (!part) {
        Tell(PartFileFailureText(failure));
        return std::nullopt;
    }
    settings->outputPath = part->Path().string();
    PreparedRun run{std::move(*settings), outputPath, std::move(part), nullptr};
    if (start == RunStart::Continue) {
        // The part file goes with the refused run.
        run.continued = ContinuedRecord(run.settings);
        if (!run.continued) return std::nullopt;
    }
    return run;
}

// The record was read for the question; taking it on can still fail (another run took the
// record meanwhile, or it cannot be written).
std::unique_ptr<RunRecorder> RunPreparation::ContinuedRecord(const CrawlSettings& settings) {
    RecorderProblem problem;
    auto recorder =
        RunRecorder::Resume(settings.recordsHome, RecordedSettingsOf(settings), problem);
    if (!recorder) {
        Tell(Text(texts::kResumeFailedText).arg(RecorderProblemText(problem)));
        return nullptr;
    }
    return std::make_unique<RunRecorder>(std::move(*recorder));
}

std::optional<CrawlSettings> RunPreparation::CheckedSettings() {
    for (;;) {
        auto resolved = ResolveRunSettings(request_, IniFile(settingsPath_));
        if (resolved.Ready()) return std::move(resolved.settings);
        // One problem at a time, in the order of the checks.
        const SettingProblem& problem = resolved.problems.front();
        if (problem.setting != Setting::SiteRoot) {
            Tell(SettingProblemText(problem));
            return std::nullopt;
        }
        if (!FixSiteRoot(problem)) return std::nullopt;
    }
}

bool RunPreparation::FixSiteRoot(const SettingProblem& problem) {
    QString initial;
    // Missing is the first run, which needs no message; a value that cannot be used is told,
    // where it came from included, and offered for mending.
    if (problem.kind == ProblemKind::NotSiteAddress) {
        Tell(SettingProblemText(problem));
        initial = ReadableQString(problem.value);
    }
    const auto address = SiteRootQuestion(dialogs_).Ask(initial);
    if (!address) return false;
    if (EnsureSettingsFolder(settingsPath_)) {
        IniFile(settingsPath_).WriteString(kConfigSection, kSiteRootKey, *address);
    }
    // Used for this session even when the file cannot take it.
    request_.siteRoot = *address;
    return true;
}

void RunPreparation::Tell(const QString& text) {
    dialogs_.MessageBox(text, Text(texts::kErrorCaption), MessageStyle::Notice);
}

}  // namespace kavrin
