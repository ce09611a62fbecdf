/*
 * Builds the run's output writer, which is always a CSV writer using the settings' output path and
 * encoding.
 */
#include "crawl/OutputWriter.h"

#include "crawl/CrawlSettings.h"
#include "crawl/CsvWriter.h"

namespace kavrin {

std::unique_ptr<OutputWriter> MakeOutputWriter(const CrawlSettings& settings) {
    return std::make_unique<CsvWriter>(settings.outputPath, settings.encoding);
}

}  // namespace kavrin
