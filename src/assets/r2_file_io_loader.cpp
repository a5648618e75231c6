/*
 * Maps an asset id to a file under a base folder, reads it through R2_Fetch and converts the bytes
 * to the requested type. Load makes the checks and starts the fetch, whose callback later ends the
 * loader with Succeed or Fail. A missing or unreadable file is reported as not critical; a refused
 * id or bytes that do not convert are critical.
 */
#include "assets/r2_file_io_loader.h"

#include <filesystem>
#include <sstream>

#include "assets/r2_converter.h"

namespace Morvik::Spider::Assets {

std::optional<std::string> R2_FileIOLoader::ResolvePath(const std::string& basePath,
                                                        const std::string& assetId) {
    if (assetId.rfind("file://", 0) == 0)
        return assetId.substr(7);
    std::string id = assetId;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"http://", "http/"},
                                   std::pair<std::string, std::string>{"https://", "https/"}}) {
        if (id.rfind(from, 0) == 0)
            id = to + id.substr(from.size());
    }
    if (id.empty() || id.front() == '/' || id.find('\0') != std::string::npos ||
        id.find('\\') != std::string::npos)
        return std::nullopt;
    std::stringstream parts(id);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Whole parts are compared: "a/../b" is refused, while "a..b/c" passes.
        if (part == "..")
            return std::nullopt;
    }
    return basePath + id;
}

void R2_FileIOLoader::Load() {
    const auto path = ResolvePath(request_->basePath, request_->assetId);
    if (!path) {
        Fail("asset id <" + request_->assetId + "> would leave its base folder " +
                 request_->basePath,
             true);
        return;
    }
    request_->url = *path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        Fail(" File not found !\n" + *path + "\n" + request_->assetId, false);
        return;
    }
    request_->lastModification = static_cast<long long>(
        std::filesystem::last_write_time(*path, ec).time_since_epoch().count());
    auto request = request_;
    // The loader owns the fetch, so the callback holds it only weakly; a strong reference would
    // tie the two in a cycle. Once the loader is gone the callback does nothing.
    fetch_ = std::make_shared<R2_Fetch>(
        *path, kMaxFileBytes, 0,
        [this, request, file = *path, life = weak_from_this()](
            bool ok, std::vector<std::uint8_t> bytes, std::string why) {
            if (life.expired())
                return;
            if (!ok) {
                Fail(why, false);
                return;
            }
            // Done before the bytes are moved into the converter, while their size can still be
            // read.
            request->ReportProgress(static_cast<float>(bytes.size()),
                                    static_cast<float>(bytes.size()));
            std::string error;
            const auto stem = std::filesystem::path(file).stem().string();
            auto object =
                R2_Converter::FromBytes(std::move(bytes), request->typeT, stem, file, error);
            if (!object) {
                Fail(error + "\n" + file + "\n" + request->assetId, true);
                return;
            }
            Succeed(std::move(object));
        });
    fetch_->Start();
}

}  // namespace Morvik::Spider::Assets
