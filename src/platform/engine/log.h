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
#include <type_traits>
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

class LogCapture;

/// The answer of LogCapture::Contains: true or false — and, turned into a test framework's
/// assertion result (anything made from a bool that takes `<< text`), the lines captured, so that a
/// failed check shows what was logged instead of just "false".
class LogMatch {
 public:
  LogMatch(bool found, std::string_view fragment, const LogCapture& capture)
      : found_(found), fragment_(fragment), capture_(&capture) {}
  operator bool() const { return found_; }
  LogMatch operator!() const {
    LogMatch m = *this;
    m.found_ = !found_;
    m.negated_ = !negated_;
    return m;
  }
  template <class Result>
    requires(!std::is_same_v<Result, bool> && std::is_constructible_v<Result, bool> &&
             requires(Result r, const std::string& text) { r << text; })
  operator Result() const {
    Result r(found_);
    if (!found_) r << Describe();
    return r;
  }
  /// "no line contains "X"; the lines: ..." (or "a line contains" for a negated check).
  std::string Describe() const;

 private:
  bool found_;
  bool negated_ = false;
  std::string fragment_;
  const LogCapture* capture_;
};

/// Collects lines while it lives (tests). Nested captures each see every line.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
    bool expected = true;  ///< false: no capture but watchers was alive when it was written
  };
  /// A watcher (a test fixture's): sees every line, and notes those no other capture was alive for —
  /// the lines the test did not look for.
  enum class Mode { Capture, Watch };
  explicit LogCapture(Mode mode = Mode::Capture);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  /// True when some line of that level contains `fragment`.
  LogMatch Contains(std::string_view fragment, LogLevel level) const;
  LogMatch Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }
  /// Error lines written while only watchers were alive.
  std::vector<std::string> UnexpectedErrors() const;

 private:
  friend void WriteLogLine(LogLevel, std::string_view, bool);
  std::vector<Line> lines_;
  LogCapture* previous_;
  Mode mode_;
};

/// The one place every line goes through.
void WriteLogLine(LogLevel level, std::string_view text, bool suppressed);

}  // namespace redoubt
