/*
 * Scrambles bytes in memory and packs or unpacks files through liblzma. Compress and DeCompress
 * differ only in the coder they set up and the output bound they pass; both then hand the stream
 * to Run, which owns the files and cleanup, while Pump moves the data in chunks. Output grows
 * under a temporary name and takes its final one after the coder has finished.
 */
#include "assets/bundle_codec.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Morvik::Spider::Assets {

// XOR undoes itself, so a second call with the same key restores the data. The key isn't repeated:
// "card/3" becomes "card-3" and changes at most the first 6 bytes, however long the data is.
void BundleCodec::Crypt(std::span<std::uint8_t> data, const std::string& key) {
    if (key.empty())
        return;
    std::string safeKey = key;
    std::replace(safeKey.begin(), safeKey.end(), '\\', '-');
    std::replace(safeKey.begin(), safeKey.end(), '/', '-');
    const std::size_t n = std::min({data.size(), safeKey.size(), kMaxCryptBytes});
    for (std::size_t i = 0; i < n; ++i)
        data[i] ^= static_cast<std::uint8_t>(safeKey[i]);
}

namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// lzma_end frees what the coder allocated inside the stream, not the struct, which lives on the
// caller's stack.
struct StreamEnd {
    void operator()(lzma_stream* s) const { lzma_end(s); }
};

// Runs the coder over the whole source; false with `error` set on any failure.
bool Pump(lzma_stream& stream, std::FILE* in, std::FILE* out, std::uint64_t maxOutput,
          std::string& error) {
    std::vector<std::uint8_t> inBuf(kChunk), outBuf(kChunk);
    lzma_action action = LZMA_RUN;
    std::uint64_t written = 0;
    stream.next_in = nullptr;
    stream.avail_in = 0;
    stream.next_out = outBuf.data();
    stream.avail_out = outBuf.size();
    for (;;) {
        // Reads again only when the coder has used up its input, and no more once action is
        // LZMA_FINISH. A file of exactly 65536 bytes may fill the first read without reaching end
        // of file; the second read then gives 0 bytes and switches the action.
        if (stream.avail_in == 0 && action == LZMA_RUN) {
            stream.next_in = inBuf.data();
            stream.avail_in = std::fread(inBuf.data(), 1, inBuf.size(), in);
            if (std::ferror(in)) {
                error = "read failed";
                return false;
            }
            if (std::feof(in))
                action = LZMA_FINISH;
        }
        const lzma_ret ret = lzma_code(&stream, action);
        // A full buffer is written at once to make room; a part-filled one waits until the stream
        // ends.
        if (stream.avail_out == 0 || ret == LZMA_STREAM_END) {
            const std::size_t produced = outBuf.size() - stream.avail_out;
            written += produced;
            // Checked before the write, so the file never grows past the bound. With a bound of
            // 100000, the first 65536 bytes are written, and a second full buffer makes 131072 and
            // is refused.
            if (written > maxOutput) {
                error = "output exceeds the bound of " + std::to_string(maxOutput) + " bytes";
                return false;
            }
            if (std::fwrite(outBuf.data(), 1, produced, out) != produced) {
                error = "write failed";
                return false;
            }
            stream.next_out = outBuf.data();
            stream.avail_out = outBuf.size();
        }
        if (ret == LZMA_STREAM_END)
            return true;
        if (ret != LZMA_OK) {
            error = "lzma error " + std::to_string(static_cast<int>(ret));
            return false;
        }
        // A cut-off stream ends with LZMA_BUF_ERROR once the input is used up.
    }
}

bool Run(lzma_stream& stream, const std::string& source, const std::string& output,
         std::uint64_t maxOutput, std::string& error) {
    // Declared first so that each return below, even a failed open, releases the coder.
    std::unique_ptr<lzma_stream, StreamEnd> guard(&stream);
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        error = "cannot open " + source;
        return false;
    }
    const std::string partial = output + ".part";
    bool ok = false;
    {
        // The inner scope closes the file before the rename or removal below, which some platforms
        // refuse on an open file.
        File out(std::fopen(partial.c_str(), "wb"));
        if (!out) {
            error = "cannot create " + partial;
            return false;
        }
        ok = Pump(stream, in.get(), out.get(), maxOutput, error);
        if (std::fflush(out.get()) != 0)
            ok = false;
    }
    std::error_code ec;
    if (ok)
        std::filesystem::rename(partial, output, ec);
    if (!ok || ec) {
        if (ok)
            error = "cannot move " + partial + " to " + output;
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace

bool BundleCodec::Compress(const std::string& source, const std::string& output,
                           std::string& error) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_easy_encoder(&stream, 6, LZMA_CHECK_CRC64) != LZMA_OK) {
        error = "cannot start the LZMA encoder";
        return false;
    }
    // Packing has no useful limit, so the largest value switches the bound off.
    return Run(stream, source, output, UINT64_MAX, error);
}

bool BundleCodec::DeCompress(const std::string& source, const std::string& output,
                             std::string& error, std::uint64_t maxOutput) {
    lzma_stream stream = LZMA_STREAM_INIT;
    // 256 MiB of decoder memory is far above what preset 6 needs, and stops a crafted header
    // from asking for gigabytes.
    if (lzma_stream_decoder(&stream, 256ull << 20, 0) != LZMA_OK) {
        error = "cannot start the LZMA decoder";
        return false;
    }
    return Run(stream, source, output, maxOutput, error);
}

}  // namespace Morvik::Spider::Assets
