#pragma once
// R2_Fetch: the bytes at an address, read across frames and bounded in size.
//   http:// and https://  downloaded on a worker thread with libcurl (HttpClient); downloads
//                         of the same address in flight at once share one transfer
//   anything else         a file on disk ("file://" stripped), read 2 MiB per frame
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/r2_routine.h"

namespace Morvik::Spider::Assets {

// One download on a worker thread; the result is taken up on the main thread.
class R2_WebTransfer {
  public:
    R2_WebTransfer(std::string url, std::size_t maxBytes, double timeoutSeconds);
    ~R2_WebTransfer();  // aborts and joins the worker
    R2_WebTransfer(const R2_WebTransfer&) = delete;
    R2_WebTransfer& operator=(const R2_WebTransfer&) = delete;

    [[nodiscard]] bool Finished() const { return finished_.load(); }
    // Valid once Finished.
    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] const std::string& Body() const { return body_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

    // The transfer in flight for this address, or a new one.
    [[nodiscard]] static std::shared_ptr<R2_WebTransfer> Shared(const std::string& key,
                                                                const std::string& url,
                                                                std::size_t maxBytes,
                                                                double timeoutSeconds);

  private:
    std::atomic<bool> abort_{false};
    std::atomic<bool> finished_{false};
    bool ok_ = false;
    std::string body_;
    std::string error_;
    std::thread worker_;
};

class R2_Fetch : public R2_Routine {
  public:
    static constexpr std::size_t kChunkBytes = 2097152;  // 2 MiB per frame

    using Done = std::function<void(bool ok, std::vector<std::uint8_t> bytes, std::string error)>;
    // `maxBytes` bounds the answer: a larger file or download fails instead of being kept.
    R2_Fetch(std::string address, std::size_t maxBytes, double timeoutSeconds, Done done,
             std::string shareKey = {});

    [[nodiscard]] static bool IsWebAddress(const std::string& address);
    // The path of a file address ("file://" removed).
    [[nodiscard]] static std::string FilePath(const std::string& address);
    [[nodiscard]] float Progress() const { return progress_; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Finish(bool ok, std::vector<std::uint8_t> bytes, std::string error);

    std::string address_;
    std::size_t maxBytes_;
    double timeout_;
    Done done_;
    std::string shareKey_;
    std::shared_ptr<R2_WebTransfer> transfer_;
    std::ifstream file_;
    std::uint64_t fileSize_ = 0;
    std::vector<std::uint8_t> bytes_;
    float progress_ = 0;
};

}  // namespace Morvik::Spider::Assets
