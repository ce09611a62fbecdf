#pragma once

#include <QString>

#include "crawl/PartFileFailure.h"

namespace kavrin {

// Why the chosen file cannot be written, in the window's words; a part file that a running
// run holds is M3.
QString PartFileFailureText(const PartFileFailure& failure);
// Why a run's rows could not take the chosen file's place ("保存先がフォルダーになっています").
QString ReplaceFailureText(const PartFileFailure& failure);

}  // namespace kavrin
