// Shift-JIS conversions through the host's iconv (CP932), for hosts whose C library has it.
#include <iconv.h>

#include <cerrno>

#include "sjis.h"

namespace {

// One iconv descriptor per direction and thread: iconv keeps shift state in it, so threads
// may not share one.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != invalid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view input) {
        if (cd_ == invalid()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string output(input.size() * 3 + 8, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        std::size_t done = 0;
        while (true) {
            char* out = output.data() + done;
            std::size_t out_left = output.size() - done;
            const std::size_t result = iconv(cd_, &in, &in_left, &out, &out_left);
            done = output.size() - out_left;
            if (result != static_cast<std::size_t>(-1)) break;
            if (errno != E2BIG) return std::nullopt;  // a byte with no character, or a cut one
            output.resize(output.size() * 2);
        }
        output.resize(done);
        return output;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// CP932 and UTF-8 code ASCII alike, so most names need no iconv at all (nor the loading
// of its CP932 module).
bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> sjis_to_utf8(std::string_view sjis) {
    if (is_ascii(sjis)) return std::string(sjis);
    thread_local Converter converter("UTF-8", "CP932");
    return converter.convert(sjis);
}

std::optional<std::string> utf8_to_sjis(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    thread_local Converter converter("CP932", "UTF-8");
    return converter.convert(utf8);
}
