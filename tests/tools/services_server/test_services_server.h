#pragma once
// TestServicesServer: spider-services in this process on a free loopback port, over the
// database that a uri names, with Restart() to stop it and start it again on the same data.
#include <memory>
#include <string>
#include <thread>

#include "test_support/temp_folder.h"
#include "tools/services_server/postgres_instance.h"
#include "tools/services_server/services_database.h"
#include "tools/services_server/services_server.h"

namespace test_support {

inline constexpr int kTestMaxLevel = 100;

class TestServicesServer {
  public:
    explicit TestServicesServer(std::string uri, int threads = 16)
        : uri_(std::move(uri)), threads_(threads) {
        Start();
    }
    ~TestServicesServer() { Stop(); }
    TestServicesServer(const TestServicesServer&) = delete;
    TestServicesServer& operator=(const TestServicesServer&) = delete;

    void Restart() {
        Stop();
        Start();
    }
    [[nodiscard]] std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(port_);
    }
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] Morvik::Spider::Tools::ServicesDatabase& Database() { return *database_; }

  private:
    void Start() {
        database_ = Morvik::Spider::Tools::ServicesDatabase::Open(uri_);
        Morvik::Spider::Tools::ServicesServer::Options options;
        options.maxLevel = kTestMaxLevel;
        options.threads = threads_;
        server_ = std::make_unique<Morvik::Spider::Tools::ServicesServer>(*database_, options);
        // The same port after a restart, so a client configured once keeps working.
        if (!server_->Bind("127.0.0.1", port_ > 0 ? port_ : 0))
            throw std::runtime_error("cannot bind the test server");
        port_ = server_->Port();
        thread_ = std::thread([this] { server_->Listen(); });
        while (!server_->IsRunning())
            std::this_thread::yield();
    }
    void Stop() {
        if (!server_)
            return;
        server_->Stop();
        thread_.join();
        server_.reset();
        database_.reset();
    }

    std::string uri_;
    int threads_;
    std::unique_ptr<Morvik::Spider::Tools::ServicesDatabase> database_;
    std::unique_ptr<Morvik::Spider::Tools::ServicesServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// One database of either kind for one test: a SQLite file in a temporary folder, or a private
// PostgreSQL server. Skip() tells why the kind cannot run here.
class TestDatabase {
  public:
    explicit TestDatabase(const std::string& kind) {
        if (kind == "postgresql") {
            postgres_ = std::make_unique<PostgresInstance>();
            if (!postgres_->Available())
                skip_ = postgres_->Reason();
            uri_ = postgres_->Uri();
        } else {
            uri_ = "sqlite:" + folder_.Path() + "/services.db";
        }
    }
    [[nodiscard]] const std::string& Uri() const { return uri_; }
    [[nodiscard]] const std::string& Skip() const { return skip_; }

  private:
    TempFolder folder_;
    std::unique_ptr<PostgresInstance> postgres_;
    std::string uri_;
    std::string skip_;
};

}  // namespace test_support
