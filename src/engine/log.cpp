/*
 * Sends each log line to the console, to an optional file and to registered listeners. Log's
 * static methods share one LogState, whose fields are touched only under its mutex. Write does its
 * output under that lock and calls the listeners after releasing it; LogCapture is such a
 * listener, registered for its own lifetime.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    std::string filePath;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

// Local time; the 19 characters and the terminator fit the buffer.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace

// Calling listeners outside the lock matters because std::mutex is not recursive: a listener that
// logs or removes itself would otherwise block on it.
void Log::Write(LogLevel level, std::string_view line) {
    // Listeners are copied out so one may remove itself while being called.
    std::vector<std::pair<int, Listener>> listeners;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.enabled) {
            std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
            // A string_view need not end in a null character, so the length is passed explicitly.
            std::fprintf(stream, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()),
                         line.data());
        }
        // Independent of the console switch. The file is opened and closed for each line, so the
        // text is handed over at once and a new path applies from the next warning. If opening
        // fails, the listeners still get the line.
        if (level != LogLevel::Info && !state.filePath.empty()) {
            std::ofstream file(state.filePath, std::ios::app);
            file << Timestamp() << " [" << LevelName(level) << "] " << line << '\n';
        }
        listeners = state.listeners;
    }
    for (auto& [token, listener] : listeners) listener(level, line);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetLogFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().filePath = path;
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int token = state.nextToken++;
    state.listeners.emplace_back(token, std::move(listener));
    return token;
}

// An unknown or already removed token matches nothing and changes nothing.
void Log::RemoveListener(int token) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [token](const auto& entry) { return entry.first == token; });
}

// The listener holds `this`, which is why the class cannot be copied. The text is copied because
// the view is only good during the call.
LogCapture::LogCapture()
    : token_(Log::AddListener([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(token_); }

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

}  // namespace engine
