#include "app/ResumeQuestion.h"

#include "app/Dialogs.h"
#include "app/WindowTexts.h"
#include "crawl/CrawlSettings.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

RunStart ResumeQuestion::Ask(const CrawlSettings& settings) {
    if (settings.recordsHome.empty()) return RunStart::Fresh;
    const auto venues =
        RunRecorder::ResumableVenues(settings.recordsHome, RecordedSettingsOf(settings));
    // A run that read nothing has nothing to continue from.
    if (!venues || *venues == 0) return RunStart::Fresh;
    // Yes is the default: it loses nothing, where No leaves the earlier work behind.
    switch (
        dialogs_.YesNoCancel(Text(texts::kResumeText).arg(*venues), Text(texts::kResumeCaption))) {
        case Answer::Yes:
            return RunStart::Continue;
        case Answer::No:
            return RunStart::Fresh;
        case Answer::Cancel:
            break;
    }
    return RunStart::Cancelled;
}

}  // namespace kavrin
