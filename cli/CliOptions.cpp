#include "cli/CliOptions.h"

#include "cli/OptionTable.h"
#include "cli/Translate.h"

namespace kavrin {

std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string_view>& args) {
    CliOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto arg = args[i];
        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const auto name = arg.substr(0, equals);
        const OptionRow* option = FindOption(name);
        // A flag given a value ("--quiet=1") is no option we know.
        if (option == nullptr || (!option->TakesValue() && equals != std::string_view::npos)) {
            return UsageError{arg.starts_with("-") ? Fill(_("unknown option {1}"), {arg})
                                                   : Fill(_("unexpected argument {1}"), {arg})};
        }
        std::string_view value;  // none for a flag
        if (option->TakesValue()) {
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return UsageError{Fill(_("{1} needs a value"), {name})};
            }
        }
        if (auto error = option->apply(value, options)) return std::move(*error);
    }
    return options;
}

std::string SiteRootForm() {
    // TRANSLATORS: what a site address must look like (the same words as the window's).
    return _("http:// or https://, a host, an optional :port and at most a closing /");
}

}  // namespace kavrin
