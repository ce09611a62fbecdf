#include "common/fetch/NulChunkFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrin {
namespace {

// The rule written the plain way: cut the body into 1000-byte chunks, keep each chunk
// up to its first NUL byte.
std::string ReferenceRule(const std::string& body) {
    std::string kept;
    for (std::size_t start = 0; start < body.size(); start += 1000) {
        const std::string chunk = body.substr(start, 1000);
        kept += chunk.substr(0, chunk.find('\0'));
    }
    return kept;
}

std::string Body(std::size_t size, const std::vector<std::size_t>& nuls) {
    std::string body(size, 'x');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    for (const std::size_t at : nuls) {
        body[at] = '\0';
    }
    return body;
}

std::string FeedInPieces(const std::string& body, std::size_t pieceSize) {
    NulChunkFilter filter;
    std::string out;
    for (std::size_t start = 0; start < body.size(); start += pieceSize) {
        EXPECT_TRUE(filter.Feed(std::string_view(body).substr(start, pieceSize),
                                [&](std::string_view kept) {
                                    out += kept;
                                    return true;
                                }));
    }
    return out;
}

TEST(NulChunkFilter, NulAtTenthByteDropsOnlyTheRestOfItsChunk) {
    const std::string body = Body(2500, {9});
    const std::string out = FeedInPieces(body, body.size());
    EXPECT_EQ(out, body.substr(0, 9) + body.substr(1000));
}

TEST(NulChunkFilter, SameResultForEveryPieceSize) {
    const std::vector<std::vector<std::size_t>> nulSets{
        {},                 // no NUL: written whole
        {0},                // the first byte
        {999, 1000},        // last byte of a chunk, first byte of the next
        {998, 1500, 1501},  // two NULs in one chunk
        {2999},             // the very last byte
        {10, 1010, 2010},   // one in every chunk
    };
    for (const auto& nuls : nulSets) {
        const std::string body = Body(3000, nuls);
        const std::string expected = ReferenceRule(body);
        for (const std::size_t piece : {1u, 7u, 333u, 999u, 1000u, 1001u, 4096u}) {
            EXPECT_EQ(FeedInPieces(body, piece), expected)
                << "piece " << piece << ", first NUL " << (nuls.empty() ? -1 : long(nuls[0]));
        }
    }
}

TEST(NulChunkFilter, StopsWhenTheSinkRefuses) {
    NulChunkFilter filter;
    EXPECT_FALSE(filter.Feed("abc", [](std::string_view) { return false; }));
}

}  // namespace
}  // namespace kavrin
