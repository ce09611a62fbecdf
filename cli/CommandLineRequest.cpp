/*
 * Copies the command line's options into a run request marked as coming from the command line;
 * format, resume, compare, quiet, help and version are not copied.
 */
#include "cli/CommandLineRequest.h"

namespace kavrin {

RunRequest CommandLineRequest(const CliOptions& options) {
    RunRequest request;
    request.origin = SettingOrigin::CommandLine;
    request.areas = options.areas;
    request.categories = options.categories;
    request.siteRoot = options.siteRoot;
    request.retries = options.retries;
    request.outputPath = options.outputPath;
    request.pause = options.pause;
    request.encoding = options.encoding;
    return request;
}

}  // namespace kavrin
