#pragma once
// HttpClient: one blocking HTTP(S) request with libcurl, for the developer table download, the
// remote values and the analytics uploader. Call it from a worker thread, never from the frame
// loop.
//
// Every request is bounded: only http and https (also after a redirect, at most three), a
// total time limit, and a cap on the body size — a larger answer is cut off and reported as an
// error rather than kept in memory. An abort flag lets the owner of the worker end a request
// early when the game quits.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace Morvik::Spider::Services {

struct HttpRequestOptions {
    double timeoutSeconds = 10;
    double connectTimeoutSeconds = 5;
    std::size_t maxBodyBytes = 1 << 20;
    std::vector<std::string> headers;          // "Name: value"
    const std::atomic<bool>* abort = nullptr;  // when it becomes true the request ends
};

struct HttpResponse {
    bool ok = false;  // transport succeeded and the status is 2xx
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::string error;  // why ok is false (transport error or "HTTP <status>")
};

class HttpClient {
  public:
    [[nodiscard]] static HttpResponse Get(const std::string& url,
                                          const HttpRequestOptions& options = {});
    [[nodiscard]] static HttpResponse Post(const std::string& url, const std::string& body,
                                           const std::string& contentType,
                                           const HttpRequestOptions& options = {});
    // True for an http:// or https:// address; everything else is refused before any request.
    [[nodiscard]] static bool IsSupportedUrl(const std::string& url);
};

}  // namespace Morvik::Spider::Services
