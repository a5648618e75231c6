// spider-services: the game's online services (sign-in, leaderboard, cloud backup).
//
//   spider-services --db sqlite:PATH | --db postgresql://... [--listen HOST:PORT]
//                   [--threads N] [--max-body BYTES]
//
// Listens on 127.0.0.1:8765 unless told otherwise. TLS is the job of a reverse proxy in front.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "config/config_manager.h"
#include "tools/services_server/services_database.h"
#include "tools/services_server/services_server.h"

namespace {

using Morvik::Spider::Tools::ServicesServer;

// A signal handler receives no context of its own, so the running server is reached through this
// pointer; it is null outside the time main serves.
ServicesServer* g_server = nullptr;

extern "C" void OnSignal(int) {
    if (g_server != nullptr)
        g_server->Stop();
}

// Returns the exit code 2, so callers can print and leave in one statement. An empty problem, as
// --help passes, prints the usage line alone.
int Usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "spider-services: " << problem << '\n';
    std::cerr << "usage: spider-services --db sqlite:PATH|postgresql://... "
                 "[--listen HOST:PORT] [--threads N] [--max-body BYTES]\n";
    return 2;
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" ||
           host.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8765";
    std::string db;
    ServicesServer::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i past the value it takes. When the option is the last argument it returns an
        // empty string: the number options then throw, and --db and --listen fail the checks after
        // the loop.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        try {
            if (arg == "--listen")
                listen = value();
            else if (arg == "--db")
                db = value();
            else if (arg == "--threads")
                options.threads = std::stoi(value());
            else if (arg == "--max-body")
                options.maxBodyBytes = static_cast<std::size_t>(std::stoul(value()));
            else if (arg == "--help" || arg == "-h")
                return Usage("");
            else
                return Usage("unknown option " + arg);
        } catch (const std::exception&) {
            return Usage("bad value for " + arg);
        }
    }
    if (db.empty())
        return Usage("--db is required");
    if (options.threads < 1 || options.maxBodyBytes < 256)
        return Usage("--threads must be at least 1 and --max-body at least 256");
    // Splits at the last colon, so "::1:8765" gives host "::1" and port 8765.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos)
        return Usage("--listen needs HOST:PORT");
    std::string host = listen.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
        return Usage("--listen needs a numeric port");
    }

    auto& config = Morvik::Spider::Config::ConfigManager::Instance();
    // Loaded before the server is built, because its options take the highest level from this
    // table.
    if (auto loaded = config.Load(); !loaded) {
        std::cerr << "spider-services: cannot read the level table: " << loaded.message << '\n';
        return 1;
    }
    options.maxLevel = config.LevelUserConfig.MaxLevelUser;

    // Declared before the server, which is given a reference to it, so it is destroyed after the
    // server.
    std::unique_ptr<Morvik::Spider::Tools::ServicesDatabase> database;
    try {
        database = Morvik::Spider::Tools::ServicesDatabase::Open(db);
    } catch (const std::exception& error) {
        std::cerr << "spider-services: " << error.what() << '\n';
        return 1;
    }
    ServicesServer server(*database, options);
    if (!server.Bind(host, port)) {
        std::cerr << "spider-services: cannot listen on " << listen << '\n';
        return 1;
    }
    if (!IsLoopback(host))
        std::cerr << "spider-services: listening on " << host
                  << ", not only loopback; put a TLS reverse proxy in front\n";
    // Set before the handlers are installed, so the first signal they catch already finds the
    // server.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "spider-services: listening on " << host << ':' << server.Port() << " (levels 1.."
              << options.maxLevel << ")" << std::endl;
    server.Listen();
    // The server is a local of main; clearing the pointer keeps a late signal from reaching it
    // once it is destroyed.
    g_server = nullptr;
    return 0;
}
