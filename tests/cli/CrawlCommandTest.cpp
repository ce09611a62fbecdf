// kavrin-crawl as a user runs it, against the sample site.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace kavrin {
namespace {

using test::ChildProcess;
using test::ReadBytes;
using test::SampleSite;
using test::TempFolder;
using test::WaitUntil;
using test::WriteBytes;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Path of the built program, fixed at compile time; the settings tests copy it into a folder of
// their own, and the language test finds the build's share folder two levels above it.
const fs::path kCrawl = KAVRIN_CRAWL_EXE;
// The exact Japanese texts the program prints when no prefecture or no category is selected; they
// are matched as substrings of stderr even in runs made with LC_ALL=C.
const std::string kNoAreaText = "都道府県は１つ以上を選択してください。";
const std::string kNoCategoryText = "式場の形式・条件は１つ以上を選択してください。";
// The empty-search text is also checked to be absent when the site cannot be reached, so an empty
// search result and an unreachable site stay two different outcomes.
const std::string kNothingFoundText = "該当する結婚式場情報は見つかりませんでした。";

// Outcome of one run: the exit status from ChildProcess::Wait and everything the child wrote to
// stderr, where the progress lines and the summary appear; stdout is not kept.
struct CrawlResult {
    int exitStatus;
    std::string err;
};

// English messages, whatever language the tests run in.
CrawlResult RunCrawl(const std::vector<std::string>& args, const fs::path& workDir,
                     const fs::path& program = kCrawl) {
    // The child below is started while both ScopedEnvironment objects are alive, so it inherits
    // LC_ALL=C and a state folder inside workDir.
    const test::ScopedEnvironment english("LC_ALL", "C");
    // The runs' records stay in the test's folder.
    const test::ScopedEnvironment state("XDG_STATE_HOME", (workDir / ".state").c_str());
    ChildProcess child(program, args, workDir);
    // Stderr is read only after Wait has returned.
    const int status = child.Wait();
    return {status, child.Stderr()};
}

// Converts the whole CSV from CP932 to UTF-8 in a single iconv call, so the Japanese header and
// fields can be compared with the UTF-8 literals in these tests.
std::string Cp932ToUtf8(const std::string& bytes) {
    // The deleter closes the conversion descriptor on every return path, including after a
    // reported failure.
    const auto close = [](iconv_t cd) { iconv_close(cd); };
    const std::unique_ptr<void, decltype(close)> cd(iconv_open("UTF-8", "CP932"), close);
    // Three output bytes per input byte is more than any CP932 character needs in UTF-8: a
    // one-byte letter stays one byte, and a two-byte kanji becomes three. The extra 16 bytes add
    // slack.
    std::string out(bytes.size() * 3 + 16, '\0');
    // iconv takes char** for its input but does not write through it; the const_cast only fits
    // that signature.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    // On invalid input iconv returns (size_t)-1 and stops there; the failure is recorded, but what
    // was converted before that point is still returned.
    if (iconv(cd.get(), &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << "the file is not valid CP932";
    }
    // toLeft is the unused tail of the buffer, so this trims out to exactly the bytes converted.
    out.resize(out.size() - toLeft);
    return out;
}

// The file's records split at CR LF (the sample site's fields hold no line breaks).
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    // A trailing CR LF leaves start equal to the size, so no empty last record is added. Text
    // without CR LF gives one record, and empty text gives none. Example: "\"a\"\r\n\"b\"\r\n"
    // gives two records.
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            records.push_back(text.substr(start));
            break;
        }
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return records;
}

bool EveryLineEndsInCrLf(const std::string& bytes) {
    // An empty string, or text whose last line lacks CR LF, fails at once. The loop then requires
    // a CR before each LF, so a bare LF anywhere fails, including one at offset 0.
    if (!bytes.ends_with("\r\n")) return false;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos;
         at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r') return false;
    }
    return true;
}

// The prefecture code in a row's venue code ("kv13a000" -> 13); 0 for other lines.
int PrefectureOf(const std::string& record) {
    // Only a record that opens with a quote followed by kv counts as a row, so the header gives 0.
    // The size check keeps substr(3, 2) inside the string, and stoi reads its digits:
    // "\"kv27b001\"" gives 27.
    if (!record.starts_with("\"kv") || record.size() < 5) return 0;
    return std::stoi(record.substr(3, 2));
}

// A loopback port that refuses connections: bound, then closed again.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the value-initialised address, so the kernel picks a free one;
    // getsockname then reads which port was chosen.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket is closed without ever listening, so nothing waits on that port and a connection
    // to it is refused while the port stays free.
    close(fd);
    return ntohs(address.sin_port);
}

// Holds an exclusive lock on a file, as a running kavrin-crawl holds its part file.
class UniqueFdGuard {
public:
    // The file must already exist, since it is opened read-only. flock then takes the exclusive
    // lock on that descriptor, and the lock lasts until the destructor closes it.
    explicit UniqueFdGuard(const fs::path& path) : fd_(open(path.c_str(), O_RDONLY)) {
        flock(fd_, LOCK_EX);
    }
    ~UniqueFdGuard() { close(fd_); }
    UniqueFdGuard(const UniqueFdGuard&) = delete;
    UniqueFdGuard& operator=(const UniqueFdGuard&) = delete;

private:
    int fd_;
};

// One SampleSite serves every test of the suite: it is made before the first test and deleted
// after the last. Because gtest builds a fresh fixture object for each test, every test gets a new
// TempFolder as its working folder.
class CrawlCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() { site_ = new SampleSite(); }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }
    // The sample site's base address, passed as --site-root.
    static std::string Root() { return site_->Root(); }

    TempFolder folder_;
    static SampleSite* site_;
};
SampleSite* CrawlCommand::site_ = nullptr;

TEST_F(CrawlCommand, WritesTheSelectedPrefecturesInListOrderAsShiftJis) {
    // The area list names 大阪府 before code 13, mixing a name with a number. The checks below expect
    // the run to go in code order, 13 then 27, in both the progress lines and the rows.
    const auto run = RunCrawl(
        {"--area", "大阪府,13", "--category", "1,2", "--site-root", Root(), "--delay-ms", "0"},
        folder_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    // Without --output, the file gets the default name in the working folder.
    const auto bytes = ReadBytes(folder_ / "カヴリン結婚式場一覧.csv");  // the default name
    // Line endings are checked on the raw bytes, before the CP932 conversion.
    EXPECT_TRUE(EveryLineEndsInCrLf(bytes));
    const auto records = Records(Cp932ToUtf8(bytes));
    ASSERT_GE(records.size(), 3u);
    EXPECT_TRUE(records[0].starts_with("\"式場コード\",\"式場名称\""));
    std::vector<int> prefectures;
    // The codes must be nondecreasing, starting at 13 and ending at 27, so every 東京都 row comes
    // before every 大阪府 row.
    for (std::size_t i = 1; i < records.size(); ++i)
        prefectures.push_back(PrefectureOf(records[i]));
    EXPECT_TRUE(std::ranges::is_sorted(prefectures));
    EXPECT_EQ(prefectures.front(), 13);
    EXPECT_EQ(prefectures.back(), 27);

    EXPECT_THAT(run.err, HasSubstr("[1/2] 東京都 - fetching venue information "));
    EXPECT_THAT(run.err, HasSubstr("[2/2] 大阪府 - fetching venue information "));
    // The summary's row count must equal the number of records minus the header.
    EXPECT_THAT(run.err, HasSubstr(std::to_string(records.size() - 1) + " rows written, 0 pages "
                                                                        "not fetched, "));
    EXPECT_THAT(run.err, HasSubstr((folder_ / "カヴリン結婚式場一覧.csv").string()));
}

TEST_F(CrawlCommand, Utf8OutputReplacesTheFileUnderTheCsvRuleAndQuietSaysNothing) {
    // A stale file at the final name must be replaced as a whole, not appended to.
    WriteBytes(folder_ / "liste.txt.csv", "old content that must go\r\n");
    const auto run =
        RunCrawl({"--area", "1", "--category", "all", "--site-root", Root(), "--delay-ms", "0",
                  "--encoding", "utf-8", "--output", "liste.txt", "--quiet"},
                 folder_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // With --quiet, a successful run leaves stderr completely empty.
    EXPECT_EQ(run.err, "");
    // The name liste.txt does not end in .csv, so .csv is appended; no file named liste.txt may
    // appear.
    EXPECT_FALSE(fs::exists(folder_ / "liste.txt"));
    const auto bytes = ReadBytes(folder_ / "liste.txt.csv");
    // UTF-8 output begins with the byte-order mark EF BB BF, directly followed by the quoted
    // header.
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF\"式場コード\""));
    EXPECT_THAT(bytes, Not(HasSubstr("old content")));
    EXPECT_TRUE(EveryLineEndsInCrLf(bytes));
}

TEST_F(CrawlCommand, OutputInAMissingFolderExits3WithoutFetching) {
    // A listener nobody accepts from: a fetch would leave a connection waiting on it.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 takes a free port again. With listen, connections queue in the backlog
    // even though nobody accepts them, so any connection attempt by the program leaves the
    // listener readable.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const auto root = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    const auto run = RunCrawl(
        {"--area", "13", "--category", "1", "--site-root", root, "--output", "missing/list.csv"},
        folder_.Path());
    // Exit 3 is the status these tests expect for an output path that cannot be used; the message
    // quotes the path as the user gave it.
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_THAT(run.err, HasSubstr("missing/list.csv"));
    // A poll with timeout 0 checks without waiting. A result of 0 means no connection is pending,
    // so the output folder was checked before any page was requested.
    pollfd waiting{listener, POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "a connection was made";
    close(listener);
    // The program must not create the missing folder itself.
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(CrawlCommand, UnreachableSiteExits4NamingTheSiteRoot) {
    const auto root = "http://127.0.0.1:" + std::to_string(ClosedPort());
    const auto run = RunCrawl({"--area", "13,27", "--category", "1", "--site-root", root,
                               "--delay-ms", "0", "--retries", "0", "--output", "out.csv"},
                              folder_.Path());
    // Exit 4 with neither out.csv nor out.csv.part left behind: no list could be read, so no file
    // was made.
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_THAT(run.err, HasSubstr(root));
    // An unreachable site must not be reported as a search with no results.
    EXPECT_THAT(run.err, Not(HasSubstr(kNothingFoundText)));
    EXPECT_THAT(run.err, HasSubstr("no file was written"));
    EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
    EXPECT_FALSE(fs::exists(folder_ / "out.csv.part"));
}

// Each way a run can end, against a site with the fault that causes it. The earlier file is
// replaced only by a run that wrote rows.
struct StatusCase {
    const char* name;
    // siteArgs start this case's own SampleSite with its fault; crawlArgs are appended after the
    // common arguments.
    std::vector<std::string> siteArgs;
    std::vector<std::string> crawlArgs;
    int exitStatus;
    std::string told;  // part of stderr
    // true when out.csv must now hold a new CSV. false when the earlier bytes must survive and
    // stderr must say they were kept.
    bool replaced;
};

// gtest uses this to print the parameter in failure messages and test lists, so the case name
// appears instead of a dump of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class CrawlCommandStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CrawlCommandStatus, ExitStatusMessageAndTheEarlierFile) {
    const auto& c = GetParam();
    const TempFolder folder;
    // Each case gets its own site, started with that case's fault arguments, and its own folder.
    const SampleSite site(c.siteArgs);
    const std::string earlier = "earlier rows\r\n";
    WriteBytes(folder / "out.csv", earlier);
    std::vector<std::string> args{"--site-root", site.Root(), "--delay-ms", "0",
                                  "--output",    "out.csv",   "--area",     "13",
                                  "--category",  "1"};
    // The case arguments come after the defaults. ShortListWithRows repeats --area and expects the
    // later 13,27 to apply, since its message names 大阪府.
    args.insert(args.end(), c.crawlArgs.begin(), c.crawlArgs.end());
    const auto run = RunCrawl(args, folder.Path());

    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.told));
    const auto bytes = ReadBytes(folder / "out.csv");
    if (c.replaced) {
        // A replaced file is recognised by its CP932 header.
        EXPECT_TRUE(Cp932ToUtf8(bytes).starts_with("\"式場コード\"")) << bytes;
    } else {
        // The earlier bytes must be unchanged, and the run must say so naming the full path.
        EXPECT_EQ(bytes, earlier);
        EXPECT_THAT(run.err, HasSubstr("the earlier " + (folder / "out.csv").string() +
                                       " was kept as it was"));
    }
    // In every case no part file is left at the end.
    EXPECT_FALSE(fs::exists(folder / "out.csv.part"));
}

// The expected outcomes are: 0 for a complete run, also after two failed requests; 1 when nothing
// was found; 4 when 東京都's result list was unreadable, had no count, or was never fetched, so no
// row could be written; and 6 for an incomplete run that still wrote rows, which then replace the
// earlier file. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Runs, CrawlCommandStatus,
    ::testing::Values(
        StatusCase{"Complete", {}, {}, 0, " rows written, 0 pages not fetched", true},
        StatusCase{"CompleteAfterRetries",
                   {"--fail-first", "2", "--retry-after", "0"},
                   {},
                   0,
                   "東京都 - fetching venue information 0/0 retry 2/2",
                   true},
        StatusCase{"NothingFound", {"--venues-per-area", "0"}, {}, 1, kNothingFoundText, false},
        StatusCase{"CountUnreadable",
                   {"--unreadable-count", "13"},
                   {},
                   4,
                   "incomplete, no row written: not read in full: 東京都 (result list unreadable)",
                   false},
        StatusCase{"CountMissing",
                   {"--missing-count", "13"},
                   {"--quiet"},
                   4,
                   "東京都 (result list unreadable)",
                   false},
        StatusCase{"ListNeverFetched",
                   {"--fail-first", "2", "--fail-with", "502", "--retry-after", "0"},
                   {"--retries", "1"},
                   4,
                   "東京都 (result list not fetched)",
                   false},
        StatusCase{"ShortListWithRows",
                   {"--short-list", "27"},
                   {"--area", "13,27", "--quiet"},
                   6,
                   "incomplete: not read in full: 大阪府 (",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrawlCommand, QuietPrintsOneLineForAnIncompleteRun) {
    // Started with --short-list 13, the sample site makes this one-area run end as incomplete,
    // with exit 6.
    const SampleSite site({"--short-list", "13"});
    const auto run = RunCrawl({"--site-root", site.Root(), "--delay-ms", "0", "--area", "13",
                               "--category", "1", "--quiet"},
                              folder_.Path());
    EXPECT_EQ(run.exitStatus, 6);
    // With --quiet, an incomplete run still prints its one summary line, counted here as exactly
    // one newline in stderr.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(CrawlCommand, ALeftoverPartFileIsReplacedUnlessARunHoldsIt) {
    // A part file that no run holds counts as a leftover; a successful run replaces it and leaves
    // no part file behind.
    WriteBytes(folder_ / "out.csv.part", "left by a killed run");
    auto run = RunCrawl({"--area", "13", "--category", "1", "--site-root", Root(), "--delay-ms",
                         "0", "--output", "out.csv"},
                        folder_.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "out.csv.part"));

    // Another run is writing it: this one fetches nothing and leaves both files alone.
    WriteBytes(folder_ / "out.csv", "earlier");
    // The part file must exist before the guard opens it read-only.
    WriteBytes(folder_ / "out.csv.part", "being written");
    // While held keeps the lock, the program must find the part file in use and stop with exit 3,
    // leaving both files byte for byte as they were.
    const UniqueFdGuard held(folder_ / "out.csv.part");
    run = RunCrawl({"--area", "13", "--category", "1", "--site-root", Root(), "--delay-ms", "0",
                    "--output", "out.csv"},
                   folder_.Path());
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_THAT(run.err, HasSubstr("out.csv.part is in use"));
    EXPECT_EQ(ReadBytes(folder_ / "out.csv"), "earlier");
    EXPECT_EQ(ReadBytes(folder_ / "out.csv.part"), "being written");
}

// What stands at the output's name or at FILE.part is looked at before anything is fetched:
// another user's link in a shared folder is not followed, and nothing but a regular file is
// replaced, or opened as a leftover part file (a FIFO there would hang the run for good).
TEST_F(CrawlCommand, RefusesWhatItMustNotFollowReplaceOrOpen) {
    // plant builds the hazard inside a fresh folder; output is the --output value, and told is the
    // part of stderr expected.
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> plant;
        std::string output;
        std::string told;
    };
    const Case cases[] = {
        {"othersLinkInASharedFolder",
         [](const TempFolder& folder) {
             fs::create_directory(folder / "shared");
             // Mode 01777 makes the folder world-writable with the sticky bit, like a shared
             // temporary folder.
             fs::permissions(folder / "shared", static_cast<fs::perms>(01777));
             // Every link targets mine.txt, whose content is checked afterwards to prove that
             // nothing was written through the link.
             fs::create_symlink(folder / "mine.txt", folder / "shared/venues.csv");
             // lchown changes the owner of the link itself, not its target, giving it an owner
             // other than root. Only root can do this, hence the check in the loop.
             lchown((folder / "shared/venues.csv").c_str(), 65534, 65534);
         },
         "shared/venues.csv", "shared/venues.csv is a symbolic link of another user in "},
        {"fifoAtThePartFile",
         [](const TempFolder& folder) { mkfifo((folder / "out.csv.part").c_str(), 0600); },
         "out.csv", "out.csv.part is a FIFO, not a part file left by a run"},
        {"linkAtThePartFile",
         [](const TempFolder& folder) {
             fs::create_symlink(folder / "mine.txt", folder / "out.csv.part");
         },
         "out.csv", "out.csv.part is a symbolic link, not a part file left by a run"},
        {"folderAtTheOutput",
         [](const TempFolder& folder) { fs::create_directory(folder / "out.csv"); }, "out.csv",
         "out.csv is a folder, not a regular file: it is not replaced; nothing was fetched"},
        {"fifoAtTheOutput",
         [](const TempFolder& folder) { mkfifo((folder / "out.csv").c_str(), 0600); }, "out.csv",
         "out.csv is a FIFO, not a regular file"},
    };
    for (const auto& c : cases) {
        // Without root, the other-owner link cannot be planted, so that case is skipped.
        if (std::string(c.name) == "othersLinkInASharedFolder" && geteuid() != 0) continue;
        const TempFolder folder;
        WriteBytes(folder / "mine.txt", "mine");
        c.plant(folder);
        const auto run = RunCrawl({"--area", "13", "--category", "1", "--site-root", Root(),
                                   "--delay-ms", "0", "--output", c.output},
                                  folder.Path());
        EXPECT_EQ(run.exitStatus, 3) << c.name << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.told)) << c.name;
        EXPECT_EQ(ReadBytes(folder / "mine.txt"), "mine") << c.name;
        // In cases whose name contains PartFile, the planted entry at FILE.part must still be
        // there. In every other case no .part may have been made. symlink_status looks at the
        // entry itself, so a planted link is seen as present.
        const bool partPlanted = std::string(c.name).find("PartFile") != std::string::npos;
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / (c.output + ".part"))), partPlanted)
            << c.name;
    }
}

// A venue page that redirects to another address: that address is never asked, the venue
// gets the row of a page that could not be fetched, and the summary says where it led.
TEST(CrawlCommandRedirect, AVenueRedirectedOffTheSiteIsNotFetchedAndTheReasonNamed) {
    const TempFolder folder;
    // Counts requests that reach the other server; it must stay 0.
    std::atomic<int> askedElsewhere{0};
    const test::LoopbackServer elsewhere(
        [&](httplib::Server& http, const auto&) {
            http.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
                ++askedElsewhere;
                res.set_content("<h1 class=\"v__clientName\">Elsewhere</h1>\n\n銀座／ホテル\n",
                                "text/html");
            });
        },
        "127.0.0.2");
    const test::LoopbackServer site([&](httplib::Server& http, const auto&) {
        http.Get("/wedding/clientList/", [](const httplib::Request&, httplib::Response& res) {
            // A result list with a count of 2 and one link and heading each for venues a and b.
            res.set_content(
                "<span class=\"r-indicate__number\">2件中</span>\n"
                "<a href=\"/wedding/a/?x\">\n<h2 class=\"n\">A</h2>\n"
                "<a href=\"/wedding/b/?x\">\n<h2 class=\"n\">B</h2>\n",
                "text/html");
        });
        http.Get("/wedding/a/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<h1 class=\"v__clientName\">A</h1>\n\n銀座／ホテル\n", "text/html");
        });
        http.Get("/wedding/b/", [&](const httplib::Request&, httplib::Response& res) {
            // Venue b answers with a 302 to the same path on the other server.
            res.set_redirect(elsewhere.Root() + "/wedding/b/", 302);
        });
    });
    const auto run = RunCrawl({"--area", "13", "--category", "1", "--site-root", site.Root(),
                               "--delay-ms", "0", "--output", "out.csv"},
                              folder.Path());
    // Exit 6: rows were written, but one venue page was not fetched.
    EXPECT_EQ(run.exitStatus, 6) << run.err;
    // The summary names the redirect and the host and port it pointed to.
    EXPECT_THAT(run.err, HasSubstr("(1 page: redirected off the site to 127.0.0.2:" +
                                   std::to_string(elsewhere.Port()) + ")"));
    EXPECT_EQ(askedElsewhere.load(), 0);
    const auto records = Records(Cp932ToUtf8(ReadBytes(folder / "out.csv")));
    // Header plus both venues: b still gets a row, even though its page was not read.
    ASSERT_EQ(records.size(), 3u);
    // Venue a's row holds its code, its name, and the two parts 銀座 and ホテル split from its page.
    EXPECT_TRUE(records[1].starts_with("\"a\",\"A\",\"銀座\",\"ホテル\"")) << records[1];
    // The row of an unread venue is its code, 26 empty fields, then the page address as its last
    // field: 28 fields in all.
    std::string unreadVenue = "\"b\",";
    for (int field = 1; field < 27; ++field)
        unreadVenue += "\"\",";
    EXPECT_EQ(records[2], unreadVenue + "\"" + site.Root() + "/wedding/b/\"");
}

// With a scratch disk that is full, the pages cannot be fetched: the summary says so and does
// not send the user to check the site address and the connection.
TEST_F(CrawlCommand, AFullScratchDiskIsNamedAsSuch) {
    // A 4k tmpfs is made the TMPDIR for the run, so the pages have no room there.
    const test::SmallDisk disk("4k");
    // Mounting a tmpfs needs privileges; without them the test is skipped rather than failed.
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs";
    const test::ScopedEnvironment tmpdir("TMPDIR", disk.Path().c_str());
    const auto run = RunCrawl({"--area", "13", "--category", "1", "--site-root", Root(),
                               "--delay-ms", "0", "--retries", "0", "--output", "out.csv"},
                              folder_.Path());
    EXPECT_EQ(run.exitStatus, 4) << run.err;
    EXPECT_THAT(run.err, HasSubstr("(1 page: scratch disk full)"));
    // Exit 4 names the full disk as the reason, and no hint about the connection is given.
    EXPECT_THAT(run.err, Not(HasSubstr("connection")));
}

// Help and version that cannot be written (a full disk) are no success; the usage error text
// that cannot be written keeps its own status.
TEST(CrawlCommandOutput, AFailedWriteOfItsOwnOutputIsNoSuccess) {
    const TempFolder folder;
    const struct {
        const char* shell;  // runs kavrin-crawl as "$0"
        int exitStatus;
    } cases[] = {
        {"exec \"$0\" --help >/dev/full", 5},
        {"exec \"$0\" --version >/dev/full", 5},
        {"exec \"$0\" --bogus 2>/dev/full", 2},
        {"exec \"$0\" --version", 0},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment english("LC_ALL", "C");
        // The program runs as $0 of sh -c, so the shell applies the redirection before exec.
        // Writes to /dev/full fail with ENOSPC.
        ChildProcess child("/bin/sh", {"-c", c.shell, kCrawl.string()}, folder.Path());
        EXPECT_EQ(child.Wait(), c.exitStatus) << c.shell;
        // Exit 5 means help or version output that could not be written. --bogus keeps its usage
        // status 2 even though its error text also failed, and a plain --version exits 0.
        if (c.exitStatus == 5) {
            EXPECT_THAT(child.Stderr(), HasSubstr("kavrin-crawl: write error: ")) << c.shell;
        }
    }
}

TEST_F(CrawlCommand, EmptySearchExits1WithTheWindowsText) {
    // The site is started with zero venues per area, so the search finds nothing and the run exits
    // 1.
    const SampleSite empty({"--venues-per-area", "0"});
    const auto run = RunCrawl(
        {"--area", "13", "--category", "1", "--site-root", empty.Root(), "--delay-ms", "0"},
        folder_.Path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr(kNothingFoundText));
}

TEST_F(CrawlCommand, BadItemExits2NamingIt) {
    const auto run = RunCrawl({"--area", "13,48", "--category", "1"}, folder_.Path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr("48"));
    // The run stops over 48, one past the last prefecture code 47, before making the default
    // output file.
    EXPECT_TRUE(fs::is_empty(folder_.Path()) || !fs::exists(folder_ / "カヴリン結婚式場一覧.csv"));
}

// A settings file beside the program is used when it exists, so these runs use a copy of the
// program in a folder of their own; the config home is a folder of the test's.
class CrawlCommandSettings : public CrawlCommand {
protected:
    // Each test gets bin/kavrin-crawl, a copy of the program, so a kavrin.ini written beside it is
    // found.
    void SetUp() override {
        fs::create_directory(folder_ / "bin");
        fs::copy_file(kCrawl, Program());
        // setenv affects the whole test process, so every child started during the test sees the
        // config home; TearDown removes the variable again.
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    fs::path Program() const { return folder_ / "bin" / "kavrin-crawl"; }
    // Writes the settings text beside the copy, then runs the copy with args.
    CrawlResult RunWithSettings(const std::string& ini, const std::vector<std::string>& args) {
        WriteBytes(folder_ / "bin" / "kavrin.ini", ini);
        return RunCrawl(args, folder_.Path(), Program());
    }
};

TEST_F(CrawlCommandSettings, TakesTheRememberedSelectionAndSiteRoot) {
    // Area is 27 flags: 26 zeros, then a 1, which the check below expects to select prefecture 27
    // alone. The SiteRoot value begins with a space that must be tolerated.
    const auto ini = "[Config]\r\nCategory=1\r\nArea=" + std::string(26, '0') +
                     "1\r\nSiteRoot= " + Root() + "\r\n";
    // Area, category and site come only from the file. The output name out gains .csv.
    const auto run = RunWithSettings(ini, {"--delay-ms", "0", "--output", "out"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto records = Records(Cp932ToUtf8(ReadBytes(folder_ / "out.csv")));
    ASSERT_GE(records.size(), 2u);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_EQ(PrefectureOf(records[i]), 27);
}

TEST_F(CrawlCommandSettings, NothingRememberedExits2WithTheWindowsTexts) {
    // Empty settings and no --area: stop with exit 2 and the no-area text.
    auto run = RunWithSettings("", {"--category", "1"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr(kNoAreaText));

    // Category=0000 selects no category, so the no-category text is expected.
    run = RunWithSettings("[Config]\r\nCategory=0000\r\nArea=1\r\n", {});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr(kNoCategoryText));
}

TEST_F(CrawlCommandSettings, AFreshCopyAsksForTheSiteAndCreatesNothing) {
    // Two settings files without a usable SiteRoot: one has none, the other has the address
    // written in the second string. Both must stop with exit 2, naming the file and --site-root.
    for (const std::string& ini : {std::string("[Config]\r\nCategory=1\r\nArea=1\r\n"),
                                   std::string("[Config]\r\nCategory=1\r\nArea=1\r\nSiteRoot="
                                               "https://www.kavrin.example\r\n")}) {
        const auto run = RunWithSettings(ini, {"--output", "out"});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_THAT(run.err, HasSubstr((folder_ / "bin" / "kavrin.ini").string()));
        EXPECT_THAT(run.err, HasSubstr("--site-root"));
        EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
        EXPECT_FALSE(fs::exists(folder_ / "out.csv.part"));
    }
}

TEST_F(CrawlCommandSettings, BadSiteRootExits2NamingTheValueAndWhereItCameFrom) {
    const auto ini = "[Config]\r\nCategory=1\r\nArea=1\r\nSiteRoot=" + Root() + "@127.0.0.1:1/\r\n";
    auto run = RunWithSettings(ini, {"--output", "out"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr("\"" + Root() + "@127.0.0.1:1/\""));
    EXPECT_THAT(run.err, HasSubstr((folder_ / "bin" / "kavrin.ini").string()));
    EXPECT_FALSE(fs::exists(folder_ / "out.csv"));

    // A --site-root on the command line is checked the same way. A root with the path /wedding/ is
    // refused, and the message names the option.
    run = RunWithSettings(ini, {"--site-root", Root() + "/wedding/", "--output", "out"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr("--site-root: \"" + Root() + "/wedding/\""));
    EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
}

// Both bad values told at once, each as written (here in Shift_JIS), in the user's language.
TEST_F(CrawlCommandSettings, BadSettingsAreToldAsWrittenInTheUsersLanguage) {
    // The copy finds the build's catalogs beside its folder, as the program finds them.
    fs::create_directory_symlink(kCrawl.parent_path().parent_path() / "share", folder_ / "share");
    // The file holds raw Shift_JIS bytes rather than UTF-8, so both bad values must be converted
    // before they are quoted.
    const auto ini = folder_ / "bin" / "kavrin.ini";
    WriteBytes(ini,
               "[Config]\r\nCategory=1\r\nArea=1\r\nSiteRoot=http://\x89\xEF\x8F\xEA.jp/\r\n"
               "Retries=\x8E\x4F\r\n");
    // Each locale expects both messages on stderr and nothing else.
    const struct {
        const char* lcAll;
        std::string siteRoot;
        std::string retries;
    } cases[] = {
        {"C",
         "kavrin-crawl: SiteRoot \"http://会場.jp/\" in " + ini.string() +
             " is not a site address: its host name cannot be read\n",
         "kavrin-crawl: Retries \"三\" in " + ini.string() + " is not a number from 0 to 10\n"},
        {"ja_JP.UTF-8",
         "kavrin-crawl: " + ini.string() +
             " の SiteRoot「http://会場.jp/」はサイトのアドレスではありません: "
             "ホスト名を読み取れません\n",
         "kavrin-crawl: " + ini.string() +
             " の Retries「三」は 0 から 10 までの数ではありません\n"},
    };
    for (const auto& c : cases) {
        const test::ScopedEnvironment language("LC_ALL", c.lcAll);
        // No command-line arguments but --output: area, category, site and retries all come from
        // the file.
        ChildProcess child(Program(), {"--output", "out"}, folder_.Path());
        EXPECT_EQ(child.Wait(), 2) << c.lcAll;
        // Exact match: the SiteRoot error comes first, then the Retries error, both told in the
        // same run.
        EXPECT_EQ(child.Stderr(), c.siteRoot + c.retries) << c.lcAll;
        EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
    }
}

// A settings "file" that is a folder, a FIFO, a device or too large stops the run before
// anything is made, however complete the command line; the file is left as it is.
TEST_F(CrawlCommandSettings, ARefusedSettingsFileExits2NamingItAndWhy) {
    const auto ini = folder_ / "bin" / "kavrin.ini";
    // 1 MiB of ';' plus the 10-byte section header: just over the 1 MiB limit.
    const std::string large = "[Config]\r\n" + std::string(1024 * 1024, ';');
    const struct {
        const char* name;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"folder", [&] { fs::create_directory(ini); }, " is a folder, not a file"},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0); }, " is not a regular file"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", ini); },
         " is not a regular file"},
        {"over 1 MiB", [&] { WriteBytes(ini, large); },
         " is larger than 1 MiB; it was not read and is left as it is"},
    };
    for (const auto& c : cases) {
        // Clears whatever the previous case left, whether a folder, a FIFO, a link or a file.
        fs::remove_all(ini);
        c.make();
        // A complete command line, yet the settings file alone must still stop the run.
        const auto run = RunCrawl({"--area", "13", "--category", "1", "--site-root", Root(),
                                   "--retries", "0", "--output", "out"},
                                  folder_.Path(), Program());
        EXPECT_EQ(run.exitStatus, 2) << c.name;
        EXPECT_THAT(run.err, HasSubstr("the settings file " + ini.string() + c.why)) << c.name;
        EXPECT_FALSE(fs::exists(folder_ / "out.csv")) << c.name;
        EXPECT_FALSE(fs::exists(folder_ / "out.csv.part")) << c.name;
    }
    // The oversized file, made by the last case, is still byte for byte as it was written.
    EXPECT_EQ(ReadBytes(ini), large);
}

TEST_F(CrawlCommandSettings, HelpNamesTheSettingsFileInUse) {
    // Without a file beside the program, help names kavrin/kavrin.ini under XDG_CONFIG_HOME.
    ChildProcess withoutFile(Program(), {"--help"}, folder_.Path());
    EXPECT_EQ(withoutFile.Wait(), 0);
    EXPECT_THAT(withoutFile.Stdout(),
                HasSubstr("Settings file: " + (folder_ / "config/kavrin/kavrin.ini").string()));

    // An empty file beside the program is enough to become the one in use.
    WriteBytes(folder_ / "bin" / "kavrin.ini", "");
    ChildProcess withFile(Program(), {"--help"}, folder_.Path());
    EXPECT_EQ(withFile.Wait(), 0);
    EXPECT_THAT(withFile.Stdout(),
                HasSubstr("Settings file: " + (folder_ / "bin" / "kavrin.ini").string() + "\n"));
    EXPECT_FALSE(fs::exists(folder_ / "config"));  // --help creates nothing
}

// ---- The language of the messages ----

struct LanguageCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;  // GNU LANGUAGE, which must not override the rule
    // Whether help must begin with the Japanese usage line.
    bool japanese;
};

TEST(CrawlCommandLanguage, HelpFollowsLcAllLcMessagesAndLangInThatOrder) {
    const TempFolder folder;
    // LANG decides alone; LANGUAGE=en does not override a Japanese LANG; LC_ALL=C wins over LANG;
    // LC_MESSAGES wins over LANG; LANGUAGE=ja does not turn English Japanese; and ja_JP.SJIS still
    // gives Japanese.
    const LanguageCase cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, true},
        {nullptr, nullptr, "C", nullptr, false},
        {nullptr, nullptr, "ja_JP.UTF-8", "en", true},
        {"C", nullptr, "ja_JP.UTF-8", nullptr, false},
        {nullptr, "ja_JP.UTF-8", "C", nullptr, true},
        {nullptr, nullptr, "en_US.UTF-8", "ja", false},
        {nullptr, nullptr, "ja_JP.SJIS", nullptr, true},  // a locale no system has set up
    };
    for (const auto& c : cases) {
        // A nullptr value marks a variable the case leaves out, so LANG decides when the others
        // are absent.
        const test::ScopedEnvironment lcAll("LC_ALL", c.lcAll);
        const test::ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
        const test::ScopedEnvironment lang("LANG", c.lang);
        const test::ScopedEnvironment language("LANGUAGE", c.language);
        ChildProcess child(kCrawl, {"--help"}, folder.Path());
        EXPECT_EQ(child.Wait(), 0);
        EXPECT_TRUE(
            child.Stdout().starts_with(c.japanese ? "使い方: kavrin-crawl" : "Usage: kavrin-crawl"))
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-") << " " << (c.language ? c.language : "-");
    }
}

// The system's reasons (strerror) in the message language, in UTF-8, also where the system has
// no locale of that name, and never as question marks.
TEST(CrawlCommandLanguage, SystemReasonsComeInTheMessageLanguage) {
    const TempFolder folder;
    const auto root = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // Output into a missing folder: exit 3. The site is a closed port, but the output is checked
    // first.
    const std::vector<std::string> missingFolder{
        "--area", "13", "--category", "1", "--site-root", root, "--output", "missing/list.csv"};
    // A normal output name, so only TMPDIR can make this run fail.
    const std::vector<std::string> scratch{"--area",      "13", "--category", "1",
                                           "--site-root", root, "--output",   "list.csv"};
    const struct {
        const char* lang;
        const char* tmpdir;
        const std::vector<std::string>* args;
        int status;
        std::string reason;
    } cases[] = {
        {"C", nullptr, &missingFolder, 3,
         "cannot create missing/list.csv.part: No such file or directory"},
        {"ja_JP.UTF-8", nullptr, &missingFolder, 3,
         "missing/list.csv.part を作成できませんでした: "
         "そのようなファイルやディレクトリはありません。"},
        {"ja_JP.SJIS", nullptr, &missingFolder, 3,
         "missing/list.csv.part を作成できませんでした: "
         "そのようなファイルやディレクトリはありません。"},
        // The scratch folder's failure reaches the summary through an exception.
        {"ja_JP.UTF-8", "/nonexistent-kavrin-tmp", &scratch, 5,
         "/nonexistent-kavrin-tmp: そのようなファイルやディレクトリはありません"},
    };
    for (const auto& c : cases) {
        // LC_ALL and LC_MESSAGES are removed so that LANG alone sets the language.
        const test::ScopedEnvironment lcAll("LC_ALL", nullptr);
        const test::ScopedEnvironment lcMessages("LC_MESSAGES", nullptr);
        const test::ScopedEnvironment lang("LANG", c.lang);
        const test::ScopedEnvironment tmpdir("TMPDIR", c.tmpdir);
        ChildProcess child(kCrawl, *c.args, folder.Path());
        EXPECT_EQ(child.Wait(), c.status) << c.lang << " " << child.Stderr();
        EXPECT_THAT(child.Stderr(), HasSubstr(c.reason)) << c.lang;
        // No question mark anywhere in stderr, as the comment above the test requires.
        EXPECT_THAT(child.Stderr(), Not(HasSubstr("?"))) << c.lang;
    }
}

TEST_F(CrawlCommand, JapaneseRunReportsProgressAndSummaryInJapaneseAndWritesTheSameFile) {
    const std::vector<std::string> args{"--area",      "13",     "--category", "1",
                                        "--site-root", Root(),   "--delay-ms", "0",
                                        "--output",    "out.csv"};
    // First an English run gives the reference bytes, which the Japanese run must reproduce
    // exactly.
    const auto english = RunCrawl(args, folder_.Path());
    ASSERT_EQ(english.exitStatus, 0) << english.err;
    const auto englishCsv = ReadBytes(folder_ / "out.csv");

    const test::ScopedEnvironment japanese("LANG", "ja_JP.UTF-8");
    // LC_ALL is removed so LANG decides.
    const test::ScopedEnvironment noLcAll("LC_ALL", nullptr);
    ChildProcess child(kCrawl, args, folder_.Path());
    ASSERT_EQ(child.Wait(), 0) << child.Stderr();
    EXPECT_THAT(child.Stderr(), HasSubstr("[1/1] 東京都 - 結婚式場情報 取得中 "));
    EXPECT_THAT(child.Stderr(), HasSubstr(" 件を書き出し、取得できなかったページ 0 件、"));
    EXPECT_EQ(ReadBytes(folder_ / "out.csv"), englishCsv);
}

struct StopCase {
    const char* name;
    int signal;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class CrawlCommandStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(CrawlCommandStop, KeepsEveryRowWrittenAndClosesTheFile) {
    const TempFolder folder;
    // The site is started with --page-delay-ms 20, and all areas are selected, so the run is still
    // going when the signal arrives.
    const SampleSite slow({"--page-delay-ms", "20"});
    WriteBytes(folder / "out.csv", "yesterday's rows\r\n");
    const test::ScopedEnvironment english("LC_ALL", "C");
    ChildProcess child(kCrawl,
                       {"--area", "all", "--category", "1", "--site-root", slow.Root(),
                        "--delay-ms", "0", "--output", "out.csv"},
                       folder.Path());
    // Wait for the first venue row (header plus one row), then stop the run.
    WaitUntil([&] { return Records(ReadBytes(folder / "out.csv.part")).size() >= 2; },
              ChildProcess::kHangGuard);
    // Each of SIGINT, SIGTERM, SIGHUP and SIGQUIT must end the run with exit 130 and
    // "interrupted".
    ASSERT_EQ(kill(child.Pid(), GetParam().signal), 0);
    EXPECT_EQ(child.Wait(), 130);
    EXPECT_THAT(child.Stderr(), HasSubstr("interrupted"));

    // The rows read so far replace the earlier file.
    EXPECT_FALSE(fs::exists(folder / "out.csv.part"));
    const auto bytes = ReadBytes(folder / "out.csv");
    EXPECT_THAT(bytes, Not(HasSubstr("yesterday")));
    EXPECT_TRUE(EveryLineEndsInCrLf(bytes));
    const auto records = Records(Cp932ToUtf8(bytes));
    ASSERT_GE(records.size(), 2u);
    // Every kept row must be whole, starting with a venue code and ending with a closing quote.
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].starts_with("\"kv") && records[i].ends_with("\"")) << records[i];
    }
    // Stopped long before all 47 prefectures were done.
    EXPECT_LT(PrefectureOf(records.back()), 47);
}

// SIGQUIT is included: it too must end with exit 130 and the message, not with its default action.
INSTANTIATE_TEST_SUITE_P(Signals, CrawlCommandStop,
                         ::testing::Values(StopCase{"Interrupt", SIGINT},
                                           StopCase{"Terminate", SIGTERM},
                                           StopCase{"HangUp", SIGHUP}, StopCase{"Quit", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGTERM while the first venue's page is on its way: that venue was cut short, so no half row
// is written, the run wrote no row and yesterday's file stays as it was.
TEST(CrawlCommandStopMidVenue, WritesNoHalfRowAndKeepsTheEarlierFile) {
    const TempFolder folder;
    std::atomic<bool> venueAsked{false};
    // The server passes its stopping flag to the handlers; the venue handler waits on it, so the
    // page never arrives while the test runs.
    const test::LoopbackServer site([&](httplib::Server& http, const std::atomic<bool>& stopping) {
        http.Get("/wedding/clientList/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<span class=\"r-indicate__number\">1件中</span>\n"
                "<a href=\"/wedding/abc123/?from=list\">\n"
                "<h2 class=\"n\">A</h2>\n",
                "text/html");
        });
        http.Get("/wedding/abc123/", [&](const httplib::Request&, httplib::Response& res) {
            venueAsked = true;
            while (!stopping)  // the page never comes
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("", "text/html");
        });
    });
    const std::string earlier = "yesterday's rows\r\n";
    WriteBytes(folder / "out.csv", earlier);
    const test::ScopedEnvironment english("LC_ALL", "C");
    ChildProcess child(kCrawl,
                       {"--area", "13", "--category", "1", "--site-root", site.Root(), "--delay-ms",
                        "0", "--output", "out.csv"},
                       folder.Path());
    // The signal is sent only after the server has seen the venue request, so the run is cut
    // mid-venue.
    ASSERT_TRUE(WaitUntil([&] { return venueAsked.load(); }, ChildProcess::kHangGuard));
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    EXPECT_EQ(child.Wait(), 130);
    // No row was written, so the earlier file is kept, and the message names its full path.
    EXPECT_THAT(child.Stderr(), HasSubstr("interrupted; the earlier " +
                                          (folder / "out.csv").string() + " was kept as it was"));
    EXPECT_EQ(ReadBytes(folder / "out.csv"), earlier);
    EXPECT_FALSE(fs::exists(folder / "out.csv.part"));
}

TEST(CrawlCommandIgnoredSignal, AHangUpIgnoredAtTheStartLetsTheRunFinish) {
    const TempFolder folder;
    const SampleSite slow({"--page-delay-ms", "20"});
    // An ignored disposition survives exec, so the child starts with SIGHUP ignored.
    std::signal(SIGHUP, SIG_IGN);  // as under nohup; the child inherits it
    ChildProcess child(kCrawl,
                       {"--area", "1", "--category", "1", "--site-root", slow.Root(), "--delay-ms",
                        "0", "--output", "out.csv"},
                       folder.Path());
    // The test process gets the default disposition back right after the start.
    std::signal(SIGHUP, SIG_DFL);
    // Once a row is written the stop signals are set up.
    WaitUntil([&] { return Records(ReadBytes(folder / "out.csv.part")).size() >= 2; },
              ChildProcess::kHangGuard);
    ASSERT_EQ(kill(child.Pid(), SIGHUP), 0);
    // The hang-up must stay ignored: the run finishes with exit 0, not 130.
    EXPECT_EQ(child.Wait(), 0) << child.Stderr();
}

}  // namespace
}  // namespace kavrin
