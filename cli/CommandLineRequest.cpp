#include "cli/CommandLineRequest.h"

namespace kavrin {

RunRequest CommandLineRequest(const CliOptions& options) {
    RunRequest request;
    request.origin = SettingOrigin::CommandLine;
    request.areas = options.areas;
    request.categories = options.categories;
    request.siteRoot = options.siteRoot;
    request.retries = options.retries;
    request.format = options.format;
    request.outputPath =
        options.outputPath.value_or(DefaultOutputName(options.format.value_or(OutputFormat::Csv)));
    request.pause = options.pause;
    request.encoding = options.encoding;
    return request;
}

}  // namespace kavrin
