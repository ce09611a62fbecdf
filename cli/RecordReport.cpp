/*
 * Turns the outcomes of the run record, the change comparison and the part-file step into
 * translated one-line messages. Each helper switches over one enum and fills a pattern with a
 * path, errno text, a count or recorded and wanted values. RecorderProblemText and ComparisonText
 * are the entry points; they pass nested problems (folder, record read, settings difference, CSV
 * base, write failure) on to the helpers. ResumeCommand builds a command line that repeats a run's
 * selection with --resume and quotes its free-text values for a POSIX shell.
 */
#include "cli/RecordReport.h"

#include "cli/Messages.h"
#include "cli/Translate.h"
#include "common/text/SystemErrorText.h"
#include "crawl/record/RecordFolder.h"

namespace kavrin {

namespace {

// Only CannotCreate carries an errno; the other reasons are described by the folder's path alone.
std::string FolderProblemText(const RecordFolderProblem& problem) {
    using Reason = RecordFolderProblem::Reason;
    switch (problem.reason) {
        case Reason::NoHome:
            return _("no home folder is known for the run records");
        case Reason::CannotCreate:
            return Fill(_("cannot use the record folder {1}: {2}"),
                        {problem.path, SystemErrorText(problem.error)});
        case Reason::NotAFolder:
            return Fill(_("{1} is not a folder (a link or a file stands there)"), {problem.path});
        case Reason::NotOurs:
            return Fill(_("the record folder {1} belongs to another user"), {problem.path});
        case Reason::NotPrivate:
            return Fill(_("the record folder {1} is open to other users (it must be mode 0700)"),
                        {problem.path});
        case Reason::InUse:
            return Fill(_("the record folder {1} is in use by another run"), {problem.path});
    }
    // A value outside the enumerators falls through to an empty message.
    return {};
}

std::string RecordReadText(const RecordProblem& problem) {
    using Kind = RecordProblem::Kind;
    switch (problem.kind) {
        case Kind::None:
        // These three kinds give the user one and the same message; which of them occurred is not
        // shown.
        case Kind::Missing:
        case Kind::Empty:
            return _("there is no record of an earlier run of this output");
        case Kind::Unreadable:
            return Fill(_("cannot read the record {1}: {2}"),
                        {problem.path, SystemErrorText(problem.error)});
        case Kind::TooLarge:
            return Fill(_("the record {1} is too large to be a run record"), {problem.path});
        case Kind::NotARecord:
            return Fill(_("{1} is not a run record"), {problem.path});
        case Kind::UnknownFormat:
            return Fill(_("the record {1} is in format {2}, which this kavrin-crawl does not read"),
                        {problem.path, std::to_string(problem.format)});
        case Kind::Damaged:
            return Fill(_("the record {1} is damaged at line {2}"),
                        {problem.path, std::to_string(problem.line)});
        case Kind::OtherOutput:
            return Fill(_("the record found belongs to another output, {1}"), {problem.path});
    }
    return {};
}

// recorded is the value stored with the earlier run and wanted is the one asked for now; every
// case prints them in that order.
std::string DifferenceText(const SettingsDifference& difference) {
    using What = SettingsDifference::What;
    switch (difference.what) {
        case What::SiteRoot:
            return Fill(_("the site address was {1}, now {2}"),
                        {difference.recorded, difference.wanted});
        case What::Areas:
            return Fill(_("the prefectures were {1}, now {2}"),
                        {difference.recorded, difference.wanted});
        case What::Categories:
            return Fill(_("the categories were {1}, now {2}"),
                        {difference.recorded, difference.wanted});
        case What::ProgramVersion:
            return Fill(_("it was read by kavrin-crawl {1}, this is {2}"),
                        {difference.recorded, difference.wanted});
    }
    return {};
}

std::string CsvBaseText(const CsvBaseProblem& problem) {
    using Reason = CsvBaseProblem::Reason;
    switch (problem.reason) {
        case Reason::Unreadable:
            return Fill(_("the file cannot be read: {1}"), {SystemErrorText(problem.error)});
        case Reason::TooLarge:
            return _("the file is too large");
        case Reason::NotKavrins:
            return _("it is not a Kavrin CSV file (its first line is not Kavrin's header)");
        case Reason::Malformed:
            return Fill(_("line {1} is not a row of 28 fields"), {std::to_string(problem.line)});
    }
    return {};
}

// Why the changes file could not be written, which the output's part file rules refused.
std::string WriteFailureText(const PartFileFailure& failure) {
    using Reason = PartFileFailure::Reason;
    // The errno-based reasons share one message and InUse has its own. The remaining reasons leave
    // the switch and reach the closing message about a file that is not a regular file of the
    // user's.
    switch (failure.reason) {
        case Reason::CannotCreate:
        case Reason::CannotLock:
        case Reason::CannotReplace:
            return Fill(_("cannot write {1}: {2}"), {failure.path, SystemErrorText(failure.error)});
        case Reason::InUse:
            return Fill(_("{1} is in use by another run"), {failure.path});
        case Reason::LinkNotFollowed:
        case Reason::TooManyLinks:
        case Reason::NotRegular:
        case Reason::PartNotRegular:
            break;
    }
    return Fill(_("{1} is not a regular file of the user's"), {failure.path});
}

// A word for a POSIX shell: as it is when it holds nothing the shell treats specially.
std::string ShellWord(const std::string& word) {
    // A word made only of these characters is returned unquoted, e.g. out.csv. Anything else, and
    // an empty word, which would otherwise vanish from the command, goes inside single quotes.
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV"
                                            "WXYZ0123456789_-./:,=+@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so it closes the quoted span, adds an
        // escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

template <std::size_t N>
std::string Positions(const std::array<bool, N>& ticked) {
    // The 1-based positions of the ticked entries, joined by commas: {true,false,true} gives
    // "1,3", and nothing ticked gives an empty string.
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
        if (!ticked[i]) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(i + 1);
    }
    return list;
}

}  // namespace

std::string RecorderProblemText(const RecorderProblem& problem) {
    using Reason = RecorderProblem::Reason;
    switch (problem.reason) {
        case Reason::Folder:
            return FolderProblemText(problem.folder);
        case Reason::CannotWrite:
            return Fill(_("cannot write the run record: {1}"), {SystemErrorText(problem.error)});
        case Reason::NoRecord:
            // A complete last run is reported as such instead of the record-reading problem.
            return Fill(_("nothing to continue: {1}"),
                        {problem.lastRunComplete ? _("the last run of this output was complete")
                                                 : RecordReadText(problem.record)});
        case Reason::OtherSettings:
            return Fill(_("the recorded run of this output was another run: {1}"),
                        {DifferenceText(problem.difference)});
    }
    return {};
}

std::string ChangeCountsText(const ChangeCounts& counts) {
    std::string text;
    // Zero counts are left out: added 3 and changed 2 give "3 new, 2 changed", and all zeros give
    // an empty string.
    const auto add = [&text](int count, const char* pattern) {
        if (count == 0) return;
        const std::string part = Fill(_(pattern), {std::to_string(count)});
        // TRANSLATORS: between the counts of changes ("3 new, 2 changed").
        text = text.empty() ? part : text + _(", ") + part;
    };
    add(counts.added, N_("{1} new"));
    add(counts.gone, N_("{1} no longer listed"));
    add(counts.changed, N_("{1} changed"));
    add(counts.unconfirmed, N_("{1} unconfirmed"));
    return text;
}

std::string ComparisonText(const ComparisonOutcome& comparison) {
    using Result = ComparisonOutcome::Result;
    // csvBase tells whether the comparison base was an earlier CSV file given with --compare-with
    // or the output's own run record.
    const std::string since =
        comparison.csvBase ? _("since the earlier CSV file") : _("since the last run");
    switch (comparison.result) {
        // In these cases there is nothing to report, so the text is empty.
        case Result::NotMade:
        case Result::NothingToCompare:
            return {};
        case Result::NoChanges:
            return Fill(_("no changes {1}"), {since});
        case Result::Written:
            // inOutput means the changes went onto the workbook's sheet 変更 rather than into a
            // separate changes file.
            if (comparison.inOutput)
                return Fill(_("changes {1}: {2} (listed on the workbook's sheet 変更)"),
                            {since, ChangeCountsText(comparison.counts)});
            return Fill(_("changes {1}: {2} (listed in {3})"),
                        {since, ChangeCountsText(comparison.counts), comparison.changesFile});
        case Result::CannotWrite:
            return Fill(_("changes {1}: {2}, but the changes file could not be written: {3}"),
                        {since, ChangeCountsText(comparison.counts),
                         WriteFailureText(comparison.writeFailure)});
        // The base's problem comes from the CSV check or from the record read, chosen by csvBase
        // just as since is.
        case Result::BaseUnusable:
            if (comparison.csvBase)
                return Fill(_("not compared: {1}"), {CsvBaseText(comparison.csv)});
            return Fill(_("not compared: {1}"), {RecordReadText(comparison.record)});
        case Result::OtherScope:
            return Fill(_("not compared with the last run: {1}"),
                        {DifferenceText(comparison.difference)});
    }
    return {};
}

std::string ResumedRowsText(int fromRecord, int fetched) {
    // TRANSLATORS: a continued run's rows: {1} taken from its record, {2} read from the site.
    return Fill(_("{1} from the record, {2} fetched"),
                {std::to_string(fromRecord), std::to_string(fetched)});
}

// The command names every ticked area and category by position, and always includes the site root.
// The encoding is added only for utf-8 because shift_jis is the default. The site root and output
// are passed through ShellWord, so an address holding ? or & is quoted.
std::string ResumeCommand(const CrawlSettings& settings) {
    const std::string& output = FinalOutputPath(settings);
    std::string command = std::string(kProgramName) + " --resume";
    command += " --area " + Positions(settings.areaTicked);
    command += " --category " + Positions(settings.categoryTicked);
    command += " --site-root " + ShellWord(settings.siteRoot);
    if (settings.encoding == CsvEncoding::Utf8) command += " --encoding utf-8";
    return command + " --output " + ShellWord(OutputIdentity(output));
}

}  // namespace kavrin
