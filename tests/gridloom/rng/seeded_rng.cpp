// The seeded word stream, the per-thread generator and the bounded draw.
#include <cstdint>
#include <initializer_list>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gridloom/rng.hpp"

namespace {

using gridloom::rng::draw_below;
using gridloom::rng::SeededRng;

TEST(SeededRng, SeedExpandsWithPcg32) {
    const gridloom::rng::detail::ChaChaKey zero{0xf973f2ec, 0x45cdb581, 0x7346f087, 0xad6cad06,
                                                0xe3a3d0d0, 0x67e71733, 0x72ea9bf2, 0xfe7d8ad7};
    const gridloom::rng::detail::ChaChaKey all_ones{0xe392472f, 0x102810d6, 0x952d5435, 0x435ef92c,
                                                    0x7b34e99a, 0x37c5dd03, 0xb0c77a63, 0x3e612043};
    EXPECT_EQ(SeededRng(0).key(), zero);
    EXPECT_EQ(SeededRng(~0ull).key(), all_ones);
}

// Words of seed 0, across the end of block 0 and of the first four-block refill.
TEST(SeededRng, WordsComeInBlockOrder) {
    struct Pinned {
        std::size_t position;
        std::uint32_t word;
    };
    const Pinned pinned[] = {{0, 0xcd2c6f7f},  {1, 0xbb2a3fb2},  {2, 0x8e27697b},  {3, 0xc6017c94},
                             {15, 0xcb30ce1a}, {16, 0x9e0d7fac}, {17, 0xbfd4a4ae}, {63, 0xfa202be2},
                             {64, 0x4c0bcc72}, {65, 0xeadd98ee}, {69, 0x03d8ae10}};
    SeededRng rng(0);
    std::vector<std::uint32_t> words;
    for (int i = 0; i < 70; ++i) {
        words.push_back(rng.next_u32());
    }
    for (const Pinned& p : pinned) {
        EXPECT_EQ(words[p.position], p.word) << "word " << p.position;
    }
    SeededRng other(~0ull);
    EXPECT_EQ(other.next_u32(), 0x2e3d5fb8u);
    EXPECT_EQ(other.next_u64(), 0x4112469e'0fa79848ull) << "low word first";
}

TEST(SeededRng, EveryGeneratorOfASeedStartsAtTheFirstWord) {
    SeededRng first(123);
    for (int i = 0; i < 1000; ++i) {
        first.next_u32();
    }
    SeededRng second(123);
    SeededRng third(123);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(second.next_u32(), third.next_u32());
    }
}

// Hands out a fixed list of words, so that each draw can be followed word by word.
struct ScriptedWords {
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
    std::uint32_t next_u32() { return words.at(next++); }
};

TEST(DrawBelow, WorkedExamplesForSix) {
    ScriptedWords rng{{0x80000000u}};
    EXPECT_EQ(draw_below(rng, 6), 3u);
    // 0xFFFFFFFF * 6 has the low half 0xFFFFFFFA, above the zone: consumed, then the next word.
    ScriptedWords rejecting{{0xFFFFFFFFu, 0x80000000u, 0x12345678u}};
    EXPECT_EQ(draw_below(rejecting, 6), 3u);
    EXPECT_EQ(rejecting.next, 2u);
}

TEST(DrawBelow, AcceptanceZoneOfEachShuffleBound) {
    // For each bound, a word whose product lands just inside the zone, and one just past it.
    struct Case {
        std::uint32_t n;
        std::uint32_t inside;  // low half of inside * n is at most the zone
        std::uint32_t past;    // low half of past * n is the zone + 1
    };
    const Case cases[] = {{6, 0x1FFFFFFF, 0x20000000},
                          {5, 0x1FFFFFFF, 0x20000000},
                          {4, 0x1FFFFFFF, 0x20000000},
                          {3, 0x3FFFFFFF, 0x40000000},
                          {2, 0x3FFFFFFF, 0x40000000}};
    for (const Case& c : cases) {
        ScriptedWords rng{{c.past, c.inside}};
        EXPECT_EQ(draw_below(rng, c.n), 0u) << "n = " << c.n;
        EXPECT_EQ(rng.next, 2u) << "n = " << c.n << ": the word past the zone is rejected";
    }
}

TEST(DrawBelow, StaysBelowTheBoundAndConsumesRejectedWords) {
    for (const std::uint32_t n : {1u, 2u, 3u, 7u, 517u, 0x80000001u, 0xFFFFFFFFu}) {
        SeededRng rng(n);
        SeededRng words(n);
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t result = draw_below(rng, n);
            ASSERT_LT(result, n);
            // Replaying the same words by hand must land on the same result and position.
            const std::uint32_t zone =
                static_cast<std::uint32_t>((std::uint64_t{n} << std::countl_zero(n)) - 1u);
            std::uint64_t m = 0;
            do {
                m = std::uint64_t{words.next_u32()} * n;
            } while (static_cast<std::uint32_t>(m) > zone);
            ASSERT_EQ(result, static_cast<std::uint32_t>(m >> 32));
        }
        EXPECT_EQ(rng.next_u32(), words.next_u32());
    }
}

TEST(ThreadRng, EachThreadHasItsOwnGenerator) {
    SeededRng& mine = gridloom::rng::thread_rng();
    EXPECT_EQ(&mine, &gridloom::rng::thread_rng()) << "the same generator within a thread";
    const SeededRng* theirs = nullptr;
    std::uint64_t their_word = 0;
    std::thread([&] {
        theirs = &gridloom::rng::thread_rng();
        their_word = gridloom::rng::thread_rng().next_u64();
    }).join();
    EXPECT_NE(theirs, &mine);
    EXPECT_NE(their_word, mine.next_u64()) << "seeded from the operating system, not a constant";
}

}  // namespace
