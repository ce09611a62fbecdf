#include "common/text/SystemErrorText.h"

#include <clocale>
#include <cstring>
#include <memory>

namespace kavrin {

namespace {

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using UniqueLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// This thread's locale (the process's, unless the thread chose its own) with UTF-8 characters.
UniqueLocale MessagesInUtf8() {
    UniqueLocale current(duplocale(uselocale(static_cast<locale_t>(0))));
    if (!current) return nullptr;
    // On success newlocale takes over current; on failure current is still ours to free.
    if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", current.get())) {
        current.release();
        return UniqueLocale(utf8);
    }
    return nullptr;
}

class LocalizedErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "generic"; }
    std::string message(int error) const override { return SystemErrorText(error); }
    std::error_condition default_error_condition(int error) const noexcept override {
        return {error, std::generic_category()};
    }
};

const std::error_category& LocalizedCategory() {
    static const LocalizedErrorCategory category;
    return category;
}

}  // namespace

std::string SystemErrorText(int error) {
    if (const auto locale = MessagesInUtf8()) return strerror_l(error, locale.get());
    return std::strerror(error);
}

std::system_error SystemError(int error, const std::string& what) {
    return std::system_error(error, LocalizedCategory(), what);
}

}  // namespace kavrin
