/*
 * Moves requests from the calling thread to a worker and their answers back. Send puts a Job in
 * jobs_, Run takes it out, performs it and puts the result in finished_, and Update runs the
 * continuation. mutex_ guards both queues and running_, and is released during the network call
 * and the continuations.
 */
#include "services/online/services_connection.h"

#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/http_client.h"

namespace Morvik::Spider::Services {
namespace {

ServicesAnswer ToAnswer(const HttpResponse& response) {
    ServicesAnswer answer;
    // Status 0 stands for no answer at all. A 401 whose body has an "error" text is reached but
    // not ok(), and carries that text; a 500 with a body that is not JSON gets a null body and the
    // client's own error.
    answer.reached = response.status != 0;
    answer.status = response.status;
    answer.body = nlohmann::json::parse(response.body, nullptr, false);
    if (answer.body.is_discarded())
        answer.body = nullptr;
    if (!answer.reached)
        answer.error = response.error;
    else if (answer.body.is_object() && answer.body.contains("error") &&
             answer.body["error"].is_string())
        answer.error = answer.body["error"].get<std::string>();
    else if (!answer.ok())
        answer.error = response.error;
    return answer;
}

}  // namespace

ServicesConnection& ServicesConnection::Instance() {
    static ServicesConnection connection;
    return connection;
}

ServicesConnection::~ServicesConnection() {
    Shutdown();
}

std::string ServicesConnection::Address() const {
    std::string address = engine::Settings().GetString(kAddressKey, "");
    // Paths passed to Send begin with a slash, so trailing ones are cut here. A setting of slashes
    // alone becomes empty and counts as not configured.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

void ServicesConnection::Send(const std::string& path, std::optional<nlohmann::json> body,
                              const std::optional<PlayerCredentials>& credentials,
                              std::function<void(const ServicesAnswer&)> done) {
    Job job;
    job.url = Address() + path;
    if (body)
        job.body = body->dump();
    if (credentials) {
        job.headers.push_back("X-Player-Id: " + credentials->id);
        job.headers.push_back("Authorization: Bearer " + credentials->token);
    }
    job.done = std::move(done);
    std::lock_guard lock(mutex_);
    // The first Send starts the worker, and so does the first one after Shutdown has joined it;
    // stopping_ must be false again by then or Run would return at once.
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { Run(); });
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void ServicesConnection::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        HttpRequestOptions options;
        options.timeoutSeconds = kTimeoutSeconds;
        options.connectTimeoutSeconds = kTimeoutSeconds;
        options.maxBodyBytes = 256 * 1024;
        options.headers = job.headers;
        // The request gets a pointer to stopping_ and may read it without the mutex, which is why
        // the flag is atomic.
        options.abort = &stopping_;
        HttpResponse response =
            job.body ? HttpClient::Post(job.url, *job.body, "application/json", options)
                     : HttpClient::Get(job.url, options);
        std::lock_guard lock(mutex_);
        --running_;
        finished_.push_back({std::move(job.done), ToAnswer(response)});
    }
}

void ServicesConnection::Update() {
    std::deque<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets continuations run unlocked; one that calls Send would
        // otherwise deadlock on mutex_.
        ready.swap(finished_);
    }
    for (auto& item : ready) {
        if (item.done)
            item.done(item.answer);
    }
}

void ServicesConnection::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined without the lock, since the worker needs it to store its last answer. finished_ is
    // cleared only afterwards, so that answer is dropped too.
    if (worker_.joinable())
        worker_.join();
    std::lock_guard lock(mutex_);
    finished_.clear();
}

bool ServicesConnection::HasPending() const {
    std::lock_guard lock(mutex_);
    // running_ counts the request that is in neither queue; it changes under the same lock as the
    // queues, so no request goes uncounted between them.
    return !jobs_.empty() || running_ > 0 || !finished_.empty();
}

}  // namespace Morvik::Spider::Services
