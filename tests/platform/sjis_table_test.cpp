// The build's CP932 table converts as the host's iconv does, where a host has no CP932.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/sjis.h"
#include "platform/host/sjis_table.h"

namespace {

std::string hex_bytes(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        out += buffer;
    }
    return out;
}

std::string utf8_of(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        s += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        s += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return s;
}

// Every byte and every pair of bytes, so each code, each byte that is no code and each lead
// byte cut short or given a bad trail is decoded both ways.
TEST(SjisTable, DecodesEveryByteAndPairAsIconv) {
    int differences = 0;
    for (int first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        if (table_sjis_to_utf8(one) != sjis_to_utf8(one) && ++differences < 10) ADD_FAILURE() << hex_bytes(one);
        for (int second = 0; second < 0x100; ++second) {
            const std::string two{static_cast<char>(first), static_cast<char>(second)};
            if (table_sjis_to_utf8(two) != sjis_to_utf8(two) && ++differences < 10) ADD_FAILURE() << hex_bytes(two);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(SjisTable, EncodesEveryCharacterAsIconv) {
    int differences = 0;
    for (uint32_t c = 0; c < 0x30000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string text = utf8_of(c) + "A";
        if (table_utf8_to_sjis(text) != utf8_to_sjis(text) && ++differences < 10) ADD_FAILURE() << hex_bytes(text);
    }
    EXPECT_EQ(differences, 0);
}

// What is not UTF-8 fails, as it fails iconv: the text entry may never hand the
// conversions anything else, but a host name can be anything.
TEST(SjisTable, RefusesWhatIsNotUtf8) {
    const std::vector<std::string> broken = {
        "\x80", "\xC3", "a\xE3\x81", "\xC1\x81", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF",
    };
    for (const std::string& text : broken) {
        EXPECT_FALSE(table_utf8_to_sjis(text)) << hex_bytes(text);
        EXPECT_FALSE(utf8_to_sjis(text)) << hex_bytes(text);
    }
}

TEST(SjisTable, TextsBothWays) {
    const std::string text = "A:\\PICS\\\x95\x5C\x8E\xA6 \xB1\xDD \x87\x40";  // 表示 ｱﾝ ①
    EXPECT_EQ(table_sjis_to_utf8(text), sjis_to_utf8(text));
    EXPECT_EQ(table_utf8_to_sjis(*table_sjis_to_utf8(text)), text);
}

}  // namespace
