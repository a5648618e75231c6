/*
 * Gets the bytes behind an address without stalling the frame: a web address goes to a worker
 * thread, a disk file is read one chunk per update. OnStart picks the route and OnUpdate carries
 * it on, by polling the transfer or reading the next chunk. Both routes leave through Finish,
 * which hands the outcome to the callback. Running transfers are found through a table of weak
 * references kept by Resources2, so several fetches can hold the same one.
 */
#include "assets/r2_fetch.h"

#include <filesystem>
#include <map>

#include "assets/resources2.h"
#include "services/http_client.h"

namespace Morvik::Spider::Assets {

R2_WebTransfer::R2_WebTransfer(std::string url, std::size_t maxBytes, double timeoutSeconds) {
    // The thread uses this object's members through `this`. worker_ is declared last in the class,
    // so the flags and strings exist before the thread can touch them.
    worker_ = std::thread([this, url = std::move(url), maxBytes, timeoutSeconds] {
        Services::HttpRequestOptions options;
        options.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : 30;
        // Connecting gets at most 5 seconds of the whole: a timeout of 3 gives 3 and 3, while 0
        // becomes 30 with 5 for connecting.
        options.connectTimeoutSeconds = std::min(options.timeoutSeconds, 5.0);
        options.maxBodyBytes = maxBytes;
        options.abort = &abort_;
        auto response = Services::HttpClient::Get(url, options);
        ok_ = response.ok;
        body_ = std::move(response.body);
        error_ = std::move(response.error);
        // Stored last, because it publishes ok_, body_ and error_: whoever has seen Finished()
        // return true may read them without a lock.
        finished_.store(true);
    });
}

R2_WebTransfer::~R2_WebTransfer() {
    // Set before the join, as the request holds a pointer to this flag. The join then keeps the
    // members alive until the worker is done with them.
    abort_.store(true);
    if (worker_.joinable())
        worker_.join();
}

std::shared_ptr<R2_WebTransfer> R2_WebTransfer::Shared(const std::string& key,
                                                       const std::string& url, std::size_t maxBytes,
                                                       double timeoutSeconds) {
    auto* api = Resources2::Existing();
    if (api == nullptr)
        return std::make_shared<R2_WebTransfer>(url, maxBytes, timeoutSeconds);
    auto& slot = api->WebTransfers()[key.empty() ? url : key];
    // A slot whose transfer has been dropped by its fetches, or has already finished, is filled
    // with a new one; a finished body is not served again.
    if (auto live = slot.lock(); live && !live->Finished())
        return live;
    auto fresh = std::make_shared<R2_WebTransfer>(url, maxBytes, timeoutSeconds);
    slot = fresh;
    return fresh;
}

R2_Fetch::R2_Fetch(std::string address, std::size_t maxBytes, double timeoutSeconds, Done done,
                   std::string shareKey)
    : address_(std::move(address)),
      maxBytes_(maxBytes),
      timeout_(timeoutSeconds),
      done_(std::move(done)),
      shareKey_(std::move(shareKey)) {}

bool R2_Fetch::IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

std::string R2_Fetch::FilePath(const std::string& address) {
    return address.rfind("file://", 0) == 0 ? address.substr(7) : address;
}

void R2_Fetch::OnStart() {
    if (IsWebAddress(address_)) {
        transfer_ = R2_WebTransfer::Shared(shareKey_, address_, maxBytes_, timeout_);
        return;
    }
    const std::string path = FilePath(address_);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        Finish(false, {}, "File not exist: " + path);
        return;
    }
    fileSize_ = std::filesystem::file_size(path, ec);
    if (ec || fileSize_ > maxBytes_) {
        Finish(false, {},
               "File <" + path + "> is " + std::to_string(fileSize_) +
                   " bytes, above the bound of " + std::to_string(maxBytes_));
        return;
    }
    file_.open(path, std::ios::binary);
    if (!file_) {
        Finish(false, {}, "File cannot be opened: " + path);
        return;
    }
    bytes_.reserve(static_cast<std::size_t>(fileSize_));
    OnUpdate();  // the first chunk in the frame it starts
}

void R2_Fetch::OnUpdate() {
    if (transfer_) {
        if (!transfer_->Finished())
            return;
        const auto& body = transfer_->Body();
        if (!transfer_->Ok()) {
            Finish(false, {}, transfer_->Error() + "\n" + address_);
            return;
        }
        // The body is copied, not moved, since other fetches may hold the same transfer, and the
        // copy is made before Finish lets go of it.
        Finish(true, std::vector<std::uint8_t>(body.begin(), body.end()), {});
        return;
    }
    // A 5 MiB file arrives as 2, 2 and 1 MiB, the first of them during OnStart, so it takes three
    // frames. An empty file skips the read and finishes at once with progress 1.
    const std::size_t remaining = static_cast<std::size_t>(fileSize_) - bytes_.size();
    const std::size_t chunk = std::min(remaining, kChunkBytes);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + chunk);
    if (chunk > 0 && !file_.read(reinterpret_cast<char*>(bytes_.data() + at),
                                 static_cast<std::streamsize>(chunk))) {
        Finish(false, {}, "File read failed: " + address_);
        return;
    }
    progress_ = fileSize_ == 0 ? 1.f : static_cast<float>(bytes_.size()) / fileSize_;
    if (bytes_.size() == fileSize_)
        Finish(true, std::move(bytes_), {});
}

void R2_Fetch::Finish(bool ok, std::vector<std::uint8_t> bytes, std::string error) {
    const auto keepAlive = shared_from_this();  // the callback may drop its owner's reference
    file_.close();
    transfer_.reset();
    // The callback is taken out and the routine ended before it runs, so code inside it already
    // sees an ended fetch.
    auto done = std::move(done_);
    End();
    if (done)
        done(ok, std::move(bytes), std::move(error));
}

}  // namespace Morvik::Spider::Assets
