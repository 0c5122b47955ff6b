// iconv behind a small class: whole-text conversion that says where it failed.
#pragma once

#include <cerrno>
#include <iconv.h>
#include <string>
#include <string_view>

namespace lx3d::detail {

/// One conversion descriptor per thread and direction: iconv_open loads a module, and a
/// descriptor must not be shared between threads.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    /// Converts all of in; on failure returns false and sets badOffset to the first byte that
    /// could not be converted.
    bool run(std::string_view in, std::string &out, std::size_t &badOffset)
    {
        out.clear();
        badOffset = 0;
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 16);
        char *inPtr = const_cast<char *>(in.data());
        std::size_t inLeft = in.size();
        std::size_t produced = 0;
        while (inLeft > 0) {
            char *outPtr = out.data() + produced;
            std::size_t outLeft = out.size() - produced;
            std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            produced = out.size() - outLeft;
            if (r != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ (bad sequence, unrepresentable character) or EINVAL (cut sequence).
            badOffset = in.size() - inLeft;
            out.clear();
            return false;
        }
        out.resize(produced);
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace lx3d::detail
