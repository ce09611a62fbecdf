#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kavrin {

std::unique_ptr<QTranslator> InstallQtTranslations() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    // Removed from the application again when the translator is destroyed.
    if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
    return translator;
}

}  // namespace kavrin
