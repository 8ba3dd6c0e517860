// Reading and writing open DOS files, in binary or in text mode (CR LF on disk, "\n" here).
#include "dos.h"
#include "dos_internal.h"

namespace {

DosFileSlot* reading_slot(int handle) {
    DosFileSlot* slot = dos_file_slot(handle);
    return slot && !slot->writing ? slot : nullptr;
}

DosFileSlot* writing_slot(int handle) {
    DosFileSlot* slot = dos_file_slot(handle);
    return slot && slot->writing ? slot : nullptr;
}

// One character; in text mode CR LF is one "\n", a lone CR stays.
int read_char(DosFileSlot& slot) {
    std::FILE* file = slot.stream.get();
    int c = std::getc(file);
    if (c != '\r' || !slot.text) return c;
    int next = std::getc(file);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file);
    return c;
}

bool put_bytes(DosFileSlot& slot, const char* bytes, std::size_t size) {
    if (size == 0 || std::fwrite(bytes, 1, size, slot.stream.get()) == size) return true;
    slot.failed = true;
    return false;
}

std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool put_text(DosFileSlot& slot, std::string_view text) {
    if (!slot.text) return put_bytes(slot, text.data(), text.size());
    std::string out = with_crlf(text);
    return put_bytes(slot, out.data(), out.size());
}

}  // namespace

std::size_t dos_read_block(int handle, void* buffer, std::size_t size) {
    DosFileSlot* slot = reading_slot(handle);
    if (!slot) return 0;
    if (!slot->text) return std::fread(buffer, 1, size, slot->stream.get());
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    for (int c; done < size && (c = read_char(*slot)) != EOF;) bytes[done++] = static_cast<char>(c);
    return done;
}

bool dos_write_block(int handle, const void* buffer, std::size_t size) {
    DosFileSlot* slot = writing_slot(handle);
    if (!slot) return false;
    return put_text(*slot, std::string_view(static_cast<const char*>(buffer), size));
}

// As the C library's line reading: a line longer than `max_chars` comes in pieces, and
// the line end counts as one of the characters.
bool dos_read_line(int handle, std::string& line, std::size_t max_chars) {
    line.clear();
    DosFileSlot* slot = reading_slot(handle);
    if (!slot) return false;
    while (line.size() < max_chars) {
        int c = read_char(*slot);
        if (c == EOF) break;
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    return !line.empty();
}

bool dos_write_string(int handle, const std::string& text) {
    DosFileSlot* slot = writing_slot(handle);
    return slot && put_text(*slot, text);
}
