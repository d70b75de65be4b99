#pragma once
// The engine log: info, warning and error lines. Every line also goes to the trace.
//
// Two switches, as in the usual engines:
// - `Debug::SetLogEnabled(false)` silences the game's own lines (the level scene turns debug output off);
//   they still reach the trace, marked as suppressed.
// - Engine lines (loader errors, missing methods) are never silenced: they use `EngineLog`.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace redoubt {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

/// Receives every line after it is written. Tests capture lines with it; the runner prints them.
using LogSink = std::function<void(LogLevel, std::string_view text, bool suppressed)>;

namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
/// Game debug output switch (default on).
void SetLogEnabled(bool enabled);
bool IsLogEnabled();
}  // namespace Debug

namespace EngineLog {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
}  // namespace EngineLog

namespace LogSinks {
/// Installs the sink that prints lines (the runner's console). Returns the previous one.
LogSink SetConsole(LogSink sink);
/// Number of warning and error lines written since start or the last reset.
int WarningCount();
int ErrorCount();
/// The engine's own error lines among them: content that failed to load (a scene, a template, a
/// settings file), a call or type that content names and that does not exist, a misuse report.
int EngineErrorCount();
void ResetCounts();
}  // namespace LogSinks

/// Collects lines while it lives (tests). Nested captures each see every line.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  /// True when some line of that level contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void WriteLogLine(LogLevel, std::string_view, bool);
  std::vector<Line> lines_;
  LogCapture* previous_;
};

/// The one place every line goes through.
void WriteLogLine(LogLevel level, std::string_view text, bool suppressed);

}  // namespace redoubt
