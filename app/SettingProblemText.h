#pragma once

#include <QString>
#include <string_view>

#include "common/settings/SiteRoot.h"
#include "crawl/SettingProblem.h"

namespace kavrin {

// A problem of a run's settings as the window's message; a value from the settings file is shown
// as the user wrote it (ReadableText).
QString SettingProblemText(const SettingProblem& problem);

// Why a text is no site address, as a phrase without its full stop; empty for None.
QString SiteRootFaultText(SiteRootFault fault);

// Why the address dialog cannot take text; empty when it can.
QString SiteRootRefusal(const QString& text);

// Bytes the user wrote, for a message (ReadableText).
QString ReadableQString(std::string_view bytes);

}  // namespace kavrin
