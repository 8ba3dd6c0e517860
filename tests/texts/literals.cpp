// Texts that a copy with CP932 escapes could get wrong, built both ways by the text test.
#include <cstddef>

const char* trail_byte_backslash[] = {"表示", "ソフト", "能力", "予定"};  // 5Ch trail bytes
const char* after_escapes[] = {"設定0", "表abc", "\x1b[24;58;H階層", "\1表", "\\表\\", "\"表\"", "表\x41", "表\101"};
const char* single_and_special[] = {"ｱﾝ", "①～－", "¬∵", "▼▲"};
const char joined[] =
    "元"
    "絵"
    "\x82"
    "A";
const char* raw[] = {R"(表\示)", R"x(ア)"イ)x", R"(
改行の後
)"};
const char* wide_kept[] = {reinterpret_cast<const char*>(u8"表"), reinterpret_cast<const char*>(u8R"(表)")};
const wchar_t* wide = L"表";
const char16_t* utf16 = u"表";
const char32_t* utf32 = U"表";
const int numbers[] = {1'000, 0x1'F, 'a'};
const int several = '表';  // a multi-character constant
// A comment's "表" stays as it is \
   and so does "示" in its continuation
/* "表" */
#define TEXT "定義の表"
const char* from_macro = TEXT;
std::size_t size_of_text = sizeof "表示";
