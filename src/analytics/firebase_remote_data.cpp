/*
 * Makes a remote entry readable and writable by field name, and raises its event: authored calls
 * first, then run-time listeners. The codec borrows the scene event's form, which carries the
 * authored calls alone, so listeners have to be added again in each run. Invoke builds its record
 * through the same registration.
 */
#include "analytics/firebase_remote_data.h"

#include "platform/engine/reflect.h"

namespace redoubt {

// A remote entry's event is authored like any scene event.
template <>
struct Codec<RemoteEvent> {
  // Read into a separate event first, so a failed read leaves `out` untouched; listeners already
  // added to it stay either way.
  static bool Read(const Variant& v, RemoteEvent& out, const FieldContext& ctx) {
    SceneEvent e;
    if (!Codec<SceneEvent>::Read(v, e, ctx)) return false;
    out.calls = std::move(e.calls);
    return true;
  }
  static Variant Write(const RemoteEvent& e) {
    SceneEvent plain;
    plain.calls = e.calls;
    return Codec<SceneEvent>::Write(plain);
  }
};

namespace {

const ReflectEnum<DataType> kDataType("DataType", {{"NUMBER", DataType::NUMBER},
                                                   {"STRING", DataType::STRING},
                                                   {"BOOLEAN", DataType::BOOLEAN},
                                                   {"JSON", DataType::JSON}});

const TypeRegistration<FirebaseRemoteData> kFirebaseRemoteData =
    Reflect<FirebaseRemoteData>("FirebaseRemoteData")
        .Field("name", &FirebaseRemoteData::name)
        .Field("type", &FirebaseRemoteData::type)
        .Field("DefaultValue_Number", &FirebaseRemoteData::DefaultValue_Number)
        .Field("DefaultValue_String", &FirebaseRemoteData::DefaultValue_String)
        .Field("DefaultValue_Boolean", &FirebaseRemoteData::DefaultValue_Boolean)
        .Field("DefaultValue_Json", &FirebaseRemoteData::DefaultValue_Json)
        .Field("onFetched", &FirebaseRemoteData::onFetched);

}  // namespace

void RemoteEvent::Invoke(FirebaseRemoteData& data) {
  if (!calls.empty()) {
    // The authored calls get the entry as a record, without its own event.
    Variant record = Codec<FirebaseRemoteData>::Write(data);
    if (auto* rec = record.as<VariantRecord>()) std::erase_if(*rec, [](auto& f) { return f.first == "onFetched"; });
    // A copy, so an authored call that changes `calls` does not disturb the list being run.
    const std::vector<PersistentCall> authored = calls;
    detail::InvokePersistentCalls(authored, &record);
  }
  // Listeners get the entry itself, so their changes stay in it.
  listeners_.Raise(data);
}

}  // namespace redoubt
