#pragma once

#include <QTranslator>
#include <memory>

namespace kavrin {

// Qt's own texts (standard buttons, the file dialog, context menus) in Japanese, like the window's
// own, whatever the user's locale. Call once the application exists and before any widget is
// made; the texts stay installed while the returned translator lives. Null when Qt's Japanese
// catalog is not installed: Qt then speaks English.
std::unique_ptr<QTranslator> InstallQtTranslations();

}  // namespace kavrin
