/*
 * Judges URLs with libcurl's own parser, after EncodeRequestUrl, so each check sees the URL the
 * transfer will request. ParsedUrl wraps a CURLU handle and hands out parts as owned strings;
 * IsOnSite compares scheme, host and port, ClassifyRedirect builds on it to sort redirects, and
 * HostForMessage renders a host for display.
 */
#include "common/fetch/SiteUrl.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "common/fetch/RequestUrl.h"
#include "common/text/StringOps.h"

namespace kavrin {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// A URL as libcurl's own parser splits it, which is how the transfer will read it.
class ParsedUrl {
public:
    explicit ParsedUrl(const std::string& url) : handle_(curl_url()) {
        // Invalid when curl_url returns no handle or the parser rejects the text.
        valid_ = handle_ && curl_url_set(handle_.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    }

    bool Valid() const { return valid_; }

    // The part as libcurl gives it, or nullopt when the URL has none.
    std::optional<std::string> Part(CURLUPart part, unsigned int flags = 0) const {
        char* raw = nullptr;
        if (curl_url_get(handle_.get(), part, &raw, flags) != CURLUE_OK) return std::nullopt;
        // curl_url_get allocates the text, so it must go back through curl_free rather than
        // delete.
        const std::unique_ptr<char, TextDeleter> text(raw);
        return std::string(text.get());
    }

private:
    std::unique_ptr<CURLU, UrlDeleter> handle_;
    bool valid_ = false;
};

bool HasLogin(const ParsedUrl& url) {
    // A user name, a password or login options on their own are enough to refuse the URL.
    return url.Part(CURLUPART_USER) || url.Part(CURLUPART_PASSWORD) || url.Part(CURLUPART_OPTIONS);
}

}  // namespace

bool IsOnSite(std::string_view siteRoot, std::string_view url) {
    const ParsedUrl site(EncodeRequestUrl(siteRoot));
    const ParsedUrl target(EncodeRequestUrl(url));
    if (!site.Valid() || !target.Valid() || HasLogin(target)) return false;
    const auto scheme = target.Part(CURLUPART_SCHEME);
    const auto host = target.Part(CURLUPART_HOST);
    const auto path = target.Part(CURLUPART_PATH);
    return scheme && EqualsIgnoringAsciiCase(*scheme, site.Part(CURLUPART_SCHEME).value_or("")) &&
           host && EqualsIgnoringAsciiCase(*host, site.Part(CURLUPART_HOST).value_or("")) &&
           target.Part(CURLUPART_PORT, CURLU_DEFAULT_PORT) ==
               site.Part(CURLUPART_PORT, CURLU_DEFAULT_PORT) &&
           !(path && path->starts_with("//"));
}

RedirectTarget ClassifyRedirect(std::string_view from, std::string_view to) {
    const ParsedUrl source(EncodeRequestUrl(from));
    const ParsedUrl target(EncodeRequestUrl(to));
    if (!source.Valid() || !target.Valid() || HasLogin(target)) return RedirectTarget::Refused;
    const std::string fromScheme = source.Part(CURLUPART_SCHEME).value_or("");
    const std::string toScheme = target.Part(CURLUPART_SCHEME).value_or("");
    const bool fromSecure = EqualsIgnoringAsciiCase(fromScheme, "https");
    const bool toSecure = EqualsIgnoringAsciiCase(toScheme, "https");
    // Schemes other than http and https are refused before any host is compared.
    if (!toSecure && !EqualsIgnoringAsciiCase(toScheme, "http")) return RedirectTarget::Refused;
    if (fromSecure && !toSecure) return RedirectTarget::Refused;
    if (IsOnSite(from, to)) return RedirectTarget::OnSite;
    // The one change of scheme: a plain http site that moved to https on the same host.
    const auto host = source.Part(CURLUPART_HOST);
    if (!fromSecure && toSecure && host && IsOnSite("https://" + *host, to)) {
        return RedirectTarget::OnSite;
    }
    return RedirectTarget::OffSite;
}

std::string HostForMessage(std::string_view url) {
    constexpr std::size_t kLongest = 255;
    const ParsedUrl parsed(EncodeRequestUrl(url));
    if (!parsed.Valid()) return {};
    std::string raw = parsed.Part(CURLUPART_HOST).value_or("");
    if (const auto port = parsed.Part(CURLUPART_PORT, CURLU_NO_DEFAULT_PORT)) raw += ":" + *port;
    std::string shown;
    for (const unsigned char c : raw) {
        if (shown.size() >= kLongest) break;
        // Space, control bytes, 0x7F and bytes from 0x80 up are escaped, so a host cannot put raw
        // control bytes into a message.
        if (c > 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += '%';
            shown += kHex[c >> 4];
            shown += kHex[c & 0x0F];
        }
    }
    return shown;
}

}  // namespace kavrin
