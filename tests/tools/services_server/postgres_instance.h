#pragma once
// PostgresInstance: a private PostgreSQL server for one test, from Debian's postgresql
// package: initdb into a temporary folder, listening only on a unix socket in that folder.
// initdb refuses to run as root, so as root the server runs as the user "nobody" (runuser).
// Available() is false, with Reason() saying why, when the package is missing or the server
// does not start.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

class PostgresInstance {
  public:
    PostgresInstance() {
        bin_ = FindBin();
        if (bin_.empty()) {
            reason_ =
                "PostgreSQL is not installed (Debian package postgresql; scripts/setup.sh "
                "installs it)";
            return;
        }
        char pattern[] = "/tmp/spider-pg-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            reason_ = "cannot create a temporary folder";
            return;
        }
        folder_ = pattern;
        asUser_ = ::geteuid() == 0 ? "runuser -u nobody -- " : "";
        if (::geteuid() == 0 && std::system(("chown nobody " + folder_).c_str()) != 0) {
            reason_ = "cannot hand the temporary folder to the user nobody";
            return;
        }
        std::string init = asUser_ + bin_ + "/initdb -D " + folder_ +
                           "/data --username=spider --auth=trust -E UTF8 --no-sync > " + folder_ +
                           "/initdb.log 2>&1";
        if (std::system(init.c_str()) != 0) {
            reason_ = "initdb failed (see " + folder_ + "/initdb.log)";
            return;
        }
        std::string start = asUser_ + bin_ + "/pg_ctl -D " + folder_ + "/data -o \"-p " +
                            std::to_string(kPort) + " -k " + folder_ +
                            " -c listen_addresses=''\" -w -l " + folder_ +
                            "/server.log start > /dev/null 2>&1";
        if (std::system(start.c_str()) != 0) {
            reason_ = "the PostgreSQL server did not start (see " + folder_ + "/server.log)";
            return;
        }
        running_ = true;
    }
    ~PostgresInstance() {
        if (running_) {
            std::string stop = asUser_ + bin_ + "/pg_ctl -D " + folder_ +
                               "/data -m immediate -w stop > /dev/null 2>&1";
            (void)std::system(stop.c_str());
        }
        if (!folder_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder_, error);
        }
    }
    PostgresInstance(const PostgresInstance&) = delete;
    PostgresInstance& operator=(const PostgresInstance&) = delete;

    [[nodiscard]] bool Available() const { return running_; }
    [[nodiscard]] const std::string& Reason() const { return reason_; }
    [[nodiscard]] std::string Uri() const {
        return "postgresql://spider@/postgres?host=" + folder_ + "&port=" + std::to_string(kPort);
    }

  private:
    static constexpr int kPort = 54329;  // names the socket file only: no TCP is opened

    static std::string FindBin() {
        std::error_code error;
        std::filesystem::path root = "/usr/lib/postgresql";
        if (!std::filesystem::is_directory(root, error))
            return {};
        std::string best;
        for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
            auto candidate = entry.path() / "bin";
            if (std::filesystem::exists(candidate / "initdb", error) && candidate.string() > best)
                best = candidate.string();
        }
        return best;
    }

    std::string bin_;
    std::string folder_;
    std::string asUser_;
    std::string reason_;
    bool running_ = false;
};

}  // namespace test_support
