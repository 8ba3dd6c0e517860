#include "textui/error_report.h"

#include <array>
#include <cstddef>

#include "textui/text_fit.h"

namespace {

enum class Fill { none, subject, drive_letter };

struct ErrorText {
    ErrorCode code;
    const char* text;
    Fill fill;
};

constexpr std::array<ErrorText, 8> error_texts{{
    {1, " メモリが足りません ", Fill::none},
    {2, " %sがみつかりません ", Fill::subject},
    {4, " %sをセーブできません ", Fill::subject},
    {5, " 表示モードを設定できません ", Fill::none},
    {6, " ファイル名に誤りがあります ", Fill::none},
    {7, " RDSがありません,先に作成してください ", Fill::none},
    {8, " 元絵がありません,元絵を読み込んでください ", Fill::none},
    {9, " ドライブ %c: の準備ができていません ", Fill::drive_letter},
}};
constexpr const char* unknown_error_text = " 予想できないエラーが発生しました ";

// The box is the message plus its two frame cells and must fit the 80-column screen
// with a cell to spare on each side.
constexpr std::size_t longest_message = 77;

const ErrorText* find_error_text(ErrorCode code) {
    for (const ErrorText& entry : error_texts) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

std::string filled_in(const std::string& format, std::string_view marker, const std::string& value) {
    std::string message = format;
    const std::size_t at = message.find(marker);
    message.replace(at, marker.size(), value);
    return message;
}

}  // namespace

bool is_known_error(ErrorCode code) { return find_error_text(code) != nullptr; }

std::string error_message(ErrorCode code) {
    const ErrorText* entry = find_error_text(code);
    if (entry == nullptr) return unknown_error_text;
    const std::string format = entry->text;
    switch (entry->fill) {
        case Fill::subject: {
            // A deep directory tree makes long plane names; the file's own name at the end is
            // what the user needs, so the front of the path gives way.
            const std::size_t room = longest_message - (format.size() - 2);
            return filled_in(format, "%s", shortened_from_left(error_subject(), static_cast<int>(room)));
        }
        case Fill::drive_letter: return filled_in(format, "%c", std::string(1, static_cast<char>(error_drive() + 64)));
        case Fill::none: break;
    }
    return format;
}
