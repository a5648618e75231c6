/*
 * Get and Post both go through Perform, which sets up one curl handle, runs it to the end on the
 * calling thread and turns the outcome into an HttpResponse. During the transfer curl calls OnBody
 * and OnProgress, which share a Transfer on Perform's stack: one collects the body up to the cap,
 * the other watches the caller's abort flag.
 */
#include "services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace Morvik::Spider::Services {
namespace {

struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

// Returning fewer bytes than were offered makes curl fail the transfer. With a cap of 65536 and
// 60000 bytes held, a chunk of 8192 would make 68192, so it is refused whole and tooLarge records
// why.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A non-zero result makes curl end the transfer. curl also calls this while no data flows, so a
// stalled request notices the abort flag too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return (transfer->abort != nullptr && transfer->abort->load()) ? 1 : 0;
}

// Worker threads may make their first requests at the same moment; call_once lets one initialise
// curl while the others wait.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A null postBody means GET, and contentType is then ignored.
HttpResponse Perform(const std::string& url, const std::string* postBody,
                     const std::string& contentType, const HttpRequestOptions& options) {
    HttpResponse response;
    if (!HttpClient::IsSupportedUrl(url)) {
        response.error = "unsupported address (only http and https): " + url;
        return response;
    }
    InitialiseCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.maxBodyBytes = options.maxBodyBytes;
    transfer.abort = options.abort;

    curl_slist* headers = nullptr;
    for (const std::string& header : options.headers)
        headers = curl_slist_append(headers, header.c_str());
    std::string contentTypeHeader = "Content-Type: " + contentType;
    if (postBody != nullptr)
        headers = curl_slist_append(headers, contentTypeHeader.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeoutSeconds * 1000));
    // This refuses an answer whose announced length is over the cap; OnBody catches one that
    // arrives without a length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when NOPROGRESS is off; without this line the abort
    // flag would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers != nullptr)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (postBody != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the body must live until the transfer ends.
        // The explicit size lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody->size()));
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested before the general error, because a refusal by OnBody reaches here as a plain write
    // error that would hide the reason.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "answer larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        return response;
    }
    if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        return response;
    }
    // The body is kept for other statuses too: a 404 gives ok false, error "HTTP 404" and the
    // server's text.
    response.body = std::move(transfer.body);
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok)
        response.error = "HTTP " + std::to_string(response.status);
    return response;
}

}  // namespace

bool HttpClient::IsSupportedUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}

HttpResponse HttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    return Perform(url, nullptr, {}, options);
}

HttpResponse HttpClient::Post(const std::string& url, const std::string& body,
                              const std::string& contentType, const HttpRequestOptions& options) {
    return Perform(url, &body, contentType, options);
}

}  // namespace Morvik::Spider::Services
