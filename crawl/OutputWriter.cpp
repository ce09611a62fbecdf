#include "crawl/OutputWriter.h"

#include "crawl/CrawlSettings.h"
#include "crawl/CsvWriter.h"
#include "crawl/WorkbookOutput.h"

namespace kavrin {

std::unique_ptr<OutputWriter> MakeOutputWriter(const CrawlSettings& settings) {
    if (settings.format == OutputFormat::Workbook)
        return std::make_unique<WorkbookOutput>(settings.outputPath);
    return std::make_unique<CsvWriter>(settings.outputPath, settings.encoding);
}

}  // namespace kavrin
