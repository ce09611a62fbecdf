#include "app/RunLink.h"

namespace kavrin {

// The calls arrive inside Synchronize, on the main thread. A call that was already running
// when the link was detached may still try to reach the window; it is dropped here.

void RunLink::SetUpProgress(const CrawlCounters& counters) {
    if (Attached()) display_.SetUpProgress(counters);
}

void RunLink::StepProgress(const CrawlCounters& counters) {
    if (Attached()) display_.StepProgress(counters);
}

void RunLink::ShowStatusText(const CrawlCounters& counters) {
    if (Attached()) display_.ShowStatusText(counters);
}

void RunLink::ReportEndOfRun(const RunOutcome& outcome) {
    if (Attached()) display_.ReportEndOfRun(outcome);
}

void RunLink::Detach() {
    synchronizer_.Close();
}

}  // namespace kavrin
