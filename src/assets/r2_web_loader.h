#pragma once
// R2_WebLoader ("Web"): a request's object downloaded with libcurl on a worker thread; the
// bytes are handed back to the main thread and converted there. Downloads of one address (or
// one hash) in flight at the same time share a transfer.
#include "assets/r2_fetch.h"
#include "assets/r2_loader.h"

namespace Morvik::Spider::Assets {

class R2_WebLoader : public R2_Loader {
  public:
    static constexpr std::size_t kMaxDownloadBytes = 64u << 20;

    explicit R2_WebLoader(std::shared_ptr<R2_Asset> request)
        : R2_Loader("Web", std::move(request)) {}

  protected:
    void Load() override;

  private:
    std::shared_ptr<R2_Fetch> fetch_;
};

}  // namespace Morvik::Spider::Assets
