// theme-generator: renders every theme of a theme list into <out>/<i>/.
//
//   theme-generator --styles FILE --out FOLDER [--review FOLDER] [--fonts FOLDER]
//                   [--background-size N] [--only I]
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "tools/theme_generator/theme_generator.h"

namespace {

// Returns the exit code as well as printing, so callers can write `return Usage()`; 2 tells a bad
// command line from a failed run, which gives 1.
int Usage() {
    std::cerr << "usage: theme-generator --styles FILE --out FOLDER [--review FOLDER]"
                 " [--fonts FOLDER] [--background-size N] [--only I]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using Morvik::Spider::Tools::Themes::GeneratorOptions;
    using Morvik::Spider::Tools::Themes::ThemeGenerator;
    static const std::set<std::string> known = {"--styles", "--out",  "--review",
                                                "--fonts",  "--only", "--background-size"};
    std::map<std::string, std::string> arguments;
    // Reads flag and value pairs; a repeated flag keeps its last value. A flag without a value at
    // the end is not visited here but makes argc even, which is rejected below.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!known.contains(argv[i]))
            return Usage();
        arguments[argv[i]] = argv[i + 1];
    }
    // A whole non-negative number, or -1.
    auto number = [](const std::string& text) {
        // Six digits at most keep std::stoi within int, so it cannot throw: "1234567" gives -1.
        if (text.empty() || text.size() > 6 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
            return -1;
        }
        return std::stoi(text);
    };
    if (argc % 2 == 0 || !arguments.contains("--styles") || !arguments.contains("--out")) {
        return Usage();
    }
    GeneratorOptions options;
    if (arguments.contains("--fonts"))
        options.fontFolder = arguments["--fonts"];
    if (arguments.contains("--background-size")) {
        options.backgroundSize = number(arguments["--background-size"]);
        // The -1 for a malformed number is below 64, so this range check rejects it too.
        if (options.backgroundSize < 64 || options.backgroundSize > 4096)
            return Usage();
    }
    // Here -1 also means that --only was not given, so a malformed value has to be refused before
    // the call.
    const int only = arguments.contains("--only") ? number(arguments["--only"]) : -1;
    if (arguments.contains("--only") && only < 0)
        return Usage();
    // Without --review, operator[] inserts an empty string, and that is what GenerateAll receives.
    return ThemeGenerator::GenerateAll(arguments["--styles"], arguments["--out"],
                                       arguments["--review"], options, only)
               ? 0
               : 1;
}
