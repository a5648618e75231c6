#pragma once
// AssetWorld: a headless engine with a fresh resource loader, a private data folder and a
// folder for test bundles; and helpers that write small theme pictures and pack them with the
// real bundle packer.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "assets/r2_asset_bundle.h"
#include "assets/resources2.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "test_support/temp_folder.h"
#include "tools/bundle_packer/bundle_packer.h"

namespace asset_test {

namespace fs = std::filesystem;
using namespace Morvik::Spider::Assets;

inline void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A theme folder with a tiny atlas of `sprites` one-pixel sprites "0".."n-1" (sprite k has the
// red value k, so a test can tell which one it got) and a 2x2 background.
inline void MakeTheme(const std::string& themes, int index, int sprites = 57) {
    const std::string folder = themes + "/" + std::to_string(index);
    fs::create_directories(folder);
    engine::ImageData atlas{sprites, 1,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(sprites) * 4)};
    nlohmann::json table;
    table["sprites"] = nlohmann::json::array();
    for (int k = 0; k < sprites; ++k) {
        atlas.rgba[k * 4] = static_cast<std::uint8_t>(k);
        atlas.rgba[k * 4 + 1] = static_cast<std::uint8_t>(index);
        atlas.rgba[k * 4 + 3] = 255;
        table["sprites"].push_back(
            {{"name", std::to_string(k)}, {"x", k}, {"y", 0}, {"w", 1}, {"h", 1}});
    }
    (void)engine::Image::SavePng(folder + "/cards.png", atlas);
    WriteText(folder + "/cards.json", table.dump());
    engine::ImageData bg{2, 2, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(index))};
    (void)engine::Image::SavePng(folder + "/background.png", bg);
}

class AssetWorld {
  public:
    explicit AssetWorld(R2_BundleMode mode = R2_BundleMode::UNC) {
        engine::DataFolder::SetPath(temp_.Path() + "/data");
        R2_AssetBundle::SetMode(mode);
        engine_ = std::make_unique<engine::Engine>(platform_);
        R2_Config config;
        config.maxRetry = 0;
        config.timeOut = 5;
        config.urlConfig.localPath = "local";
        config.urlConfig.assetBundlePath = Bundles() + "/";
        config_ = config;
        Api()->SetConfig(config, true);
    }
    // A new run: a fresh engine and loader over the same folders (the bundle cache stays).
    void Restart() {
        R2_Config config = Api()->Config();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(platform_);
        Api()->SetConfig(config, true);
    }
    ~AssetWorld() {
        engine_.reset();
        R2_AssetBundle::SetMode(R2_BundleMode::UNC);
        engine::DataFolder::SetPath("");
    }

    [[nodiscard]] Resources2* Api() const { return Resources2::Api(); }
    [[nodiscard]] std::string Root() const { return temp_.Path(); }
    [[nodiscard]] std::string Themes() const { return temp_.Path() + "/themes"; }
    [[nodiscard]] std::string Bundles() const { return temp_.Path() + "/bundles"; }
    [[nodiscard]] std::string LocalFolder() const { return engine::DataFolder::Path() + "/local/"; }
    [[nodiscard]] std::string CacheFolder() const { return R2_AssetBundle::CacheFolder(); }
    [[nodiscard]] engine::Engine& Engine() { return *engine_; }

    // Packs the themes folder into the bundles folder with the real packer.
    void Pack(R2_BundleMode mode) {
        Morvik::Spider::Tools::BundlePackerOptions options{Themes(), Bundles(), mode};
        int themes = 0;
        ASSERT_TRUE(Morvik::Spider::Tools::BundlePacker::Pack(options, themes));
    }

    // Frames of 1/60 s each (the headless clock moves only when a frame is waited for).
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Frame() {
        engine_->RunFrame();
        platform_.WaitForNextFrame();
    }
    // Runs frames until `done`, at most `maxFrames` of them and 10 s of wall time (a web answer
    // arrives on a worker thread, so frames alone do not bound the wait on a loaded machine).
    template <typename Condition>
    bool RunUntil(Condition done, int maxFrames = 100000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < maxFrames && !done() && std::chrono::steady_clock::now() < deadline;
             ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

  private:
    test_support::TempFolder temp_;
    engine::backend::HeadlessPlatform platform_;
    std::unique_ptr<engine::Engine> engine_;
    R2_Config config_;
};

}  // namespace asset_test
