/*
 * Keeps the command table in a function-local static, so registrars running during static
 * initialisation find it constructed whichever source file is initialised first.
 */
#include "cli_command.h"

#include <iostream>
#include <utility>

namespace Morvik::Spider::Tools::Cli {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

CommandRegistrar::CommandRegistrar(std::string name, std::string usage, CommandFunction run) {
    Commands().push_back({std::move(name), std::move(usage), std::move(run)});
}

int Fail(const std::string& message) {
    std::cerr << "spider-cli: " << message << '\n';
    return 1;
}

}  // namespace Morvik::Spider::Tools::Cli
