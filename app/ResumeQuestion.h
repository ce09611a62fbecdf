#pragma once

namespace kavrin {

class Dialogs;
struct CrawlSettings;

// How a run the user started is to begin.
enum class RunStart {
    Fresh,      // from the first prefecture
    Continue,   // from the record of the file's earlier run, which stopped before its end
    Cancelled,  // not at all: nothing is to change
};

// "再開確認": when the chosen file's record holds a run of the same selection that stopped
// before its end (stopped, or pages or prefectures left unread) and that read at least one
// venue, asks whether to continue it. The engine's resume check decides which record can be
// continued, as for kavrin-crawl --resume. A record of other settings is not asked about:
// the user chose another run, which starts afresh.
class ResumeQuestion {
public:
    explicit ResumeQuestion(Dialogs& dialogs) : dialogs_(dialogs) {}

    // settings: the run as it would start afresh, its output the chosen file.
    RunStart Ask(const CrawlSettings& settings);

private:
    Dialogs& dialogs_;
};

}  // namespace kavrin
