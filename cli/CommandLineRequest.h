#pragma once

#include "cli/CliOptions.h"
#include "crawl/RunRequest.h"

namespace kavrin {

// What the command line asks of a run; what it leaves out comes from the settings file
// (ResolveRunSettings).
RunRequest CommandLineRequest(const CliOptions& options);

}  // namespace kavrin
