#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <string>

#include "common/text/Utf8ToAnsi.h"
#include "common/text/Utf8ToSjisText.h"
#include "crawl/record/RecordText.h"
#include "crawl/record/RunRecordReader.h"
#include "crawl/record/RunRecordWriter.h"
#include "tests/record/RecordFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::kOsaka;
using test::kTokyo;
using test::ReadRecord;
using test::RecordBuilder;
using test::Settings;
using test::Venue;

// Fields a resumed run must get back exactly, bytes and the characters the site wrote where
// Shift_JIS cannot hold them: they make every output.
TEST(RecordText, GivesBackEveryFieldExactly) {
    const SjisText cases[] = {
        SjisText(""),
        SjisText("kv13a004"),
        Utf8ToSjisText("エテルナ Lovers' Chapel"),
        Utf8ToSjisText("ソ表"),  // trail bytes 0x5C that look like a backslash
        SjisText("\x5C"
                 "24,000"),                                    // the yen sign the clean-up puts in
        Utf8ToSjisText("ペット同伴可♡ 笑顔\xF0\x9F\x92\x92"),  // characters Shift_JIS cannot hold
        Utf8ToSjisText("¥1〜2−3—?"),  // characters it holds as others, and a plain "?"
        SjisText(Utf8ToAnsi("営業時間").substr(0, 3)),  // cut inside a double-byte character
        SjisText("\x81"),                               // a lone lead byte
        SjisText("\x81?", {{1, 1, U'♡'}}),              // a kept character after one
        SjisText("\x82"
                 "A"),                                 // a lead byte before a byte that is no trail
        SjisText("\xA0\xFD\xFE\xFF\x80"),              // bytes no character starts with
        SjisText(Utf8ToAnsi("≒∵") + Utf8ToAnsi("ⅰ")),  // characters Shift_JIS has twice
        SjisText("say \"hi\"\n\t\x01"),
    };
    VenueFields fields;
    std::ranges::copy(cases, fields.begin());
    const auto back =
        FieldsFromRecord(nlohmann::ordered_json::parse(FieldsToRecord(fields).dump()));
    ASSERT_TRUE(back.has_value());
    for (std::size_t i = 0; i < kVenueFieldCount; ++i)
        EXPECT_EQ((*back)[i], fields[i]) << "field " << i;
    // Readable text stays readable, with what the site wrote; only what has no exact UTF-8 form
    // keeps its bytes.
    EXPECT_EQ(RecordText(fields[2]), "エテルナ Lovers' Chapel");
    EXPECT_EQ(RecordText(fields[5]), "ペット同伴可♡ 笑顔\xF0\x9F\x92\x92");
    EXPECT_EQ(RecordText(fields[6]), "¥1〜2−3—?");
    EXPECT_EQ(RecordText(fields[7]).at("text"), "営?");
}

// A damaged record never makes text the engine could not have made.
TEST(RecordText, RefusesKeptCharactersThatDoNotFitTheBytes) {
    const char* const bad[] = {
        R"({"text":"?","sjis":"3f","kept":[[0,2,9825]]})",                // beyond the bytes
        R"({"text":"??","sjis":"3f3f","kept":[[0,2,9825],[1,1,9825]]})",  // overlapping
        R"({"text":"??","sjis":"3f3f","kept":[[1,1,9825],[0,1,9825]]})",  // out of order
        R"({"text":"?","sjis":"3f","kept":[[0,0,9825]]})",                // empty
        R"({"text":"?","sjis":"3f","kept":[[0,1,55296]]})",               // a surrogate
        R"({"text":"?","sjis":"3f","kept":[[0,1,1114112]]})",             // beyond Unicode
        R"({"text":"?","sjis":"3f","kept":[[0,1]]})",
        R"({"text":"?","sjis":"3f","kept":[[0,-1,9825]]})",
        R"({"text":"?","sjis":"3f","kept":{}})",
        R"({"text":"?","sjis":"3"})",
    };
    for (const char* value : bad)
        EXPECT_FALSE(TextFromRecord(nlohmann::ordered_json::parse(value)).has_value()) << value;
    EXPECT_EQ(TextFromRecord(
                  nlohmann::ordered_json::parse(R"({"text":"?","sjis":"3f","kept":[[0,1,9825]]})")),
              Utf8ToSjisText("♡"));
}

TEST(RunRecord, ReadsBackWhatTheRunRecorded) {
    VenueRow failed = Venue(kOsaka, "kv27a001", "");
    failed.pagesFailed = true;
    VenueRow listed = Venue(kOsaka, "kv27a002", "カウンター");
    listed.kind = RowKind::Listed;
    const std::string text = RecordBuilder()
                                 .Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル")})
                                 .Area(kOsaka, {failed, listed})
                                 .Add(RunEnd{false})
                                 .Text();
    const RecordedRun run = ReadRecord(text);

    EXPECT_EQ(run.Settings().areas, Settings().areas);
    EXPECT_EQ(run.Settings().outputPath, Settings().outputPath);
    EXPECT_TRUE(run.Ended());
    EXPECT_FALSE(run.Complete());
    EXPECT_EQ(run.ValidBytes(), text.size());
    EXPECT_EQ(run.VenuesRead(), 2u);

    std::vector<std::string> codes;
    run.ForEachRow(
        [&](const RecordedArea& area, const ListEntry& entry, int, const RecordedRow& row) {
            codes.push_back(std::to_string(area.area) + ":" + entry.code);
            const auto venue = run.RowOf(row);
            ASSERT_TRUE(venue.has_value());
            EXPECT_EQ(venue->code, entry.code);
            EXPECT_EQ(venue->kind, entry.kind);
        });
    EXPECT_EQ(codes, (std::vector<std::string>{"12:kv13a000", "26:kv27a001", "26:kv27a002"}));
    const RecordedArea* osaka = run.FindArea(kOsaka);
    ASSERT_NE(osaka, nullptr);
    EXPECT_TRUE(osaka->rows.at("kv27a001").pagesFailed);
    EXPECT_EQ(osaka->list->entries[1].kind, RowKind::Listed);
    EXPECT_TRUE(osaka->ListReadInFull());
}

// A resumed run appends: a repaired row, a list read again, a second end.
TEST(RunRecord, LaterLinesTakeThePlaceOfEarlierOnes) {
    VenueRow failed = Venue(kTokyo, "kv13a001", "");
    failed.pagesFailed = true;
    const VenueRow repaired = Venue(kTokyo, "kv13a001", "チャペル");
    const VenueRow first = Venue(kOsaka, "kv27a000", "迎賓館");
    RecordBuilder text;
    text.Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル"), failed})
        .Add(test::ListOf(kOsaka, {first, Venue(kOsaka, "kv27a009", "x")}))
        .Add(first)
        .Add(RunEnd{false})
        // the resumed run
        .Add(repaired)
        .Add(test::ListOf(kOsaka, {}, ListResult::NotFetched));

    const RecordedRun run = ReadRecord(text.Text());
    EXPECT_FALSE(run.Ended());  // lines after the end: a run is on again
    const RecordedArea* tokyo = run.FindArea(kTokyo);
    EXPECT_EQ(ToUtf8(run.RowOf(tokyo->rows.at("kv13a001"))->fields[1]), "チャペル");
    EXPECT_FALSE(tokyo->rows.at("kv13a001").pagesFailed);
    // A list that could not be fetched again does not hide what the first one listed.
    const RecordedArea* osaka = run.FindArea(kOsaka);
    EXPECT_EQ(osaka->lastResult, ListResult::NotFetched);
    EXPECT_FALSE(osaka->ListReadInFull());
    ASSERT_TRUE(osaka->list.has_value());
    EXPECT_EQ(osaka->list->entries.size(), 2u);
    EXPECT_EQ(run.VenuesRead(), 3u);
}

TEST(RunRecord, KeepsARowForEachOccurrenceOfACode) {
    VenueRow listedA = Venue(kTokyo, "", "相談カウンターA");
    listedA.kind = RowKind::Listed;
    VenueRow listedB = listedA;
    listedB.fields[1] = Utf8ToSjisText("相談カウンターB");
    listedB.occurrence = 1;
    RecordBuilder text;
    text.Area(kTokyo, {listedA, listedB});
    const RecordedRun run = ReadRecord(text.Text());
    std::vector<std::string> names;
    run.ForEachRow([&](const RecordedArea&, const ListEntry&, int, const RecordedRow& row) {
        names.push_back(ToUtf8(run.RowOf(row)->fields[1]));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"相談カウンターA", "相談カウンターB"}));
}

// A stop (or a power cut) while a line was written leaves any part of it: the record reads as
// it was before that line, never fails and never misreads.
TEST(RunRecord, ATornLastLineIsLeftOutWhereverItWasCut) {
    RecordBuilder text;
    text.Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル")});
    const std::string before = text.Text();
    text.Add(Venue(kTokyo, "kv13a001", "チャペル"));
    const std::string& after = text.Text();
    for (std::size_t cut = before.size() + 1; cut < after.size(); ++cut) {
        const RecordRead read = RunRecordReader::Read(after.substr(0, cut));
        ASSERT_TRUE(read.run.has_value()) << "cut at " << cut;
        EXPECT_TRUE(read.run->IgnoredTail());
        EXPECT_EQ(read.run->ValidBytes(), before.size());
        EXPECT_EQ(read.run->FindArea(kTokyo)->rows.size(), 1u);
    }
    // NUL bytes where the file system had not yet written the line.
    const RecordRead zeros = RunRecordReader::Read(before + std::string(300, '\0'));
    ASSERT_TRUE(zeros.run.has_value());
    EXPECT_EQ(zeros.run->ValidBytes(), before.size());
}

TEST(RunRecord, RefusesWhatItCannotReadWhole) {
    RecordBuilder good;
    good.Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル")});
    std::string garbledMiddle = good.Text();
    garbledMiddle.insert(garbledMiddle.find("\n") + 5, "}{");
    std::string newer = good.Text();
    newer.replace(newer.find("\"format\":1"), 10, "\"format\":2");
    std::string otherArea = good.Text();  // a prefecture the run did not tick
    otherArea += FormatRecordLine(AreaDone{5});
    otherArea += FormatRecordLine(AreaDone{kTokyo});

    struct Case {
        std::string name, text;
        RecordProblem::Kind kind;
        std::size_t line;
    };
    const Case cases[] = {
        {"empty", "", RecordProblem::Kind::Empty, 0},
        {"torn header", good.Text().substr(0, 20), RecordProblem::Kind::Empty, 0},
        {"not a record", "{\"a\":1}\n" + good.Text(), RecordProblem::Kind::NotARecord, 0},
        {"not JSON", "PK\x03\x04...\n\n", RecordProblem::Kind::NotARecord, 1},
        {"newer format", newer, RecordProblem::Kind::UnknownFormat, 1},
        {"garbled line", garbledMiddle, RecordProblem::Kind::Damaged, 2},
        {"unticked area", otherArea, RecordProblem::Kind::Damaged, 5},
    };
    for (const Case& c : cases) {
        const RecordRead read = RunRecordReader::Read(c.text);
        EXPECT_FALSE(read.run.has_value()) << c.name;
        EXPECT_EQ(read.problem.kind, c.kind) << c.name;
        EXPECT_EQ(read.problem.line, c.line) << c.name;
    }
    EXPECT_EQ(RunRecordReader::Read(newer).problem.format, 2);
}

// A venue's fields are read when its row is needed: damage to them there shows as a row that
// does not read, never as another row.
TEST(RunRecord, ARowWhoseFieldsAreDamagedDoesNotRead) {
    RecordBuilder text;
    text.Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル"), Venue(kTokyo, "kv13a001", "館")});
    std::string damaged = text.Text();
    // A control character inside a string of the first row's fields: no longer JSON.
    damaged.insert(damaged.find("\"fields\":[\"kv13a000") + 12, "\x01");
    const RecordedRun run = ReadRecord(damaged);
    const RecordedArea* tokyo = run.FindArea(kTokyo);
    EXPECT_FALSE(run.RowOf(tokyo->rows.at("kv13a000")).has_value());
    EXPECT_TRUE(run.RowOf(tokyo->rows.at("kv13a001")).has_value());
}

TEST(RunRecordWriter, AppendsAfterTheLastWholeLineAndSyncsEachLine) {
    test::TempFolder folder;
    const auto path = folder / "run.jsonl";
    RecordBuilder text;
    text.Area(kTokyo, {Venue(kTokyo, "kv13a000", "ホテル")});
    test::WriteBytes(path, text.Text() + "{\"type\":\"venue\",\"ar");  // torn by a stop

    const RecordedRun earlier = ReadRecord(test::ReadBytes(path));
    {
        RunRecordWriter writer(UniqueFd(::open(path.c_str(), O_WRONLY)),
                               static_cast<off_t>(earlier.ValidBytes()));
        EXPECT_TRUE(writer.Append(Venue(kTokyo, "kv13a001", "チャペル")));
        EXPECT_TRUE(writer.Append(RunEnd{true}));
    }
    const RecordedRun run = ReadRecord(test::ReadBytes(path));
    EXPECT_FALSE(run.IgnoredTail());
    EXPECT_TRUE(run.Complete());
    EXPECT_EQ(run.FindArea(kTokyo)->rows.size(), 2u);
}

TEST(RunRecordWriter, AFullDiskFailsTheLineAndEverythingAfterIt) {
    RunRecordWriter writer(UniqueFd(::open("/dev/full", O_WRONLY)), 0);
    EXPECT_FALSE(writer.Append(Settings()));
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.Error(), ENOSPC);
    EXPECT_FALSE(writer.Append(RunEnd{true}));
}

}  // namespace
}  // namespace kavrin
