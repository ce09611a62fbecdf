// The site address as the settings file gives it (any bytes). The properties: an address
// taken as valid is valid again as it stands, and the crawl's own pages under it count as
// on the site, so that a run under a valid address never refuses its own requests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/fetch/SiteUrl.h"
#include "common/settings/SiteRoot.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin;
    using namespace kavrin::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> root = ValidSiteRoot(text);
    if (!root) return 0;
    Require(!root->ends_with('/'), "a valid site address has no closing /");
    Require(ValidSiteRoot(*root) == root, "a valid site address is valid as it stands");
    Require(IsOnSite(*root, *root + "/wedding/clientList/?&tdfkn=13&st=001"),
            "a result list of the site is on the site");
    Require(IsOnSite(*root, *root + "/wedding/kv13a000/access/"),
            "a venue's access page is on the site");
    return 0;
}
