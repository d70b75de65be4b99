/*
 * Sends game and engine lines through WriteLogLine, which passes them to the trace, the counters,
 * the live captures and the console sink. Game lines are marked suppressed while gLogEnabled is
 * off; such a line can reach only the trace and is not counted. Captures form a stack linked from
 * gCapture through previous_, so their lifetimes must nest.
 */
#include "platform/engine/log.h"

#include "platform/engine/content.h"
#include "platform/engine/trace.h"

namespace redoubt {
namespace {
bool gLogEnabled = true;
LogSink gConsole;
LogCapture* gCapture = nullptr;
int gWarnings = 0;
int gErrors = 0;
int gEngineErrors = 0;
}  // namespace

namespace {
// Files in the trace are named relative to the data folder and the content folder: identical runs
// in different folders (a scenario's fresh temporary one, say) give identical traces.
std::string RelativeToFolders(std::string_view text) {
  std::string out(text);
  for (const std::string& folder : {Application::persistentDataPath(), Content::Root()}) {
    // An empty folder would give the prefix "/" and strip every slash from the text.
    if (folder.empty()) continue;
    const std::string prefix = folder + "/";
    // The search resumes at the same position because the erase pulled the rest of the text there.
    // With folder "/d", "open /d/a.txt" becomes "open a.txt".
    for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
      out.erase(at, prefix.size());
  }
  return out;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum.
  return "info";
}

void WriteLogLine(LogLevel level, std::string_view text, bool suppressed) {
  if (!suppressed) {
    if (level == LogLevel::Warning) ++gWarnings;
    if (level == LogLevel::Error) ++gErrors;
  }
  // The record's strings are built only for a listening trace: a line per hit must not allocate.
  if (Trace::IsListening()) {
    VariantRecord rec{{"level", LogLevelName(level)}, {"text", RelativeToFolders(text)}};
    if (suppressed) rec.emplace_back("suppressed", true);
    Trace::Write("log", std::move(rec));
  }
  if (suppressed) return;
  bool looked = false;  // by a test's own capture
  // Settled over the whole stack before any line is stored: a watcher nested inside a capture must
  // also record the line as expected.
  for (LogCapture* c = gCapture; c; c = c->previous_) looked = looked || c->mode_ == LogCapture::Mode::Capture;
  for (LogCapture* c = gCapture; c; c = c->previous_) c->lines_.push_back({level, std::string(text), looked});
  if (gConsole) gConsole(level, text, suppressed);
}

namespace Debug {
void Log(std::string_view text) { WriteLogLine(LogLevel::Info, text, !gLogEnabled); }
void LogWarning(std::string_view text) { WriteLogLine(LogLevel::Warning, text, !gLogEnabled); }
void LogError(std::string_view text) { WriteLogLine(LogLevel::Error, text, !gLogEnabled); }
void SetLogEnabled(bool enabled) { gLogEnabled = enabled; }
bool IsLogEnabled() { return gLogEnabled; }
}  // namespace Debug

namespace EngineLog {
void Info(std::string_view text) { WriteLogLine(LogLevel::Info, text, false); }
void Warning(std::string_view text) { WriteLogLine(LogLevel::Warning, text, false); }
void Error(std::string_view text) {
  // WriteLogLine counts the same line in gErrors, so engine errors are a subset of all errors.
  ++gEngineErrors;
  WriteLogLine(LogLevel::Error, text, false);
}
}  // namespace EngineLog

namespace LogSinks {
LogSink SetConsole(LogSink sink) {
  // After the swap `sink` holds the previous console, which the caller can put back later. An
  // empty sink turns console output off.
  std::swap(gConsole, sink);
  return sink;
}
int WarningCount() { return gWarnings; }
int ErrorCount() { return gErrors; }
int EngineErrorCount() { return gEngineErrors; }
void ResetCounts() { gWarnings = gErrors = gEngineErrors = 0; }
}  // namespace LogSinks

// previous_ takes the old head before the body replaces it.
LogCapture::LogCapture(Mode mode) : previous_(gCapture), mode_(mode) { gCapture = this; }
LogCapture::~LogCapture() {
  // Captures end in reverse order of creation.
  gCapture = previous_;
}

// The result points back to this capture for its description, so it must not outlive it.
LogMatch LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return {true, fragment, *this};
  return {false, fragment, *this};
}
LogMatch LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return {true, fragment, *this};
  return {false, fragment, *this};
}

std::vector<std::string> LogCapture::UnexpectedErrors() const {
  std::vector<std::string> out;
  // `expected` was fixed when the line was written; a capture created afterwards does not change
  // it.
  for (auto& l : lines_)
    if (l.level == LogLevel::Error && !l.expected) out.push_back(l.text);
  return out;
}

// Lists the lines held at the time of this call, so clearing the capture after the check gives
// "nothing was logged".
std::string LogMatch::Describe() const {
  std::string text = std::string(negated_ ? "a line contains \"" : "no line contains \"") + fragment_ + "\"; ";
  const auto& lines = capture_->lines();
  if (lines.empty()) return text + "nothing was logged";
  text += "the lines logged:";
  for (auto& l : lines) text += std::string("\n  ") + LogLevelName(l.level) + ": " + l.text;
  return text;
}

}  // namespace redoubt
