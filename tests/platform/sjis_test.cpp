/*
 * Checks Shift-JIS handling at two levels: the arithmetic between single Shift-JIS and JIS codes,
 * where 0 means no such code, and the conversion of whole strings to and from UTF-8, where failure
 * gives an empty optional. The code tests walk the complete ranges, so a wrong boundary shows up,
 * while the string tests use chosen texts, broken input, a long text and several threads. Codes
 * are compared as hexadecimal text so that a failure prints them readably.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sjis.h"

namespace {

std::string hex(uint16_t v) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", v);
    return buffer;
}

// A u8 literal keeps its UTF-8 bytes whatever character set the compiler uses for plain literals,
// which here is CP932. The cast only views those bytes as char.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Sjis, LeadBytes) {
    for (int b = 0; b < 256; ++b) {
        // The gap from A0h to DFh matters: A1h to DFh are half-width katakana, complete in one
        // byte, and taking one for a lead byte would swallow the character after it.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(is_sjis_lead_byte(static_cast<uint8_t>(b)), lead) << hex(b);
    }
}

TEST(Sjis, ShiftJisToJis) {
    struct Case {
        uint16_t sjis, jis;
    };
    // Each lead byte covers two JIS rows. For 889Fh, the lead is 7 past 81h, giving rows 2Fh and
    // 30h; a trail of 9Fh or more picks the second, and 9Fh - 7Eh is cell 21h, so 3021h.
    const Case cases[] = {
        {0x8140, 0x2121},  // ideographic space: the first code
        {0x817E, 0x215F},
        {0x8180, 0x2160},  // either side of the missing trail byte 7Fh
        {0x819E, 0x217E},
        {0x819F, 0x2221},  // odd row ends, even row starts
        {0x81A5, 0x2227},  // ▼
        {0x81AC, 0x222E},  // 〓
        {0x889F, 0x3021},  // 亜
        {0x8F49, 0x3D2A},
        {0x97B9, 0x4E3B},  // 終了
        {0x9FFC, 0x5E7E},
        {0xE040, 0x5F21},  // the gap between lead bytes 9Fh and E0h
        {0xEAA4, 0x7426},  // the last kanji
        {0xEFFC, 0x7E7E},  // row 94, cell 94
        // Not in the 94x94 table:
        {0xF040, 0},
        {0xFCFC, 0},
        {0x817F, 0},
        {0x813F, 0},
        {0x81FD, 0},
        {0x0041, 0},
        {0xA040, 0},
        {0x8000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(sjis_to_jis(c.sjis)), hex(c.jis)) << hex(c.sjis);
}

TEST(Sjis, JisOutsideTheTableHasNoShiftJis) {
    // These sit just outside rows and cells 21h to 7Eh, and one is the valid 2141h with its top
    // bit set.
    for (uint16_t jis : {0x0000, 0x2120, 0x217F, 0x2021, 0x7F21, 0x2141 | 0x8000, 0x0041})
        EXPECT_EQ(jis_to_sjis(static_cast<uint16_t>(jis)), 0) << hex(static_cast<uint16_t>(jis));
}

// Every code of the table, both ways: the arithmetic is a bijection.
TEST(Sjis, EveryJisCodeGoesThereAndBack) {
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jis = static_cast<uint16_t>(row << 8 | cell);
            const uint16_t sjis = jis_to_sjis(jis);
            ASSERT_TRUE(is_sjis_lead_byte(static_cast<uint8_t>(sjis >> 8))) << hex(jis);
            ASSERT_EQ(hex(sjis_to_jis(sjis)), hex(jis)) << hex(sjis);
        }
    }
    int codes = 0;
    // Two Shift-JIS codes sharing one JIS code would fail here, since the way back can return only
    // one of them. The counter is an int because a uint16_t would wrap and never pass FFFFh.
    for (int sjis = 0; sjis <= 0xFFFF; ++sjis) {
        const uint16_t jis = sjis_to_jis(static_cast<uint16_t>(sjis));
        if (jis == 0) continue;
        ++codes;
        ASSERT_EQ(hex(jis_to_sjis(jis)), hex(static_cast<uint16_t>(sjis)));
    }
    EXPECT_EQ(codes, 94 * 94);
}

TEST(Sjis, ConvertsToAndFromUtf8) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"A:\\PICS\\SAMPLE.B1", "A:\\PICS\\SAMPLE.B1"},  // 5Ch stays a backslash
        {"~", "~"},
        {"\x81\xA5\x81\xA3", utf8(u8"▼▲")},
        {"\x8F\x49\x97\xB9", utf8(u8"終了")},
        {"\xB1\xDD", utf8(u8"ｱﾝ")},            // half-width katakana
        {"\x87\x40", utf8(u8"①")},             // NEC special characters
        {"\x95\x5C\x8E\xA6", utf8(u8"表示")},  // trail byte 5Ch
        {"終了する", utf8(u8"終了する")},      // the compiler's CP932 agrees
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sjis_to_utf8(c.sjis), c.utf8) << c.utf8;
        EXPECT_EQ(utf8_to_sjis(c.utf8), c.sjis) << c.utf8;
    }
}

TEST(Sjis, WhatCannotBeConvertedIsNothing) {
    // In turn: a byte that is no code, a lead byte cut off by the end, and a trail byte below 40h.
    for (const std::string& sjis : {std::string("\x80"), std::string("AB\x81"), std::string("\x81\x20")})
        EXPECT_EQ(sjis_to_utf8(sjis), std::nullopt) << sjis;
    // The first two are valid UTF-8 without a CP932 code; the last two are not UTF-8.
    for (const std::string& text : {utf8(u8"😀"), utf8(u8"한"), std::string("\xC3"), std::string("a\xFF")})
        EXPECT_EQ(utf8_to_sjis(text), std::nullopt) << text;
    EXPECT_EQ(sjis_to_utf8("OK"), "OK");  // a failure leaves nothing behind
}

TEST(Sjis, LongTextConverts) {
    std::string sjis;
    for (int i = 0; i < 2000; ++i) sjis += "\x8F\x49";
    const auto text = sjis_to_utf8(sjis);
    ASSERT_TRUE(text);
    // 2000 characters of two bytes each become three bytes each.
    EXPECT_EQ(text->size(), 6000u);
    EXPECT_EQ(utf8_to_sjis(*text), sjis);
}

TEST(Sjis, ConvertsOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 500; ++i) {
                // Each thread counts in its own element, so no lock is needed, and the counts are
                // read only after the joins. The failing conversion is mixed in so that any state
                // it left would upset the next round.
                if (sjis_to_utf8("\x8F\x49\x97\xB9") != utf8(u8"終了")) ++failures[t];
                if (utf8_to_sjis(utf8(u8"▼")) != std::string("\x81\xA5")) ++failures[t];
                if (sjis_to_utf8("\x80")) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
