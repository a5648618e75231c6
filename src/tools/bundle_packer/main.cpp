// bundle-packer: packs the theme pictures into asset bundles and their manifest.
//
//   bundle-packer --themes content/themes --out DIR [--mode N]
//
// N is the bundle mode number (1 plain, 9 scrambled, 17 recompressed, 25 both; default 1).
#include <iostream>
#include <string>

#include "engine/log.h"
#include "tools/bundle_packer/bundle_packer.h"

int main(int argc, char** argv) {
    using namespace Morvik::Spider;
    Tools::BundlePackerOptions options;
    // Options are read as flag and value pairs, so a lone last word never enters the loop. With
    // argc 4, i = 1 is handled and i = 3 ends it; the even argc then brings up the usage text
    // below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--themes") {
            options.themesFolder = value;
        } else if (flag == "--out") {
            options.outFolder = value;
        } else if (flag == "--mode") {
            // Text that is not a number becomes 0 here, which the list of modes refuses.
            const int mode = std::atoi(value.c_str());
            if (mode != 1 && mode != 9 && mode != 17 && mode != 25) {
                std::cerr << "bundle-packer: mode must be 1, 9, 17 or 25\n";
                return 2;
            }
            options.mode = static_cast<Assets::R2_BundleMode>(mode);
        } else {
            std::cerr << "bundle-packer: unknown option " << flag << "\n";
            return 2;
        }
    }
    if (options.themesFolder.empty() || options.outFolder.empty() || argc % 2 == 0) {
        std::cerr << "usage: bundle-packer --themes FOLDER --out FOLDER [--mode 1|9|17|25]\n";
        return 2;
    }
    int themes = 0;
    // Pack reports its own failures, so only the status is set: 1 for failed packing, against 2
    // for a bad command line.
    if (!Tools::BundlePacker::Pack(options, themes))
        return 1;
    engine::Log::Info("bundle packer: " + std::to_string(themes) + " themes packed into " +
                      options.outFolder);
    return 0;
}
