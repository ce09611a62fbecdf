#pragma once

#include <QString>
#include <optional>
#include <string>

namespace kavrin {

class Dialogs;

// The address dialog ("接続先の設定"): asks for the site's address until a usable one is given.
// The dialog itself says why it cannot take what is typed; an answer that is still no address
// (or the placeholder) is refused with a message and asked again.
class SiteRootQuestion {
public:
    explicit SiteRootQuestion(Dialogs& dialogs) : dialogs_(dialogs) {}

    // The address without its closing "/", or nothing when the user cancelled. initial is
    // what the dialog opens with.
    std::optional<std::string> Ask(QString initial);

private:
    Dialogs& dialogs_;
};

}  // namespace kavrin
