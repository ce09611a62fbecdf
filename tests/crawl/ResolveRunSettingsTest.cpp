// The one resolver of a run's settings, as both front ends use it: what is taken from where, and
// the problems it finds, as facts.
#include "crawl/ResolveRunSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ostream>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {

// Lets googletest print a SettingProblem in failure messages. It sits in the type's own namespace
// so that argument-dependent lookup finds it, and it shows each enum as its number.
void PrintTo(const SettingProblem& p, std::ostream* out) {
    *out << "{setting " << static_cast<int>(p.setting) << ", kind " << static_cast<int>(p.kind)
         << ", origin " << static_cast<int>(p.origin) << ", value \"" << p.value
         << "\", site root fault " << static_cast<int>(p.siteRootFault) << ", file fault "
         << static_cast<int>(p.fileFault) << "}";
}

namespace {

using test::TempFolder;
using test::WriteBytes;

// Tokyo only, the first two categories, and a local site.
const std::string kRemembered =
    "[Config]\r\nCategory=11\r\nArea=0000000000001\r\nSiteRoot=http://127.0.0.1:9/\r\n";

// Builds an area selection with only the given indices set; the rest stay false from
// value-initialisation, so Areas({}) ticks nothing.
AreaSelection Areas(std::initializer_list<std::size_t> ticked) {
    AreaSelection areas{};
    for (const auto i : ticked)
        areas[i] = true;
    return areas;
}

CategorySelection Categories(std::initializer_list<std::size_t> ticked) {
    CategorySelection categories{};
    for (const auto i : ticked)
        categories[i] = true;
    return categories;
}

// The parts of a problem a front end words.
struct Expected {
    Setting setting;
    ProblemKind kind;
    SettingOrigin origin;
    std::string value;
    // Most problems carry neither a site-root nor a file fault, so both default to None and a case
    // names them only where they apply.
    SiteRootFault siteRootFault = SiteRootFault::None;
    SettingsFileFault fileFault = SettingsFileFault::None;
};

// Compares every part a front end words. The settings file path is left out here; the loop below
// checks it on its own for each problem.
bool Matches(const SettingProblem& problem, const Expected& expected) {
    return problem.setting == expected.setting && problem.kind == expected.kind &&
           problem.origin == expected.origin && problem.value == expected.value &&
           problem.siteRootFault == expected.siteRootFault &&
           problem.fileFault == expected.fileFault;
}

class ResolveRunSettingsTest : public ::testing::Test {
protected:
    // The settings file lives in the test's own temporary folder, so a test reads only what it put
    // there.
    std::filesystem::path Ini() const { return folder_ / "kavrin.ini"; }
    ResolvedRun Resolve(const RunRequest& request, const std::string* ini) {
        // A null ini writes nothing, so the resolver meets whatever is at the path: no file, or a
        // folder a test created there. Otherwise the bytes are written as given, CRLF line ends
        // included.
        if (ini) WriteBytes(Ini(), *ini);
        return ResolveRunSettings(request, IniFile(Ini()));
    }

    TempFolder folder_;
};

TEST_F(ResolveRunSettingsTest, TakesWhatTheRequestLeavesOutFromTheSettingsFile) {
    RunRequest request;
    request.outputPath = "liste.txt";
    request.pause = std::chrono::milliseconds(5);
    request.encoding = CsvEncoding::Utf8;
    const auto run = Resolve(request, &kRemembered);
    ASSERT_TRUE(run.Ready());
    // Area=0000000000001 has its only '1' at position 12, so only area 12 is ticked; Category=11
    // ticks categories 0 and 1.
    EXPECT_EQ(run.settings.areaTicked, Areas({12}));
    EXPECT_EQ(run.settings.categoryTicked, Categories({0, 1}));
    // The trailing "/" of the remembered root is dropped.
    EXPECT_EQ(run.settings.siteRoot, "http://127.0.0.1:9");
    // The file names no retry count, so the default applies.
    EXPECT_EQ(run.settings.retries, kDefaultRetries);
    // The resolver appends ".csv" to the name it is given.
    EXPECT_EQ(run.settings.outputPath, "liste.txt.csv");
    EXPECT_EQ(run.settings.pause, std::chrono::milliseconds(5));
    EXPECT_EQ(run.settings.encoding, CsvEncoding::Utf8);
}

TEST_F(ResolveRunSettingsTest, TheRequestWinsOverTheSettingsFile) {
    RunRequest request;
    request.areas = Areas({0});
    request.categories = Categories({15});
    request.siteRoot = " https://other.test/ ";
    // Zero is a given value, not an absent one: it overrides the file's Retries=7.
    request.retries = 0;
    const auto ini = kRemembered + "Retries=7\r\n";
    const auto run = Resolve(request, &ini);
    ASSERT_TRUE(run.Ready());
    EXPECT_EQ(run.settings.areaTicked, Areas({0}));
    EXPECT_EQ(run.settings.categoryTicked, Categories({15}));
    // The surrounding spaces and the trailing "/" are both removed.
    EXPECT_EQ(run.settings.siteRoot, "https://other.test");
    EXPECT_EQ(run.settings.retries, 0);
    EXPECT_EQ(run.settings.outputPath, "");  // the window chooses it later

    // With an empty request, the retry count comes from the file's Retries=7.
    const auto fromFile = Resolve({}, &ini);
    ASSERT_TRUE(fromFile.Ready());
    EXPECT_EQ(fromFile.settings.retries, 7);
}

TEST_F(ResolveRunSettingsTest, EachProblemIsAFactOfItsSettingValueAndOrigin) {
    using K = ProblemKind;
    using O = SettingOrigin;
    using S = Setting;
    // A window request that ticks nothing; the requests below are built from it.
    RunRequest window;
    window.origin = O::Window;
    window.areas = Areas({});
    window.categories = Categories({});
    RunRequest windowTicked = window;
    windowTicked.areas = Areas({12});
    windowTicked.categories = Categories({0});
    RunRequest badOption = windowTicked;
    badOption.siteRoot = "http://h:0";
    // No origin is set here, so this request's problems are reported with the default origin,
    // CommandLine.
    RunRequest placeholderOption;
    placeholderOption.siteRoot = "https://www.kavrin.example";
    RunRequest tooManyRetries;
    tooManyRetries.retries = 11;

    // Area=1 and Category=1 tick index 0 of each, so only the site root and the retries can go
    // wrong.
    const std::string ticked = "[Config]\r\nCategory=1\r\nArea=1\r\n";
    // Within each case, problems are listed in the order the resolver reports them: area,
    // category, site root, then retries.
    const struct {
        const char* name;
        RunRequest request;
        std::string ini;
        // A window selection that ticks nothing is reported as its full row of 0s, 47 for areas
        // and 16 for categories, and the file's Area=1 is not consulted. A value from the file is
        // reported exactly as written, such as "x0" or the placeholder in capitals with its "/".
        std::vector<Expected> problems;
    } cases[] = {
        {"nothing remembered",
         {},
         "",
         {{S::Area, K::NothingTicked, O::SettingsFile, ""},
          {S::Category, K::NothingTicked, O::SettingsFile, ""},
          {S::SiteRoot, K::NotSet, O::SettingsFile, ""}}},
        {"nothing ticked in the window, the site's address in the file",
         window,
         "[Config]\r\nArea=1\r\nSiteRoot=http://h\r\n",
         {{S::Area, K::NothingTicked, O::Window, std::string(47, '0')},
          {S::Category, K::NothingTicked, O::Window, std::string(16, '0')}}},
        {"remembered values that tick nothing, as written",
         {},
         "[Config]\r\nArea=x0\r\nCategory=\r\nSiteRoot=http://h\r\n",
         {{S::Area, K::NothingTicked, O::SettingsFile, "x0"},
          {S::Category, K::NothingTicked, O::SettingsFile, ""}}},
        {"the placeholder in the file",
         {},
         ticked + "SiteRoot=HTTPS://www.kavrin.example/\r\n",
         {{S::SiteRoot, K::NotSet, O::SettingsFile, "HTTPS://www.kavrin.example/"}}},
        {"the placeholder given",
         placeholderOption,
         ticked,
         {{S::SiteRoot, K::NotSet, O::CommandLine, "https://www.kavrin.example"}}},
        {"a site address with a path, in the file",
         {},
         ticked + "SiteRoot=http://h/wedding/\r\n",
         {{S::SiteRoot, K::NotSiteAddress, O::SettingsFile, "http://h/wedding/",
           SiteRootFault::Path}}},
        {"a site address in Shift_JIS, kept as its bytes",
         {},
         ticked + "SiteRoot=http://\x89\xEF\x8F\xEA.jp\r\n",
         {{S::SiteRoot, K::NotSiteAddress, O::SettingsFile, "http://\x89\xEF\x8F\xEA.jp",
           SiteRootFault::BadHost}}},
        {"a bad address the window was started with",
         badOption,
         ticked + "SiteRoot=http://h\r\n",
         {{S::SiteRoot, K::NotSiteAddress, O::Window, "http://h:0", SiteRootFault::BadPort}}},
        {"Retries out of range in the file, and a bad address before it",
         {},
         ticked + "SiteRoot=ftp://h\r\nRetries=11\r\n",
         {{S::SiteRoot, K::NotSiteAddress, O::SettingsFile, "ftp://h", SiteRootFault::NoScheme},
          {S::Retries, K::OutOfRange, O::SettingsFile, "11"}}},
        {"Retries that is no number",
         {},
         ticked + "SiteRoot=http://h\r\nRetries=two\r\n",
         {{S::Retries, K::OutOfRange, O::SettingsFile, "two"}}},
        {"Retries out of range in the request",
         tooManyRetries,
         ticked + "SiteRoot=http://h\r\n",
         {{S::Retries, K::OutOfRange, O::CommandLine, "11"}}},
    };
    for (const auto& c : cases) {
        const auto run = Resolve(c.request, &c.ini);
        // ASSERT ends the test at the first case with the wrong count, because the loop below
        // indexes run.problems by the expected count.
        ASSERT_EQ(run.problems.size(), c.problems.size()) << c.name;
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_TRUE(Matches(run.problems[i], c.problems[i]))
                << c.name << ": problem " << i << " is "
                << ::testing::PrintToString(run.problems[i]);
            // Every problem carries the settings file's path, whatever its origin.
            EXPECT_EQ(run.problems[i].settingsFile, Ini()) << c.name;
        }
    }
}

// A refused file is one problem: none of the values it would have given brings its own, and
// what the request gives is still checked.
TEST_F(ResolveRunSettingsTest, ARefusedSettingsFileIsOneProblem) {
    // A folder at the file's path makes the file refused, with the Folder fault and the path
    // itself as the value.
    std::filesystem::create_directory(Ini());
    auto run = Resolve({}, nullptr);
    // The file yields no area, category or site root, yet only the refused file is reported.
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_TRUE(Matches(run.problems[0], {Setting::SettingsFile, ProblemKind::FileRefused,
                                          SettingOrigin::SettingsFile, Ini().string(),
                                          SiteRootFault::None, SettingsFileFault::Folder}));

    RunRequest window;
    window.origin = SettingOrigin::Window;
    window.areas = Areas({});
    window.categories = Categories({3});
    window.siteRoot = "http://h";
    run = Resolve(window, nullptr);
    // The window's empty area selection is still reported, and it comes before the file's own
    // problem.
    ASSERT_EQ(run.problems.size(), 2u);
    EXPECT_EQ(run.problems[0].setting, Setting::Area);
    EXPECT_EQ(run.problems[1].setting, Setting::SettingsFile);
}

TEST_F(ResolveRunSettingsTest, NoSettingsFileIsNoProblemOfItsOwn) {
    RunRequest request;
    request.areas = Areas({1});
    request.categories = Categories({1});
    request.siteRoot = "http://h";
    // Nothing is written first, so there is no settings file. The request alone is complete, and
    // the default retry count fills the gap.
    const auto run = Resolve(request, nullptr);
    EXPECT_TRUE(run.Ready());
    EXPECT_EQ(run.settings.retries, kDefaultRetries);
}

}  // namespace
}  // namespace kavrin
