/*
 * Turns a request's asset id into a web address, downloads it and ends the request with the
 * converted object or an error. Load only starts the transfer; the outcome arrives later in the
 * callback given to R2_Fetch, which checks that the loader still exists before it touches any
 * member.
 */
#include "assets/r2_web_loader.h"

#include "assets/r2_converter.h"

namespace Morvik::Spider::Assets {

void R2_WebLoader::Load() {
    const std::string& id = request_->assetId;
    // An id that is already a web address is used as it stands; any other id is appended to
    // basePath with no separator added.
    request_->url = R2_Fetch::IsWebAddress(id) ? id : request_->basePath + id;
    if (!R2_Fetch::IsWebAddress(request_->url)) {
        Fail("not a web address: <" + request_->url + ">", true);
        return;
    }
    auto request = request_;
    // With a hash, requests for different addresses that carry the same hash share one transfer;
    // without one, only equal addresses do.
    const std::string shareKey = request_->hash128 ? request_->hash128->ToString() : request_->url;
    fetch_ = std::make_shared<R2_Fetch>(
        request_->url, kMaxDownloadBytes, request_->timeOut,
        [this, request, life = weak_from_this()](bool ok, std::vector<std::uint8_t> bytes,
                                                 std::string why) {
            if (life.expired())
                return;
            if (!ok) {
                Fail(why, false);
                return;
            }
            // The size is reported as both amounts, so progress ends at full, and this must come
            // before bytes is moved into the converter.
            request->ReportProgress(static_cast<float>(bytes.size()),
                                    static_cast<float>(bytes.size()));
            std::string error;
            auto object = R2_Converter::FromBytes(std::move(bytes), request->typeT,
                                                  request->assetId, request->url, error);
            if (!object) {
                Fail(error, true);
                return;
            }
            Succeed(std::move(object));
        },
        shareKey);
    fetch_->Start();
}

}  // namespace Morvik::Spider::Assets
