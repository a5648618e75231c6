#pragma once
// R2_FileIOLoader ("FileIO"): a request's object from a file under a base folder (the local
// persistent folder or the streaming-assets folder), read 2 MiB per frame. An asset id that
// would leave its base folder ("..", an absolute path, a NUL) is refused: ids can come from
// remote configuration, and must not reach the player's other files.
#include "assets/r2_fetch.h"
#include "assets/r2_loader.h"

namespace Morvik::Spider::Assets {

class R2_FileIOLoader : public R2_Loader {
  public:
    static constexpr std::size_t kMaxFileBytes = 256u << 20;

    explicit R2_FileIOLoader(std::shared_ptr<R2_Asset> request)
        : R2_Loader("FileIO", std::move(request)) {}

    // The file a request names, or nothing when the id would leave the base folder.
    [[nodiscard]] static std::optional<std::string> ResolvePath(const std::string& basePath,
                                                                const std::string& assetId);

  protected:
    void Load() override;

  private:
    std::shared_ptr<R2_Fetch> fetch_;
};

}  // namespace Morvik::Spider::Assets
