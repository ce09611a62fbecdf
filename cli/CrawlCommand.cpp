#include "cli/CrawlCommand.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "cli/CommandLineHost.h"
#include "cli/Messages.h"
#include "cli/ProgressDisplay.h"
#include "cli/RunReport.h"
#include "cli/StopSignals.h"
#include "cli/TerminalWidth.h"
#include "cli/Translate.h"
#include "crawl/PartFile.h"
#include "crawl/TMyThread.h"

namespace kavrin {

namespace {

ProgressDisplay::Mode DisplayMode(bool quiet) {
    if (quiet) return ProgressDisplay::Mode::Quiet;
    // A dumb terminal understands no escape codes: it gets the plain lines a log gets.
    const char* term = std::getenv("TERM");
    const bool dumb = term != nullptr && std::string_view(term) == "dumb";
    if (isatty(STDERR_FILENO) && !dumb) return ProgressDisplay::Mode::Terminal;
    return ProgressDisplay::Mode::Lines;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

RunOutcome EndedWithoutReport() {
    RunOutcome outcome;
    outcome.unexpectedError = _("the crawl ended without reporting its end");
    return outcome;
}

}  // namespace

int RunCrawlCommand(const CrawlSettings& settings, bool quiet, std::ostream& diagnostics) {
    // A closed reader of our diagnostics must not kill the run mid-row.
    std::signal(SIGPIPE, SIG_IGN);
    StopSignals signals;  // before the worker exists, so it inherits the blocked mask

    PartFileFailure partFailure;
    auto part = PartFile::Create(settings.outputPath, partFailure);
    if (!part) {
        diagnostics << kProgramName << ": " << PartFileFailureText(partFailure) << '\n';
        return kExitOutputFile;
    }
    CrawlSettings runSettings = settings;
    runSettings.outputPath = part->Path().string();

    ProgressDisplay display(diagnostics, DisplayMode(quiet),
                            [] { return TerminalColumns(STDERR_FILENO); });
    CommandLineHost host(display);
    const auto started = std::chrono::steady_clock::now();

    RunSummary summary;
    {
        TMyThread worker(host, runSettings);
        worker.Start();
        summary.interrupted = host.ServeUntilEndOfRun(worker, signals);
        worker.WaitFor();
    }
    display.Finish();

    summary.elapsed = std::chrono::steady_clock::now() - started;
    summary.outcome = host.Outcome().value_or(EndedWithoutReport());
    summary.rowsWritten = host.FRowsWritten.load() != 0;
    summary.siteRoot = settings.siteRoot;
    summary.outputPath = AbsolutePath(settings.outputPath);
    summary.rowCount = summary.outcome.rowsWritten;
    const SettledOutput settled =
        SettleOutput(std::move(*part), summary.outputPath, summary.rowsWritten, summary.outcome);
    summary.fate = settled.fate;
    if (!settled.partPath.empty()) summary.partPath = AbsolutePath(settled.partPath.string());
    if (settled.replaceFailure) summary.replaceError = ReplaceFailureText(*settled.replaceFailure);

    const auto verdict = JudgeRun(summary);
    if (!quiet && summary.outcome.csvCreated) {
        diagnostics << kProgramName << ": " << SummaryLine(summary) << '\n';
    }
    if (!verdict.error.empty()) diagnostics << kProgramName << ": " << verdict.error << '\n';
    diagnostics.flush();
    return verdict.exitStatus;
}

}  // namespace kavrin
