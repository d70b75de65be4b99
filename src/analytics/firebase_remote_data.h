#pragma once
// FirebaseRemoteData: one remote value the analytics hub distributes after each fetch — its name, the
// type it is read as, the value of that type (the built-in default until a fetch overwrites it) and
// the event raised with the entry once a fetch has stored a value in it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/events.h"

namespace redoubt {

struct FirebaseRemoteData;

/// How a remote value is read, numbered from 0 in this order.
enum class DataType : int32_t { NUMBER, STRING, BOOLEAN, JSON };

/// The event of a remote entry: the calls authored in the scene (they receive the entry as a record)
/// and the listeners added at run time, in that order.
class RemoteEvent {
 public:
  std::vector<PersistentCall> calls;

  ListenerId AddListener(std::function<void(FirebaseRemoteData&)> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.RemoveAll(); }
  void Invoke(FirebaseRemoteData& data);

 private:
  Event<FirebaseRemoteData&> listeners_;
};

struct FirebaseRemoteData {
  /// The remote key this entry takes its value from (and any fetched key that is part of it).
  std::string name;
  DataType type = DataType::NUMBER;
  int32_t DefaultValue_Number = 0;
  std::string DefaultValue_String;
  bool DefaultValue_Boolean = false;
  /// JSON text.
  std::string DefaultValue_Json;
  RemoteEvent onFetched;
};

}  // namespace redoubt
