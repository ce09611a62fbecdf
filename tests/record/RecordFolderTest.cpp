/*
 * Tests where a run's record folder lives, how it is named, opened and guarded, how OutputRecords
 * moves records between current, fresh and last, when RunRecorder may continue a stopped run, and
 * which settings changes make another run. Most tests work inside a TempFolder and open a
 * RecordFolder through OpenIn before reading or writing record files in it. The folder lock taken
 * by OpenIn lasts as long as the returned object, so a test that opens the same output again must
 * first drop the earlier folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "crawl/record/OutputRecords.h"
#include "crawl/record/RecordFolder.h"
#include "crawl/record/RunRecorder.h"
#include "crawl/record/SettingsDifference.h"
#include "tests/record/RecordFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;
using Reason = RecordFolderProblem::Reason;

// Output path with multi-byte UTF-8 characters, so naming must handle them; OpenIn is expected to
// succeed with it although the tests never create anything at that path.
constexpr std::string_view kOutput = "/srv/data/会場一覧.csv";

// Permission bits of the path itself: lstat does not follow a final symlink, and the mask 07777
// drops the file-type bits so the result compares with plain octal modes such as 0700. A failed
// lstat records a test failure and returns the zeroed mode.
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// An absolute XDG_STATE_HOME gives that folder plus kavrin; a relative one is ignored and
// HOME/.local/state is used instead. The inner block ends the first ScopedEnvironment before the
// second sets the variable again.
TEST(RecordFolder, LivesInTheStateHome) {
    test::TempFolder home;
    {
        const test::ScopedEnvironment state("XDG_STATE_HOME", (home / "state").c_str());
        EXPECT_EQ(RecordsHome(), home / "state" / "kavrin");
    }
    const test::ScopedEnvironment relative("XDG_STATE_HOME", "state");  // not absolute: ignored
    const test::ScopedEnvironment user("HOME", home.Path().c_str());
    EXPECT_EQ(RecordsHome(), home / ".local" / "state" / "kavrin");
}

// The name starts with the output's file name and a dash, is the same on each call, and differs
// for the same file name in another folder, so the part after the dash depends on the whole path.
TEST(RecordFolder, IsNamedAfterTheOutputAndItsPath) {
    const std::string name = RecordFolderName(kOutput);
    EXPECT_TRUE(name.starts_with("会場一覧.csv-")) << name;
    EXPECT_EQ(name, RecordFolderName(kOutput));
    EXPECT_NE(name, RecordFolderName("/srv/other/会場一覧.csv"));

    // 100 ASCII bytes and 60 three-byte characters make a file name longer than the 255 bytes a
    // name may have, so it must be cut.
    std::string longName(100, 'a');
    for (int i = 0; i < 60; ++i)
        longName += "会";  // 280 bytes
    const std::string cut = RecordFolderName("/x/" + longName);
    EXPECT_LE(cut.size(), 255u);
    // The text before the last dash must be a prefix of the long name: cutting keeps the start of
    // the file name.
    EXPECT_TRUE(longName.starts_with(cut.substr(0, cut.rfind('-'))));
    // Taking away the 100 ASCII bytes and the 13 bytes of the dash and its suffix must leave whole
    // three-byte characters; e.g. a 254-byte name keeps (254 - 113) / 3 = 47 of them.
    EXPECT_EQ((cut.size() - 100 - 13) % 3, 0u);  // whole characters only
}

// The two paths differ only by a symlinked folder or a .. step, and out.csv itself does not exist,
// yet both must give one identity.
TEST(RecordFolder, TheSameFileNamedTwoWaysHasOneIdentity) {
    test::TempFolder folder;
    fs::create_directory(folder / "real");
    fs::create_directory_symlink(folder / "real", folder / "link");
    EXPECT_EQ(OutputIdentity(folder / "link" / "out.csv"),
              OutputIdentity(folder / "real" / "out.csv"));
    EXPECT_EQ(OutputIdentity(folder / "real" / ".." / "real" / "out.csv"),
              OutputIdentity(folder / "real" / "out.csv"));
}

// OpenIn creates the missing home and the output's folder with mode 0700, puts the folder directly
// inside home, and CreateFile gives new files 0600.
TEST(RecordFolder, IsMadePrivateAndLockedForOneRun) {
    test::TempFolder temp;
    const fs::path home = temp / "state" / "kavrin";
    RecordFolderProblem problem;
    auto folder = RecordFolder::OpenIn(home, kOutput, problem);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(ModeOf(home), 0700u);
    EXPECT_EQ(ModeOf(folder->Path()), 0700u);
    EXPECT_EQ(folder->Path().parent_path(), home);

    int error = 0;
    EXPECT_TRUE(folder->CreateFile("run.jsonl", error).Valid());
    EXPECT_EQ(ModeOf(folder->Path() / "run.jsonl"), 0600u);

    // While the first RecordFolder lives, a second OpenIn for the same output fails with InUse;
    // reset destroys the first and releases the lock, so the next OpenIn succeeds.
    EXPECT_FALSE(RecordFolder::OpenIn(home, kOutput, problem).has_value());
    EXPECT_EQ(problem.reason, Reason::InUse);
    folder.reset();
    EXPECT_TRUE(RecordFolder::OpenIn(home, kOutput, problem).has_value());
}

// Each refusal fills problem: a home open to others gives NotPrivate with the home's path, a
// symlink in place of the output's folder gives NotAFolder although its target is private, and a
// folder owned by someone else gives NotOurs.
TEST(RecordFolder, RefusesAFolderThatIsNotOursOrNotPrivate) {
    test::TempFolder temp;
    const fs::path home = temp / "kavrin";
    const fs::path outputFolder = home / RecordFolderName(kOutput);
    RecordFolderProblem problem;

    fs::create_directory(home);
    ::chmod(home.c_str(), 0755);
    EXPECT_FALSE(RecordFolder::OpenIn(home, kOutput, problem).has_value());
    EXPECT_EQ(problem.reason, Reason::NotPrivate);
    EXPECT_EQ(problem.path, home.string());
    ::chmod(home.c_str(), 0700);

    // Planted: a link in place of the output's folder, pointing to a folder of the planter's.
    fs::create_directory(temp / "elsewhere");
    ::chmod((temp / "elsewhere").c_str(), 0700);
    // The link stands exactly where OpenIn looks, since outputFolder is built from
    // RecordFolderName for the same output.
    fs::create_directory_symlink(temp / "elsewhere", outputFolder);
    EXPECT_FALSE(RecordFolder::OpenIn(home, kOutput, problem).has_value());
    EXPECT_EQ(problem.reason, Reason::NotAFolder);
    // Removing the link leaves its target, so the next case starts with no folder in place.
    fs::remove(outputFolder);

    if (::geteuid() == 0) {  // only root can give a folder away
        fs::create_directory(outputFolder);
        ::chmod(outputFolder.c_str(), 0700);
        // Hands the folder to another user and group id; the assertion stops the case if that
        // fails, since NotOurs would mean nothing otherwise.
        ASSERT_EQ(::chown(outputFolder.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(RecordFolder::OpenIn(home, kOutput, problem).has_value());
        EXPECT_EQ(problem.reason, Reason::NotOurs);
    }
}

// Only regular files are opened: a FIFO, which an open for reading would otherwise block on with
// no writer, and a symlink, even to a readable file, both give EINVAL, while an absent file gives
// ENOENT.
TEST(RecordFolder, ReadsAndOpensOnlyRegularFiles) {
    test::TempFolder temp;
    RecordFolderProblem problem;
    auto folder = RecordFolder::OpenIn(temp / "kavrin", kOutput, problem);
    ASSERT_TRUE(folder.has_value());
    ASSERT_EQ(::mkfifo((folder->Path() / "run.jsonl").c_str(), 0600), 0);
    test::WriteBytes(temp / "secret", "{}\n");
    fs::create_symlink(temp / "secret", folder->Path() / "last.jsonl");

    int error = 0;
    EXPECT_FALSE(folder->OpenForReading("run.jsonl", error).Valid());  // and does not block
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(folder->OpenForWriting("run.jsonl", error).Valid());
    EXPECT_FALSE(folder->OpenForReading("last.jsonl", error).Valid());
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(folder->OpenForReading("next.jsonl", error).Valid());
    EXPECT_EQ(error, ENOENT);
    // A new file replaces whatever stood there, without following it.
    EXPECT_TRUE(folder->CreateFile("last.jsonl", error).Valid());
    // The file behind the replaced link keeps its bytes, so CreateFile replaced the link itself
    // rather than writing through it.
    EXPECT_EQ(test::ReadBytes(temp / "secret"), "{}\n");
}

// Gives each test its own temp folder and an output path inside it; the record folder lives under
// temp_/kavrin.
class OutputRecordsTest : public testing::Test {
protected:
    // Moves a freshly opened record folder into an OutputRecords; throws when OpenIn fails, for
    // example while another object still holds the folder.
    OutputRecords Records() {
        RecordFolderProblem problem;
        auto folder = RecordFolder::OpenIn(temp_ / "kavrin", output_, problem);
        if (!folder) throw std::runtime_error("no record folder");
        return OutputRecords(std::move(*folder), output_);
    }
    // Shared settings with outputPath set to output_, so records written with them belong to this
    // output and are not refused as OtherOutput.
    RecordedSettings Settings() const {
        RecordedSettings settings = test::Settings();
        settings.outputPath = output_;
        return settings;
    }
    // A run recorded in full through the records' own writer.
    void RecordRun(const OutputRecords& records, bool end) {
        // Writes a fresh record holding an empty Tokyo list, lets AdoptFresh make it current, and
        // with end set appends RunEnd through the same writer, which the later reads show still
        // writes to the adopted record. A failed ASSERT returns from this helper only, so the
        // caller goes on.
        int error = 0;
        auto writer = records.StartFresh(Settings(), error);
        ASSERT_TRUE(writer.has_value());
        ASSERT_TRUE(writer->Append(test::ListOf(test::kTokyo, {})));
        ASSERT_TRUE(records.AdoptFresh(error));
        if (end) {
            ASSERT_TRUE(writer->Append(RunEnd{false}));
        }
    }

    // Declared before output_ so it is constructed first: output_'s initializer reads its path.
    test::TempFolder temp_;
    std::string output_ = (temp_ / "venues.csv").string();
};

// StartFresh alone leaves the current record in place and DropFresh discards the fresh one; only
// AdoptFresh replaces the current record.
TEST_F(OutputRecordsTest, AFreshRecordTakesOverOnlyOnceItHasARow) {
    const OutputRecords records = Records();
    RecordRun(records, false);  // stopped: left to continue
    // The byte count of the stopped record identifies it, so later reads can show the current
    // record is still that one.
    const std::size_t stoppedBytes = records.ReadCurrent().run->ValidBytes();

    int error = 0;
    auto fresh = records.StartFresh(Settings(), error);
    ASSERT_TRUE(fresh.has_value());
    // Until then the stopped run is still the one to continue...
    EXPECT_EQ(records.ReadCurrent().run->ValidBytes(), stoppedBytes);
    records.DropFresh();
    EXPECT_EQ(records.ReadCurrent().run->ValidBytes(), stoppedBytes);
    // ...and a fresh run with a row replaces it; nothing becomes the last run.
    RecordRun(records, true);
    EXPECT_TRUE(records.ReadCurrent().run->Ended());
    EXPECT_EQ(records.ReadLast().problem.kind, RecordProblem::Kind::Missing);

    // An ended run (the output holds its rows) becomes the one the next run compares with.
    RecordRun(records, false);
    // This time the replaced current run had ended, so adopting the new one moved it to last.
    EXPECT_TRUE(records.ReadLast().run->Ended());
    EXPECT_FALSE(records.ReadCurrent().run->Ended());
    // KeepCurrentAsLast moves the unfinished current record into last, leaving no current record.
    ASSERT_TRUE(records.KeepCurrentAsLast(error));
    EXPECT_EQ(records.ReadCurrent().problem.kind, RecordProblem::Kind::Missing);
    EXPECT_FALSE(records.ReadLast().run->Ended());
}

// The record's settings name the fixture's default output, not output_, so it is refused as
// OtherOutput and problem.path gives the path it named.
TEST_F(OutputRecordsTest, ARecordOfAnotherOutputIsNotUsed) {
    const OutputRecords records = Records();
    test::WriteBytes(records.Folder().Path() / "run.jsonl",
                     test::RecordBuilder(test::Settings()).Text());
    const RecordRead read = records.ReadCurrent();
    EXPECT_FALSE(read.run.has_value());
    EXPECT_EQ(read.problem.kind, RecordProblem::Kind::OtherOutput);
    EXPECT_EQ(read.problem.path, test::Settings().outputPath);
}

// Resume needs an existing, unfinished record with equal settings: there is none at first, a run
// that recorded only an empty list leaves nothing to continue, and other categories give
// OtherSettings.
TEST_F(OutputRecordsTest, ARunIsContinuedOnlyWhenItIsTheSameUnfinishedRun) {
    const fs::path home = temp_ / "kavrin";
    using Reason = RecorderProblem::Reason;
    RecorderProblem problem;
    EXPECT_FALSE(RunRecorder::Resume(home, Settings(), problem).has_value());
    EXPECT_EQ(problem.reason, Reason::NoRecord);
    EXPECT_EQ(problem.record.kind, RecordProblem::Kind::Missing);
    {
        // A fresh run that reads no venue leaves nothing to continue.
        auto fresh = RunRecorder::StartFresh(home, Settings(), problem);
        ASSERT_TRUE(fresh.has_value());
        // The recorder goes out of scope at the block's end, leaving its record as a stop would.
        EXPECT_TRUE(fresh->RecordList(test::ListOf(test::kTokyo, {})));
    }
    EXPECT_FALSE(RunRecorder::ResumableVenues(home, Settings()).has_value());
    {
        auto fresh = RunRecorder::StartFresh(home, Settings(), problem);
        ASSERT_TRUE(fresh.has_value());
        VenueRow row = test::Venue(test::kTokyo, "kv13a000", "ホテル");
        EXPECT_TRUE(fresh->RecordList(test::ListOf(test::kTokyo, {row})));
        EXPECT_TRUE(fresh->RecordVenue(row));
    }  // stopped here
    // ResumableVenues counts the venue rows the stopped run recorded, here the one hotel row.
    EXPECT_EQ(RunRecorder::ResumableVenues(home, Settings()), 1u);

    RecordedSettings other = Settings();
    other.categories = {3};
    EXPECT_FALSE(RunRecorder::Resume(home, other, problem).has_value());
    EXPECT_EQ(problem.reason, Reason::OtherSettings);
    EXPECT_FALSE(RunRecorder::ResumableVenues(home, other).has_value());
    {
        auto resumed = RunRecorder::Resume(home, Settings(), problem);
        ASSERT_TRUE(resumed.has_value());
        // Earlier is the run read back from the record, already holding the venue written before
        // the stop.
        ASSERT_NE(resumed->Earlier(), nullptr);
        EXPECT_EQ(resumed->Earlier()->VenuesRead(), 1u);
        EXPECT_TRUE(resumed->RecordAreaDone(test::kTokyo));
        EXPECT_TRUE(resumed->RecordEnd(true));
    }
    // Complete, but its rows may not be in place yet: a run can still write them.
    EXPECT_EQ(RunRecorder::ResumableVenues(home, Settings()), 1u);
    // Once KeepCompletedRecord has taken the finished record, Resume finds no record again.
    ASSERT_TRUE(KeepCompletedRecord(home, Settings().outputPath));
    EXPECT_FALSE(RunRecorder::Resume(home, Settings(), problem).has_value());
    EXPECT_EQ(problem.reason, Reason::NoRecord);
}

// FindSettingsDifference names what differs and gives both sides as text, areas as prefecture
// names and categories by name, while a changed output path counts as no difference;
// FindScopeDifference checks only site and categories.
TEST(SettingsDifference, NamesWhatMakesItAnotherRun) {
    using What = SettingsDifference::What;
    const RecordedSettings recorded = test::Settings();
    EXPECT_FALSE(FindSettingsDifference(recorded, recorded).has_value());

    RecordedSettings areas = recorded;
    areas.areas = {test::kTokyo};
    RecordedSettings site = recorded;
    site.siteRoot = "https://other.example.jp";
    RecordedSettings categories = recorded;
    categories.categories = {0};
    RecordedSettings version = recorded;
    version.programVersion = "1.3.0";
    RecordedSettings output = recorded;  // the output's encoding and path are no difference
    output.outputPath = "/elsewhere.csv";

    const auto areaDifference = FindSettingsDifference(recorded, areas);
    ASSERT_TRUE(areaDifference.has_value());
    EXPECT_EQ(areaDifference->what, What::Areas);
    // Area list indexes come back as prefecture names joined by commas, in recorded order.
    EXPECT_EQ(areaDifference->recorded, "東京都,大阪府");
    EXPECT_EQ(areaDifference->wanted, "東京都");
    EXPECT_EQ(FindSettingsDifference(recorded, site)->what, What::SiteRoot);
    EXPECT_EQ(FindSettingsDifference(recorded, categories)->wanted, "教会式");
    EXPECT_EQ(FindSettingsDifference(recorded, version)->what, What::ProgramVersion);
    EXPECT_FALSE(FindSettingsDifference(recorded, output).has_value());
    // Comparing needs only the same site and categories.
    EXPECT_FALSE(FindScopeDifference(recorded, areas).has_value());
    EXPECT_FALSE(FindScopeDifference(recorded, version).has_value());
    EXPECT_EQ(FindScopeDifference(recorded, categories)->what, What::Categories);
}

}  // namespace
}  // namespace kavrin
