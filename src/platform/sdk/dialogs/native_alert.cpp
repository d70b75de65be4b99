/*
 * Keeps one alert at a time in a shared state and reports its opening and closing to the trace.
 * Show first closes an open alert through Press, then stores the new one with its callback. A
 * world reset replaces the whole state, dropping a waiting callback without running it.
 */
#include "platform/sdk/dialogs/native_alert.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt::sdk::NativeAlert {
namespace {

struct State {
  int open = 0;  // id of the open alert, 0 for none
  int lastId = 0;
  int shown = 0;
  std::string title, message;
  std::function<void()> completed;
};

State& S() {
  static State s;
  return s;
}

struct Binding {
  Binding() {
    World::AddResetListener([] { S() = State{}; });
  }
};
const Binding kBinding;

}  // namespace

int Show(std::string_view title, std::string_view message, std::string_view button, std::function<void()> completed) {
  if (S().open) Press();
  State& s = S();
  // Counting up before use makes the first id 1, leaving 0 to mean none.
  s.open = ++s.lastId;
  ++s.shown;
  s.title = std::string(title);
  s.message = std::string(message);
  s.completed = std::move(completed);
  if (Trace::IsListening())
    Trace::Write("alert", {{"event", "shown"}, {"title", title}, {"message", message}, {"button", button}});
  EngineLog::Info("alert: " + s.title + " - " + s.message + " [" + std::string(button) + "]");
  return s.open;
}

bool IsOpen() { return S().open != 0; }
const std::string& Title() { return S().title; }
const std::string& Message() { return S().message; }

void Press() {
  State& s = S();
  if (!s.open) return;
  // The state is emptied before the callback runs, so the callback sees no open alert and can
  // itself call Show.
  s.open = 0;
  s.title.clear();
  s.message.clear();
  auto completed = std::move(s.completed);
  s.completed = nullptr;
  if (Trace::IsListening()) Trace::Write("alert", {{"event", "closed"}});
  if (completed) completed();
}

int ShownCount() { return S().shown; }

}  // namespace redoubt::sdk::NativeAlert
