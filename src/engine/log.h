#pragma once
// The engine's log: three levels, a switch for the console, and a log file.
//
//   Log::Info / Log::Warning / Log::Error   write one line
//   Log::SetEnabled                         switches console output (start-up turns it off)
//   Log::SetLogFile                         warnings and errors are appended there, always
//   LogCapture                              collects lines in a test
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Console output only: warnings and errors still reach the log file when it is off, so a
    // player's report can be diagnosed even though the game runs with its console log off.
    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool IsEnabled();

    // Appends warnings and errors to this file; an empty path stops file logging.
    static void SetLogFile(const std::string& path);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    // Every line reaches the listeners whatever the console switch says. Returns a token.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

// Records every log line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& Lines() const { return lines_; }
    // True when some line of that level (any level when omitted) contains the fragment.
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int token_;
    std::vector<Line> lines_;
};

}  // namespace engine
