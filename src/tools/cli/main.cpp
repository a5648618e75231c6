// spider-cli: command-line access to the game's rules, records and tools.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli_command.h"

using Morvik::Spider::Tools::Cli::Commands;

namespace {

// Sorts its own copy of the list by name before printing. The result, 2, is the exit code for a
// missing or unknown command; the help branch drops it and returns 0.
int PrintUsage(std::ostream& out) {
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "usage: spider-cli COMMAND [ARGS]\n";
    for (const auto& command : commands)
        out << "  spider-cli " << command.usage << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return PrintUsage(std::cerr);
    std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    // The first command with this name runs. It gets just what follows the name, so its args[0] is
    // argv[2].
    for (const auto& command : Commands()) {
        if (command.name == name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "spider-cli: unknown command '" << name << "'\n";
    return PrintUsage(std::cerr);
}
