// HttpClient in the browser build: a page cannot make a blocking request from the frame loop,
// and it has no worker threads to make one from, so every request is answered at once as a
// transport failure. Callers already treat that as "offline": the remote values keep their
// built-in defaults and the analytics events stay queued in the data folder.
#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "services/http_client.h"

namespace Morvik::Spider::Services {
namespace {

HttpResponse Offline(const std::string& url) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::Log::Info("HttpClient: no network requests in the browser build (" + url +
                          " and later requests are answered as offline)");
    }
    HttpResponse response;
    response.error = "no network requests in the browser build";
    return response;
}

}  // namespace

bool HttpClient::IsSupportedUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

HttpResponse HttpClient::Get(const std::string& url, const HttpRequestOptions& /*options*/) {
    return Offline(url);
}

HttpResponse HttpClient::Post(const std::string& url, const std::string& /*body*/,
                              const std::string& /*contentType*/,
                              const HttpRequestOptions& /*options*/) {
    return Offline(url);
}

}  // namespace Morvik::Spider::Services
