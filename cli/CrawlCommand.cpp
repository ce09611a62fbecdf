/*
 * Runs one crawl from the command line. It blocks the stop signals, reopens the record of the run
 * to continue if asked, and points the worker at a part file while the main thread serves its
 * calls. When the worker ends, the part file is settled into the output and the run is judged into
 * an exit status. Depending on --quiet, the record problem, summary and verdict lines then go to
 * diagnostics. Failing to reopen the record or create the part file ends the command before any
 * worker exists.
 */
#include "cli/CrawlCommand.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "cli/CommandLineHost.h"
#include "cli/Messages.h"
#include "cli/ProgressDisplay.h"
#include "cli/RecordReport.h"
#include "cli/RunReport.h"
#include "cli/StopSignals.h"
#include "cli/TerminalWidth.h"
#include "cli/Translate.h"
#include "crawl/PartFile.h"
#include "crawl/TMyThread.h"
#include "crawl/record/RecordFolder.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

namespace {

ProgressDisplay::Mode DisplayMode(bool quiet) {
    if (quiet) return ProgressDisplay::Mode::Quiet;
    // A dumb terminal understands no escape codes: it gets the plain lines a log gets.
    const char* term = std::getenv("TERM");
    // An unset TERM counts as not dumb, so a terminal on stderr still gets the Terminal mode.
    const bool dumb = term != nullptr && std::string_view(term) == "dumb";
    if (isatty(STDERR_FILENO) && !dumb) return ProgressDisplay::Mode::Terminal;
    return ProgressDisplay::Mode::Lines;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    // On failure the path comes back as given, so the summary still names some path.
    return error ? path : absolute.string();
}

RunOutcome EndedWithoutReport() {
    RunOutcome outcome;
    outcome.unexpectedError = _("the crawl ended without reporting its end");
    return outcome;
}

// The record of the run to continue, or why there is none.
std::unique_ptr<RunRecorder> ResumedRecord(const CrawlSettings& settings,
                                           RecorderProblem& problem) {
    // With no records home there is nowhere to look, so this is reported as a folder problem
    // without calling Resume.
    if (settings.recordsHome.empty()) {
        problem.reason = RecorderProblem::Reason::Folder;
        problem.folder.reason = RecordFolderProblem::Reason::NoHome;
        return nullptr;
    }
    auto recorder =
        RunRecorder::Resume(settings.recordsHome, RecordedSettingsOf(settings), problem);
    return recorder ? std::make_unique<RunRecorder>(std::move(*recorder)) : nullptr;
}

// Whether a later --resume can continue the run: its record holds it and it did not complete.
bool Continuable(const RunSummary& summary, int exitStatus) {
    // For example, an interrupted run (130) with a continuable record qualifies, while a complete
    // run (0 or 1) never does.
    return summary.outcome.record.continuable &&
           (exitStatus == kExitInterrupted || exitStatus == kExitIncomplete ||
            exitStatus == kExitIncompleteWithRows || exitStatus == kExitOutputFile);
}

}  // namespace

int RunCrawlCommand(const CrawlSettings& settings, CommandMode mode, std::ostream& diagnostics) {
    const bool quiet = mode.quiet;
    // A closed reader of our diagnostics must not kill the run mid-row.
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals signals;  // before the worker exists, so it inherits the blocked mask

    CrawlSettings runSettings = settings;
    // finalOutputPath keeps the name asked for, while outputPath is switched to the part file
    // below, so the worker writes only to the part file.
    runSettings.finalOutputPath = settings.outputPath;
    std::unique_ptr<RunRecorder> recorder;
    if (mode.resume) {
        RecorderProblem problem;
        recorder = ResumedRecord(runSettings, problem);
        // An asked-for resume without its record ends the command with kExitUsage, before any part
        // file is created.
        if (!recorder) {
            diagnostics << kProgramName << ": " << RecorderProblemText(problem) << '\n';
            return kExitUsage;
        }
    }

    PartFileFailure partFailure;
    auto part = PartFile::Create(settings.outputPath, partFailure);
    if (!part) {
        diagnostics << kProgramName << ": " << PartFileFailureText(partFailure) << '\n';
        return kExitOutputFile;
    }
    runSettings.outputPath = part->Path().string();

    ProgressDisplay display(diagnostics, DisplayMode(quiet),
                            [] { return TerminalColumns(STDERR_FILENO); });
    CommandLineHost host(display);
    const auto started = std::chrono::steady_clock::now();

    RunSummary summary;
    {
        // The worker lives in this block, so it is destroyed before the display finishes and the
        // outcome is read.
        TMyThread worker(host, runSettings, nullptr, std::move(recorder));
        worker.Start();
        summary.interrupted = host.ServeUntilEndOfRun(worker, signals);
        worker.WaitFor();
    }
    display.Finish();

    summary.elapsed = std::chrono::steady_clock::now() - started;
    // A worker that ended without its end-of-run call still yields an outcome, with an
    // unexpected-error text, for JudgeRun to judge.
    summary.outcome = host.Outcome().value_or(EndedWithoutReport());
    // This is only a flag (any nonzero count from the host); the count itself comes from the
    // outcome on the next lines.
    summary.rowsWritten = host.FRowsWritten.load() != 0;
    summary.siteRoot = settings.siteRoot;
    summary.outputPath = AbsolutePath(settings.outputPath);
    summary.rowCount = summary.outcome.rowsWritten;
    // The part file is handed over here; a leftover part path is reported as absolute, and a
    // replace failure becomes text for the summary.
    const SettledOutput settled =
        SettleOutput(std::move(*part), summary.outputPath, summary.rowsWritten, summary.outcome);
    summary.fate = settled.fate;
    if (!settled.partPath.empty()) summary.partPath = AbsolutePath(settled.partPath.string());
    if (settled.replaceFailure) summary.replaceError = ReplaceFailureText(*settled.replaceFailure);

    auto verdict = JudgeRun(summary);
    // The one line even --quiet prints ends with how to go on.
    if (Continuable(summary, verdict.exitStatus)) {
        summary.resumeCommand = ResumeCommand(runSettings);
        // The resume command rides on the verdict's error line, the one line printed even under
        // --quiet.
        verdict.error += Fill(_("; to continue this run: {1}"), {summary.resumeCommand});
    }
    if (!quiet && summary.outcome.record.problem) {
        diagnostics << kProgramName << ": "
                    << Fill(_("no run record is kept: {1}"),
                            {RecorderProblemText(*summary.outcome.record.problem)})
                    << '\n';
    }
    if (!quiet && summary.outcome.csvCreated) {
        diagnostics << kProgramName << ": " << SummaryLine(summary) << '\n';
    }
    // Unlike the record-problem and summary lines, the verdict's error is printed even under
    // --quiet.
    if (!verdict.error.empty()) diagnostics << kProgramName << ": " << verdict.error << '\n';
    diagnostics.flush();
    return verdict.exitStatus;
}

}  // namespace kavrin
