#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "common/UniqueFd.h"

namespace kavrin {

// The scratch page of a run: the body of the page fetched last, in one file that every fetch
// writes over in place. The file is opened at the first page and kept open, so that a page
// costs its writes and one read rather than a file created, read back and removed.
//
// A page is present or absent. Clear() makes it absent without touching the file, and the
// read-back (Bytes) never gives an absent page; Finish() then brings the file in line, so
// that between fetches the file starts with the page, and holds nothing when there is none.
// The file is not cut to a page that is only somewhat shorter than the one before: cutting
// a file and growing it again costs a file system far more than writing over it in place.
// What lies past the page's length is never read, and never more than kSlackBytes.
//
// Not thread-safe: one fetch at a time.
class ScratchPage {
public:
    static constexpr off_t kSlackBytes = 1 << 20;

    explicit ScratchPage(std::string path) : path_(std::move(path)) {}
    ScratchPage(const ScratchPage&) = delete;
    ScratchPage& operator=(const ScratchPage&) = delete;

    // Starts over: no page, no failure.
    void Clear();
    // Makes the page present and empty; opens (creates) the file the first time. False when
    // the file cannot be opened (Error tells why).
    bool Create();
    // Appends bytes to the present page (Create first); false when the write fails.
    bool Append(std::string_view bytes);
    // Makes the page absent (what was written is no page).
    void Discard();
    // Ends the fetch: cuts the file to nothing when there is no page, and to the page's length
    // when the file runs on past it by more than kSlackBytes. False when that fails, which
    // also makes the page absent.
    bool Finish();
    // Closes and removes the file; the next page makes it again.
    void Remove();

    bool Present() const { return present_; }
    // The page's bytes; empty when it is absent or cannot be read back.
    std::string Bytes() const;

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }
    const std::string& Path() const { return path_; }

private:
    bool Fail(int error);

    std::string path_;
    UniqueFd fd_;
    bool present_ = false;
    off_t size_ = 0;        // of the page
    off_t fileLength_ = 0;  // of the file, which may run on with the end of a longer page
    int error_ = 0;
};

}  // namespace kavrin
