#pragma once
// The sub-commands of spider-cli. Each command_*.cpp registers one command with
// SPIDER_CLI_COMMAND; main() looks the first argument up here.
#include <functional>
#include <string>
#include <vector>

namespace Morvik::Spider::Tools::Cli {

// Receives the arguments after the command name; returns the process exit status.
using CommandFunction = std::function<int(const std::vector<std::string>& args)>;

struct Command {
    std::string name;
    std::string usage;  // one line, e.g. "board DEAL_FILE"
    CommandFunction run;
};

std::vector<Command>& Commands();

struct CommandRegistrar {
    CommandRegistrar(std::string name, std::string usage, CommandFunction run);
};

// Writes "spider-cli: <message>" to standard error and returns the failure status 1.
int Fail(const std::string& message);

}  // namespace Morvik::Spider::Tools::Cli

#define SPIDER_CLI_CONCAT_INNER(a, b) a##b
#define SPIDER_CLI_CONCAT(a, b) SPIDER_CLI_CONCAT_INNER(a, b)
#define SPIDER_CLI_COMMAND(name, usage, function)                            \
    static ::Morvik::Spider::Tools::Cli::CommandRegistrar SPIDER_CLI_CONCAT( \
        spider_cli_registrar_, __LINE__)(name, usage, function)
