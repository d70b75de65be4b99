#pragma once
// Notifications between components.
// - `Event<Args...>`: a code event; Add returns a token for Remove; raising one with no listener
//   does nothing. Listeners added while it is raised are called from the next raise on; listeners
//   removed while it is raised are not called any more.
// - `SceneEvent`: an authored list of calls (target object, component type, method, optional
//   argument) plus run-time listeners; `Invoke` runs the authored calls, then the listeners, in order.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/variant.h"

namespace redoubt {

using ListenerId = uint32_t;

template <class... Args>
class Event {
 public:
  ListenerId Add(std::function<void(Args...)> fn) {
    ListenerId id = ++lastId_;
    // While raising, new listeners wait aside so that the list being walked never moves.
    (raising_ ? added_ : listeners_).push_back({id, std::move(fn)});
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.id = 0;
    for (auto& l : added_)
      if (l.id == id) l.id = 0;
    Compact();
  }
  void RemoveAll() {
    for (auto& l : listeners_) l.id = 0;
    added_.clear();
    Compact();
  }
  /// Removes the listeners added after the one with id `boundary` (ids grow with each Add).
  void RemoveAddedAfter(ListenerId boundary) {
    for (auto& l : listeners_)
      if (l.id > boundary) l.id = 0;
    for (auto& l : added_)
      if (l.id > boundary) l.id = 0;
    Compact();
  }
  /// The id the last Add returned (0 before any).
  ListenerId lastId() const { return lastId_; }
  bool empty() const {
    for (auto& l : listeners_)
      if (l.id) return false;
    for (auto& l : added_)
      if (l.id) return false;
    return true;
  }
  void Raise(Args... args) {
    ++raising_;
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i].id != 0) listeners_[i].fn(args...);
    --raising_;
    Compact();
  }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    if (raising_) return;
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    for (auto& l : added_)
      if (l.id) listeners_.push_back(std::move(l));
    added_.clear();
  }
  std::vector<Listener> listeners_;
  std::vector<Listener> added_;
  ListenerId lastId_ = 0;
  int raising_ = 0;
};

/// One authored call of a scene event.
struct PersistentCall {
  Ref<Object> target;       ///< a game object or a component
  std::string component;    ///< registered type name on the target object ("" when the target is a component)
  std::string method;       ///< method callable by name; also the engine's setters "SetActive" (an object
                            ///< target) and "SetEnabled" (a component), each with a bool argument
  Variant argument;         ///< null for methods without an argument
  bool operator==(const PersistentCall&) const = default;
};

class SceneEvent {
 public:
  std::vector<PersistentCall> calls;

  ListenerId AddListener(std::function<void()> fn) { return listeners_.Add([f = std::move(fn)] { f(); }); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  /// Removes the run-time listeners; authored calls stay.
  void RemoveAllListeners() { listeners_.RemoveAll(); }
  /// Runs the authored calls (a missing target or an unknown method is logged and skipped), then the listeners.
  void Invoke();
  int persistentCallCount() const { return static_cast<int>(calls.size()); }

 private:
  Event<> listeners_;
};

/// A scene event that passes a value to its listeners (a slider's value, say). Authored calls with
/// no argument of their own receive the value.
template <class T>
class SceneEventOf {
 public:
  std::vector<PersistentCall> calls;
  ListenerId AddListener(std::function<void(T)> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.RemoveAll(); }
  void Invoke(T value);

 private:
  Event<T> listeners_;
};

namespace detail {
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const Variant* dynamicArgument);
}

template <class T>
void SceneEventOf<T>::Invoke(T value) {
  Variant v(value);
  detail::InvokePersistentCalls(calls, &v);
  listeners_.Raise(value);
}

}  // namespace redoubt
