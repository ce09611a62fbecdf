#pragma once

// The sample site's made-up venues. Nothing is stored: every venue is derived on request
// from (seed, prefecture, index) through a small hash-seeded generator, so the same seed
// always gives the same site and thousands of venues cost no memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::sample {

// splitmix64: small, fast and good enough to pick names and numbers.
class Prng {
public:
    explicit Prng(std::uint64_t state) : state_(state) {}
    std::uint64_t Next();
    int Below(int bound);  // 0 .. bound-1
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t state_;
};

// A generator for one thing of the site, e.g. Prng for ("kv13a004", "access").
Prng PrngFor(std::uint64_t seed, std::string_view key);

constexpr int kPrefectureCount = 47;
std::string_view PrefectureName(int prefecture);  // 1..47
std::string WithThousands(std::size_t number);    // 1234 -> "1,234"

struct SiteOptions {
    std::uint64_t seed = 1;
    int venuesPerArea = 24;
    int pageDelayMs = 0;  // a pause before every generated page, for runs that must take time
    // The site as it is some time later (VenueInEdition): 1 is the site as first generated.
    int edition = 1;
    std::string requestLog;  // a file that gets one line per request answered, when not empty

    // Faults of the generated pages, for the tests of retries and incomplete runs.
    int failFirst = 0;  // every list, venue and access page fails this many times first
    std::vector<std::string> failCodes;  // when given, only these venues' venue pages fail first
    std::string failWith = "503";        // how: an HTTP status, or "close" (no response at all)
    int retryAfter = -1;                 // Retry-After seconds on those failures; -1: none
    std::vector<int> unreadableCount;    // prefectures whose count line holds no number
    std::vector<int> missingCount;       // prefectures whose list has no count line
    std::vector<int> shortList;          // prefectures that announce 10 more venues than they list
};

// One labelled detail: <dt>label</dt> then the value's lines inside <dd>.
struct Detail {
    std::string label;
    std::vector<std::string> lines;
};

struct Venue {
    std::string code;  // "kv13a004"
    int prefecture = 0;
    int index = 0;
    std::string name;  // HTML text, may hold "&#39;"
    std::string kana;
    std::string area;
    std::string style;                     // shown after "／" under the name
    std::vector<std::string> ceremonies;   // st codes
    std::string hallType;                  // ht code
    std::vector<std::string> features;     // tkch codes
    bool counterOnly = false;              // listed only through the consultation counter
    bool crlfLines = false;                // its pages end lines with CR LF
    std::vector<std::string> description;  // the paragraph's lines (more than one on some)
    std::vector<Detail> details;           // venue page, "駐車場" last
    std::vector<Detail> access;            // access page, "その他の情報" last
    std::string telephone;                 // "03-1234-5678" or "0120-123-456"
    bool tollFree = false;
};

std::string VenueCode(int prefecture, int index);
// The (prefecture, index) of a code this site hands out, if it is one.
struct VenueId {
    int prefecture;
    int index;
};
std::optional<VenueId> ParseVenueCode(std::string_view code, int venuesPerArea);

Venue MakeVenue(std::uint64_t seed, int prefecture, int index);

// The site's later editions: from edition 2 on, each edition drops about one venue in twenty,
// changes one detail of about one in ten (its name, its food price, its parking or its enquiry
// hours) and adds up to kMostAddedVenues venues to each prefecture, all chosen from the seed and
// the edition, each edition on its own from edition 1.
inline constexpr int kMostAddedVenues = 2;
// The venues a prefecture lists in the options' edition, counted by index: venuesPerArea
// plus those the edition adds.
int VenueCount(const SiteOptions& options, int prefecture);
// The venue at index as the options' edition shows it; none when that edition dropped it or
// never had it.
std::optional<Venue> VenueInEdition(const SiteOptions& options, int prefecture, int index);

// The category parameters of a result list: a venue matches when, for each key given,
// it has at least one of that key's values.
struct CategoryFilter {
    std::vector<std::string> st;
    std::vector<std::string> ht;
    std::vector<std::string> tkch;
    bool Matches(const Venue& venue) const;
};

}  // namespace kavrin::sample
