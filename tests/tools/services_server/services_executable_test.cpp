// The spider-services program itself: its options, and a start, an answer and a clean stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support/temp_folder.h"

// Runs the built spider-services binary as a separate process and judges it from outside, by exit
// code, printed text, HTTP answers and files on disk. Runs meant to fail go through a shell and
// are read to their end. The serving case is spawned directly, so its pid is known and can be
// signalled, with this test's own environment passed on.
extern char** environ;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Stderr is merged into stdout, so one pipe carries both, and it is read to its end before pclose
// collects the status. A pipe that did not open, or anything but a normal exit, gives -1.
ProgramRun RunToEnd(const std::string& arguments) {
    ProgramRun run;
    std::string command = std::string(SPIDER_SERVICES_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.output += buffer;
    int status = pipe != nullptr ? ::pclose(pipe) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ServicesExecutableTest, RefusesBadOptionsWithAReason) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    // Unreadable options end with 2, while a readable command line with a refused database uri
    // ends with 1.
    for (const Case& c : std::vector<Case>{{"", 2, "--db is required"},
                                           {"--db mysql://x", 1, "--db must be"},
                                           {"--db sqlite:/x.db --listen nowhere", 2, "HOST:PORT"},
                                           {"--db sqlite:/x.db --bogus", 2, "unknown option"}}) {
        ProgramRun run = RunToEnd(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST(ServicesExecutableTest, ServesOnLoopbackAndStopsCleanlyOnTerm) {
    test_support::TempFolder folder;
    std::string db = "sqlite:" + folder.Path() + "/services.db";
    // A port picked by binding to 0 and releasing it.
    int port = 0;
    {
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
        port = ntohs(address.sin_port);
        ::close(probe);
    }
    std::string listen = "127.0.0.1:" + std::to_string(port);
    std::vector<std::string> args = {SPIDER_SERVICES_PATH, "--db", db, "--listen", listen};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // argv points into the strings of args, and posix_spawn finds its end by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(1, 0);
    int status = 0;
    // Zero means no answer yet: refused connections during startup are retried, with at most 200
    // pauses of 20 ms.
    for (int i = 0; i < 200 && status == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (auto health = client.Get("/health"))
            status = health->status;
    }
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/services.db"))
        << "the database is created on first start";

    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
    // status now holds the wait status; a program killed by the signal's default action would fail
    // here.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
