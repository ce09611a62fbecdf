#pragma once

#include <string>

#include "crawl/SettingProblem.h"

namespace kavrin {

// A problem of a run's settings as one message in the message language. A value from the
// settings file is shown as the user wrote it (ReadableText).
std::string SettingProblemText(const SettingProblem& problem);

}  // namespace kavrin
