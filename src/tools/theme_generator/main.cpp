// theme-generator: renders every theme of a theme list into <out>/<i>/.
//
//   theme-generator --styles FILE --out FOLDER [--review FOLDER] [--fonts FOLDER]
//                   [--background-size N] [--only I]
#include <iostream>
#include <map>
#include <string>

#include "tools/theme_generator/theme_generator.h"

namespace {

int Usage() {
    std::cerr << "usage: theme-generator --styles FILE --out FOLDER [--review FOLDER]"
                 " [--fonts FOLDER] [--background-size N] [--only I]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using Morvik::Spider::Tools::Themes::GeneratorOptions;
    using Morvik::Spider::Tools::Themes::ThemeGenerator;
    std::map<std::string, std::string> arguments;
    for (int i = 1; i + 1 < argc; i += 2)
        arguments[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !arguments.contains("--styles") || !arguments.contains("--out")) {
        return Usage();
    }
    GeneratorOptions options;
    if (arguments.contains("--fonts"))
        options.fontFolder = arguments["--fonts"];
    if (arguments.contains("--background-size")) {
        options.backgroundSize = std::atoi(arguments["--background-size"].c_str());
        if (options.backgroundSize < 64 || options.backgroundSize > 4096)
            return Usage();
    }
    const int only = arguments.contains("--only") ? std::atoi(arguments["--only"].c_str()) : -1;
    return ThemeGenerator::GenerateAll(arguments["--styles"], arguments["--out"],
                                       arguments["--review"], options, only)
               ? 0
               : 1;
}
