#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crawl/changes/Change.h"
#include "crawl/record/RecordLines.h"

namespace kavrin {

// The earlier run a run is compared with: a run record, or an earlier Kavrin CSV file.
class ComparisonBase {
public:
    struct Venue {
        std::string key;           // what a venue of the new run is found by (KeyOf)
        int area = -1;             // its prefecture's list index; -1 when the base does not tell
        bool pagesFailed = false;  // its values are not known
        std::size_t at = 0;        // where the base keeps it
    };

    virtual ~ComparisonBase() = default;

    // The form its values are compared in.
    virtual ValueForm Form() const = 0;
    // The key under which the base would hold a venue of the new run.
    virtual std::string KeyOf(std::string_view code, RowKind kind) const = 0;
    // The venue's values as its output showed them, in Form(); nullopt when they can no
    // longer be read.
    virtual std::optional<VenueValues> ValuesOf(const Venue& venue) const = 0;
    // The venue's line in a run record, so that a line recorded alike needs no reading; empty
    // for other bases.
    virtual std::string LineOf(const Venue&) const { return {}; }
    // Whether the base would have listed every venue of the prefecture (it ticked it and read
    // its list in full): a venue missing from it there is new.
    virtual bool ListedAllOf(int area) const = 0;
    // Whether the base could hold venues of the prefecture at all.
    virtual bool Ticked(int area) const = 0;

    // Its venues in its own order; the first of a key is the one found.
    const std::vector<Venue>& Venues() const { return venues_; }
    const Venue* Find(std::string_view key) const;

protected:
    void Add(Venue venue);

private:
    std::vector<Venue> venues_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

}  // namespace kavrin
