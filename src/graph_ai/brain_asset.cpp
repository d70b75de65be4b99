// Graph assets: the JSON reader with its checks, the writer, and the cache of loaded brains.

#include "graph_ai/brain_asset.h"

#include "graph_ai/brain_check.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <initializer_list>
#include <set>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace redoubt::ai {

namespace {
using json = nlohmann::ordered_json;


// Ties a stored key to the Brain member it fills. Document, Store, Settings and the top-level key
// check all walk these tables, so a setting added here is read, written, listed and accepted
// without further code.
struct BoolSetting {
  const char* name;
  bool Brain::*field;
};
struct FloatSetting {
  const char* name;
  float Brain::*field;
};
// The order counts: Store writes the settings in table order and the ordered JSON type keeps it,
// so moving an entry moves its line in each file stored afterwards. Renaming a key makes the files
// that still carry the old one fail with "unknown key".
constexpr BoolSetting kBoolSettings[] = {
    {"TriggerInvestigation", &Brain::TriggerInvestigation},
    {"HandleReceivedHits", &Brain::HandleReceivedHits},
    {"SetAttackerAsTarget", &Brain::SetAttackerAsTarget},
    {"SearchIfUnknownEnemies", &Brain::SearchIfUnknownEnemies},
    {"SetVisibleTargetIfNone", &Brain::SetVisibleTargetIfNone},
    {"UnsetDeadTargets", &Brain::UnsetDeadTargets},
    {"SetVeryCloseTargets", &Brain::SetVeryCloseTargets},
    {"ReactToEnemySounds", &Brain::ReactToEnemySounds},
    {"HearSoundSetTargetIfCurrentInvisible", &Brain::HearSoundSetTargetIfCurrentInvisible},
    {"HearSoundSearchIfNoEnemies", &Brain::HearSoundSearchIfNoEnemies},
    {"TriggerTargetTooClose", &Brain::TriggerTargetTooClose},
    {"ReactToFriendTargets", &Brain::ReactToFriendTargets},
    {"SetFriendTargetIfNone", &Brain::SetFriendTargetIfNone},
    {"SetNewFriendTargetIfOwnInvisible", &Brain::SetNewFriendTargetIfOwnInvisible},
    {"UpdateFriendTargetIfSameAndVisible", &Brain::UpdateFriendTargetIfSameAndVisible},
    {"TellFriendsAboutTarget", &Brain::TellFriendsAboutTarget},
    {"OnlyVisibleDeath", &Brain::OnlyVisibleDeath},
    {"OnlyVisibleResurrection", &Brain::OnlyVisibleResurrection},
    {"OnlyVisibleSpawn", &Brain::OnlyVisibleSpawn},
    {"GenerateSpecificDeathEvents", &Brain::GenerateSpecificDeathEvents},
    {"GenerateSpecificResurrectionEvents", &Brain::GenerateSpecificResurrectionEvents},
    {"GenerateSpecificSpawnEvents", &Brain::GenerateSpecificSpawnEvents},
    {"StopOnDeath", &Brain::StopOnDeath},
    {"ContinueOnResurrection", &Brain::ContinueOnResurrection},
    {"SearchIfFindDeathWithNoTarget", &Brain::SearchIfFindDeathWithNoTarget},
};
constexpr FloatSetting kFloatSettings[] = {
    {"CoverInvestigationTimer", &Brain::CoverInvestigationTimer},
    {"UncoveredInvestigationTimer", &Brain::UncoveredInvestigationTimer},
    {"CoverCheckRange", &Brain::CoverCheckRange},
    {"SetCloseTargetThreshold", &Brain::SetCloseTargetThreshold},
    {"TargetTooCloseThreshold", &Brain::TargetTooCloseThreshold},
    {"CommunicationDistance", &Brain::CommunicationDistance},
    {"CommunicateDelay", &Brain::CommunicateDelay},
};

// Used only to accept these keys at the top level of a document. The maps themselves are read by
// one ReadMap call each in Document, so a new map needs both: a name here, or its key is refused,
// and a call there, or its content is skipped.
const char* kMapNames[] = {"Actions", "Variables", "Expressions", "Extensions", "Comments", "Triggers", "NodeTriggers"};

const char* TypeName(const json& j) { return j.type_name(); }

// The attachment keys every layer node may carry besides its record's members.
const char* const kAttachmentKeys[] = {"_type",
                                       "_fieldNames",
                                       "_serializedValues",
                                       "_serializedVariableReferences",
                                       "_serializedTriggerReferences",
                                       "_serializedEvents",
                                       "_serializedValueArray"};

// Declared ahead because the read functions in a member description take a Reader, while the
// Reader's own methods take lists of those descriptions.
struct Reader;

// One description per stored record: its members by stored name, each read and written by the
// codec of its type. The reader, the writer and the key check all go through it, so what is
// written is exactly what is read.
template <class R>
struct RecordMember {
  // The stored key. Only the pointer is kept, so it has to be a string that lives as long as the
  // description; the tables below pass literals.
  const char* name;
  // Gets the value already looked up under `name`, not the enclosing record, and the full place of
  // that value for messages. It is not called when the key is absent, so the member then keeps its
  // default.
  std::function<void(Reader&, const json&, R&, const std::string&)> read;
  std::function<json(const R&)> write;
};
template <class R>
using Members = std::vector<RecordMember<R>>;

// Reader::Document uses these descriptions inside its class body, but they can only be defined
// once Reader is complete, because the functions they hold call Reader::Read. Hence the
// declarations here and the definitions further down.
const Members<Layer>& LayerMembers();
const Members<ActionNode>& ActionMembers();
const Members<ExpressionNode>& ExpressionMembers();
const Members<ExtensionNode>& ExtensionMembers();
const Members<CommentNode>& CommentMembers();
const Members<EntryNode>& EntryMembers();
const Members<TriggeredNode>& TriggeredMembers();
const Members<NodeTrigger>& NodeTriggerMembers();
const Members<Variable>& VariableMembers();
const Members<ai::Trigger>& TriggerMembers();
const Members<TriggerValue>& TriggerValueMembers();

// Collects faults instead of stopping at the first one: a bad member is reported, keeps its
// default, and reading goes on, so one pass shows as many errors as it can. The half-filled Brain
// must therefore not be used when `errors` is not empty; Parse checks that before it goes on. Both
// lists belong to the caller and must outlive the reader.
struct Reader {
  std::string file;
  std::vector<std::string>& errors;
  std::vector<std::string>& warnings;

  // With the file "brains/guard.json", a text stored under CommunicateDelay gives
  // "brains/guard.json: CommunicateDelay: expects a number, got string".
  void Error(const std::string& place, const std::string& message) {
    errors.push_back(file + ": " + place + ": " + message);
  }
  void Warn(const std::string& place, const std::string& message) {
    warnings.push_back(file + ": " + place + ": " + message);
  }
  // Top-level members are read with an empty place, which must not leave a leading dot. Nested
  // places grow step by step: "Actions" and "values" give "Actions.values", index 2 gives
  // "Actions.values[2]", and the key "Parent" gives "Actions.values[2].Parent".
  static std::string At(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  static std::string At(const std::string& place, size_t i) { return place + "[" + std::to_string(i) + "]"; }

  // A record whose keys are all among `keys` (and `more`).
  bool Record(const json& j, const std::string& place, const std::vector<std::string>& keys,
              std::initializer_list<const char*> more = {}) {
    // False is returned only for something that is no record at all. Unknown keys are reported,
    // yet the result stays true, so that the caller still reads and checks the known members.
    if (!j.is_object()) {
      Error(place, std::string("expects a record, got ") + TypeName(j));
      return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (std::find(keys.begin(), keys.end(), k) != keys.end()) continue;
      if (std::any_of(more.begin(), more.end(), [&](const char* m) { return k == m; })) continue;
      Error(At(place, k), "unknown key");
    }
    return true;
  }

  // Null means the key is absent. A key stored with the value null gives a pointer to a null JSON
  // value, and callers treat the two differently: String and Ids accept a stored null, Bool and
  // Float report it. The pointer leads into `obj` and is valid only while the document stays
  // unchanged.
  const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  void Bool(const json& obj, const char* key, bool& out, const std::string& place) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (v->is_boolean())
      out = v->get<bool>();
    else
      Error(At(place, key), std::string("expects true or false, got ") + TypeName(*v));
  }
  // Whole numbers are accepted as well as fractions. `out` is written only on success, so a
  // refused number leaves the default in place.
  bool FloatOf(const json& v, float& out, const std::string& place) {
    if (!v.is_number()) {
      Error(place, std::string("expects a number, got ") + TypeName(v));
      return false;
    }
    const double d = v.get<double>();
    // Checked before the cast, because converting a double beyond the range of float is undefined
    // in C++. For example 1e39 is refused, as FLT_MAX is about 3.4e38. The negated form also
    // refuses a NaN, for which both comparisons are false.
    if (!(d >= -FLT_MAX && d <= FLT_MAX)) {
      Error(place, "is out of range");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  void Float(const json& obj, const char* key, float& out, const std::string& place) {
    if (const json* v = Member(obj, key)) FloatOf(*v, out, At(place, key));
  }
  bool IntOf(const json& v, std::int32_t& out, const std::string& place) {
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as a floating-point number
    // and is refused.
    if (!v.is_number_integer()) {
      Error(place, std::string("expects an integer, got ") + TypeName(v));
      return false;
    }
    // The unsigned case is tested apart because the library parses non-negative integers as
    // unsigned 64-bit. Read as signed, 18446744073709551615 would turn into -1 and pass the range
    // check. So 2147483647 and -2147483648 are the outermost values accepted, and 2147483648 is
    // refused.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 2147483647u
                               : (v.get<std::int64_t>() > 2147483647 || v.get<std::int64_t>() < -2147483648LL)) {
      Error(place, "is out of range");
      return false;
    }
    out = static_cast<std::int32_t>(v.get<std::int64_t>());
    return true;
  }
  void Int(const json& obj, const char* key, std::int32_t& out, const std::string& place) {
    if (const json* v = Member(obj, key)) IntOf(*v, out, At(place, key));
  }
  void String(const json& obj, const char* key, std::string& out, const std::string& place) {
    const json* v = Member(obj, key);
    // A stored null counts as not given and leaves the default text, just like a missing key.
    if (!v || v->is_null()) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      Error(At(place, key), std::string("expects a text, got ") + TypeName(*v));
  }
  // The length must match exactly. On failure `out` may already hold some of the numbers, so
  // callers read into a local array and copy it over only when the result is true; a vector or
  // rectangle is never half replaced.
  bool Floats(const json& v, float* out, size_t n, const std::string& place) {
    if (!v.is_array() || v.size() != n) {
      Error(place, "expects a list of " + std::to_string(n) + " numbers");
      return false;
    }
    bool ok = true;
    // The call stands left of `&&` on purpose: with `ok` first, the first bad number would keep
    // the later ones from being checked and reported.
    for (size_t i = 0; i < n; ++i) ok = FloatOf(v[i], out[i], At(place, i)) && ok;
    return ok;
  }
  void Vec2(const json& obj, const char* key, Vector2& out, const std::string& place) {
    float f[2] = {};
    if (const json* v = Member(obj, key); v && Floats(*v, f, 2, At(place, key))) out = {f[0], f[1]};
  }
  void RectOf(const json& obj, const char* key, EditorRect& out, const std::string& place) {
    float f[4] = {};
    if (const json* v = Member(obj, key); v && Floats(*v, f, 4, At(place, key))) out = {f[0], f[1], f[2], f[3]};
  }
  // Appends to `out` rather than replacing it. A bad entry is reported and left out while the
  // others are kept, so positions may shift, but only in a brain that Parse then refuses.
  void Ids(const json& obj, const char* key, std::vector<std::int32_t>& out, const std::string& place) {
    const json* v = Member(obj, key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
      Error(At(place, key), std::string("expects a list of ids, got ") + TypeName(*v));
      return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
      std::int32_t id = 0;
      if (IntOf((*v)[i], id, At(At(place, key), i))) out.push_back(id);
    }
  }
  // Enums are stored as plain numbers and must run from 0 without gaps, with `count` one past the
  // last. With a count of 3, a stored 3 gives "expects a variable class 0 to 2, got 3". Since the
  // number is the stored form, reordering an enum changes the meaning of existing files.
  template <class E>
  bool EnumOf(const json& v, E& out, int count, const char* what, const std::string& place) {
    std::int32_t n = 0;
    if (!IntOf(v, n, place)) return false;
    if (n < 0 || n >= count) {
      Error(place,
            std::string("expects ") + what + " 0 to " + std::to_string(count - 1) + ", got " + std::to_string(n));
      return false;
    }
    out = static_cast<E>(n);
    return true;
  }

  // Starts from a default Value and lays over it each member that is present and well formed, so
  // there is a usable result even after errors, which show only in the error list. A stored null
  // is simply the default Value; WriteAttachment puts nulls in its lists for fields of other
  // kinds.
  Value ReadValue(const json& j, const std::string& place, int depth = 0) {
    Value v;
    if (j.is_null()) return v;
    if (!Record(j, place, {"Type", "ID", "Vector", "Object", "Text", "Array", "SubType", "LocalEditorRect"})) return v;
    if (const json* t = Member(j, "Type")) EnumOf(*t, v.Type, kValueTypeCount, "a value kind", At(place, "Type"));
    if (const json* t = Member(j, "SubType"))
      EnumOf(*t, v.SubType, kValueTypeCount, "a value kind", At(place, "SubType"));
    Int(j, "ID", v.ID, place);
    float f[3] = {};
    if (const json* vec = Member(j, "Vector"); vec && Floats(*vec, f, 3, At(place, "Vector")))
      v.Vector = {f[0], f[1], f[2]};
    String(j, "Text", v.Text, place);
    RectOf(j, "LocalEditorRect", v.LocalEditorRect, place);
    // The lookup happens while reading, with the assignment inside the condition, so a clip must
    // be known to Assets before a brain that names it is parsed. An unknown name is an error and
    // refuses the whole brain.
    if (const json* o = Member(j, "Object"); o && !o->is_null()) {
      // A graph asset can name assets only: sound clips by name. Scene objects are given at run time.
      if (!o->is_string())
        Error(At(place, "Object"), std::string("expects null or a sound clip name, got ") + TypeName(*o));
      else if (!(v.Object.sound = Assets::FindClip(o->get<std::string>())))
        Error(At(place, "Object"), "unknown sound clip \"" + o->get<std::string>() + "\"");
    }
    if (const json* a = Member(j, "Array"); a && !a->is_null()) {
      if (!a->is_array()) {
        Error(At(place, "Array"), std::string("expects a list of values, got ") + TypeName(*a));
      } else if (depth >= Brains::kMaxValueDepth) {
        // Bounds the recursion, so that a deeply nested file cannot use up the stack. The
        // outermost value has depth 0; were the limit 2, values at depth 0 and 1 could hold lists
        // and one at depth 2 could not. An empty list at that depth is refused too.
        Error(At(place, "Array"), "nests values too deeply");
      } else {
        // Created even for an empty list, so [] stays distinct from null: WriteValue stores a
        // missing list as null and an empty one as [].
        v.Array = std::make_shared<std::vector<Value>>();
        for (size_t i = 0; i < a->size(); ++i)
          v.Array->push_back(ReadValue((*a)[i], At(At(place, "Array"), i), depth + 1));
      }
    }
    return v;
  }

  // Builds the behaviour object of a node from parallel lists: the position of a field's name in
  // _fieldNames is its position in the list of its kind. Fields are matched by name, so a class
  // may reorder or gain fields and still read older files. A field that is not stored keeps what
  // Create gave it, and a stored name the class no longer has is passed over without a message.
  void ReadAttachment(const json& j, LayerNode& n, const std::string& place, NodeKind kind) {
    std::string type;
    String(j, "_type", type, place);
    // No class named means a node without behaviour, which is valid here; the remaining attachment
    // keys are then not looked at.
    if (type.empty()) return;
    const NodeClass* cls = NodeClasses::Find(type);
    if (!cls) {
      // The checker refuses the brain, naming the node; the name is kept for it.
      n.MissingClass = type;
      return;
    }
    // Keeps, for instance, an expression class off an action node. The node is left without an
    // object, and the error refuses the brain.
    if (cls->kind != kind) {
      Error(At(place, "_type"), "\"" + type + "\" is not a class of this kind of node");
      return;
    }
    std::shared_ptr<NodeBehaviour> object = cls->Create();
    std::vector<std::string> names;
    if (const json* f = Member(j, "_fieldNames"); f && !f->is_null()) {
      if (!f->is_array()) {
        Error(At(place, "_fieldNames"), "expects a list of field names");
      } else {
        for (size_t i = 0; i < f->size(); ++i) {
          if ((*f)[i].is_string())
            names.push_back((*f)[i].get<std::string>());
          else {
            Error(At(At(place, "_fieldNames"), i), "expects a field name");
            // The empty name holds the place, so that the names after it keep their positions and
            // still meet their own values. Without it, one bad entry would shift all later fields
            // by one and bring up misleading errors.
            names.emplace_back();
          }
        }
      }
    }
    // A missing key and a stored null both give a null pointer, meaning nothing stored for that
    // kind. This matters because WriteAttachment writes null lists, or leaves some keys out, for a
    // node without a class.
    auto list = [&](const char* key) -> const json* {
      const json* l = Member(j, key);
      if (!l || l->is_null()) return nullptr;
      if (!l->is_array()) {
        Error(At(place, key), std::string("expects a list, got ") + TypeName(*l));
        return nullptr;
      }
      return l;
    };
    const json* values = list("_serializedValues");
    const json* variables = list("_serializedVariableReferences");
    const json* triggers = list("_serializedTriggerReferences");
    const json* events = list("_serializedEvents");
    const json* valueArray = list("_serializedValueArray");
    for (const NodeField& field : cls->fields) {
      // A value list is stored apart from the named fields: the whole of _serializedValueArray
      // belongs to it and its name is not in _fieldNames. The format thus has room for one such
      // field per class.
      if (field.kind == FieldKind::ValueList) {
        if (!valueArray) continue;
        auto* out = FieldAddress<std::vector<Value>>(*object, field);
        // Drops entries that Create may have put in, so that the stored list replaces them. When
        // nothing is stored, the line above skips the field and they stay.
        out->clear();
        for (size_t i = 0; i < valueArray->size(); ++i)
          out->push_back(ReadValue((*valueArray)[i], At(At(place, "_serializedValueArray"), i)));
        continue;
      }
      auto found = std::find(names.begin(), names.end(), field.name);
      if (found == names.end()) continue;
      // The same index serves whichever list matches the field's kind. If names are ["A", "B"] and
      // B is a variable reference, its ID comes from entry 1 of _serializedVariableReferences. A
      // list too short for the index is tolerated and leaves the field as it was created.
      const size_t i = static_cast<size_t>(found - names.begin());
      switch (field.kind) {
        case FieldKind::Value:
          if (values && i < values->size())
            *FieldAddress<Value>(*object, field) = ReadValue((*values)[i], At(At(place, "_serializedValues"), i));
          break;
        case FieldKind::VariableReference:
          if (variables && i < variables->size())
            ReadReference((*variables)[i], FieldAddress<VariableReference>(*object, field)->ID,
                          At(At(place, "_serializedVariableReferences"), i));
          break;
        case FieldKind::TriggerReference:
          if (triggers && i < triggers->size())
            ReadReference((*triggers)[i], FieldAddress<TriggerReference>(*object, field)->ID,
                          At(At(place, "_serializedTriggerReferences"), i));
          break;
        case FieldKind::Event:
          if (events && i < events->size())
            EnumOf((*events)[i], *FieldAddress<AIEvent>(*object, field), kAIEventCount, "an event",
                   At(At(place, "_serializedEvents"), i));
          break;
        default:
          break;
      }
    }
    // Attached even when some field had an error; the error list, not a missing object, is what
    // refuses the brain.
    n.Attachment = std::move(object);
  }

  // Null leaves the id as the behaviour object set it. Null entries are normal in these lists,
  // since the writer puts one wherever the field is of another kind.
  void ReadReference(const json& j, std::int32_t& id, const std::string& place) {
    if (j.is_null()) return;
    if (Record(j, place, {"ID"})) Int(j, "ID", id, place);
  }

  // A map is stored as two lists of equal length, where keys[i] is the id of values[i]: keys [3,
  // 7] with values [a, b] give 3 to a and 7 to b. A missing map leaves `out` as it is. `readOne`
  // fills a default record and reports its own errors.
  template <class T, class ReadOne>
  void ReadMap(const json& doc, const char* name, std::map<std::int32_t, T>& out, ReadOne&& readOne) {
    const json* m = Member(doc, name);
    if (!m) return;
    const std::string place = name;
    if (!Record(*m, place, {"keys", "values"})) return;
    const json* keys = Member(*m, "keys");
    const json* values = Member(*m, "values");
    if (!keys || !values || !keys->is_array() || !values->is_array()) {
      Error(place, "expects the lists \"keys\" and \"values\"");
      return;
    }
    // With unequal lengths it is unclear which value belongs to which id, so the whole map is
    // skipped instead of being read up to the shorter list.
    if (keys->size() != values->size()) {
      Error(place, "has " + std::to_string(keys->size()) + " keys and " + std::to_string(values->size()) + " values");
      return;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
      std::int32_t id = 0;
      const std::string keyPlace = At(At(place, "keys"), i);
      if (!IntOf((*keys)[i], id, keyPlace)) continue;
      // Stored ids start at 1. A record under a bad id is not read, so faults inside it show up
      // only once the id is right.
      if (id <= 0) {
        Error(keyPlace, "ids are positive, got " + std::to_string(id));
        continue;
      }
      T record;
      readOne((*values)[i], record, At(At(place, "values"), i));
      // emplace does not overwrite, so the first record with an id stays and the second is
      // reported. The record has been read by then, so its own errors are listed as well.
      if (!out.emplace(id, std::move(record)).second) Error(keyPlace, "id " + std::to_string(id) + " appears twice");
    }
  }

  // Codecs of the member types ---------------------------------------------------------------
  void Read(const json& v, bool& out, const std::string& place) {
    if (v.is_boolean())
      out = v.get<bool>();
    else
      Error(place, std::string("expects true or false, got ") + TypeName(v));
  }
  // M picks among these overloads by the C++ type of the member. A record member of a new type
  // needs a Read here and a matching WriteOf below that stores the same form.
  void Read(const json& v, float& out, const std::string& place) { FloatOf(v, out, place); }
  void Read(const json& v, std::int32_t& out, const std::string& place) { IntOf(v, out, place); }
  void Read(const json& v, std::string& out, const std::string& place) {
    if (v.is_null()) return;
    if (v.is_string())
      out = v.get<std::string>();
    else
      Error(place, std::string("expects a text, got ") + TypeName(v));
  }
  void Read(const json& v, Vector2& out, const std::string& place) {
    float f[2] = {};
    if (Floats(v, f, 2, place)) out = {f[0], f[1]};
  }
  void Read(const json& v, EditorRect& out, const std::string& place) {
    float f[4] = {};
    if (Floats(v, f, 4, place)) out = {f[0], f[1], f[2], f[3]};
  }
  void Read(const json& v, Value& out, const std::string& place) { out = ReadValue(v, place); }
  void Read(const json& v, std::vector<std::int32_t>& out, const std::string& place) {
    if (v.is_null()) return;
    if (!v.is_array()) {
      Error(place, std::string("expects a list of ids, got ") + TypeName(v));
      return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      std::int32_t id = 0;
      if (IntOf(v[i], id, At(place, i))) out.push_back(id);
    }
  }
  void Read(const json& v, ValueType& out, const std::string& place) {
    EnumOf(v, out, kValueTypeCount, "a value kind", place);
  }
  // The 3 is the number of classes accepted, 0 to 2. A class added to the enum is refused until
  // this count grows; the same goes for the 4 trigger types below.
  void Read(const json& v, VariableClass& out, const std::string& place) {
    EnumOf(v, out, 3, "a variable class", place);
  }
  void Read(const json& v, NodeTriggerType& out, const std::string& place) {
    EnumOf(v, out, 4, "a trigger type", place);
  }
  void Read(const json& v, AIEvent& out, const std::string& place) { EnumOf(v, out, kAIEventCount, "an event", place); }
  void Read(const json& v, EntryNode& out, const std::string& place);
  void Read(const json& v, TriggeredNode& out, const std::string& place);
  void Read(const json& v, std::vector<TriggerValue>& out, const std::string& place);

  /// A record of its description's members (and, for layer nodes, the behaviour object's keys).
  template <class R>
  void ReadRecord(const json& j, R& record, const std::string& place, const Members<R>& members,
                  const NodeKind* attachment = nullptr) {
    // Key checking and reading are separate passes: the first reports keys no description knows,
    // so a misspelled member is an error and not a silent default; the second reads the members in
    // the order of the description, whatever their order in the file. The attachment keys count as
    // known only when `attachment` is given.
    if (!j.is_object()) {
      Error(place, std::string("expects a record, got ") + TypeName(j));
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (std::any_of(members.begin(), members.end(), [&](const RecordMember<R>& m) { return k == m.name; })) continue;
      if (attachment &&
          std::any_of(std::begin(kAttachmentKeys), std::end(kAttachmentKeys), [&](const char* a) { return k == a; }))
        continue;
      Error(At(place, k), "unknown key");
    }
    for (const RecordMember<R>& m : members)
      if (const json* v = Member(j, m.name)) m.read(*this, *v, record, At(place, m.name));
    // ReadAttachment needs a LayerNode, so for records such as Variable or Layer this branch must
    // not even be compiled. A null `attachment` means the record has no behaviour keys, otherwise
    // it points to the kind its class must have.
    if constexpr (std::is_base_of_v<LayerNode, R>)
      if (attachment) ReadAttachment(j, record, place, *attachment);
  }

  // Reads the settings, then the layers, then the maps. Ids that point from one record to another
  // are taken as they stand, since their targets may not be read yet; whether they fit is left to
  // CheckBrain, which Parse calls afterwards.
  void Document(const json& doc, Brain& brain) {
    std::vector<std::string> keys = {"Layers", "_id", "_temp"};
    for (const char* m : kMapNames) keys.emplace_back(m);
    for (const auto& s : kBoolSettings) keys.emplace_back(s.name);
    for (const auto& s : kFloatSettings) keys.emplace_back(s.name);
    if (!Record(doc, "", keys)) return;
    for (const auto& s : kBoolSettings) Bool(doc, s.name, brain.*s.field, "");
    for (const auto& s : kFloatSettings) Float(doc, s.name, brain.*s.field, "");
    if (const json* layers = Member(doc, "Layers")) {
      if (!layers->is_array()) {
        Error("Layers", "expects a list of layers");
      } else {
        for (size_t i = 0; i < layers->size(); ++i) {
          Layer l;
          ReadRecord((*layers)[i], l, At("Layers", i), LayerMembers());
          brain.Layers.push_back(std::move(l));
        }
      }
    }
    // ReadRecord takes the kind by pointer, so these need an address; being static, they can be
    // used in the lambdas below and outlive each call.
    static constexpr NodeKind action = NodeKind::Action, expression = NodeKind::Expression,
                              extension = NodeKind::Extension;
    ReadMap(doc, "Actions", brain.Actions,
            [&](const json& j, ActionNode& n, const std::string& p) { ReadRecord(j, n, p, ActionMembers(), &action); });
    ReadMap(doc, "Variables", brain.Variables,
            [&](const json& j, Variable& v, const std::string& p) { ReadRecord(j, v, p, VariableMembers()); });
    ReadMap(doc, "Expressions", brain.Expressions, [&](const json& j, ExpressionNode& n, const std::string& p) {
      ReadRecord(j, n, p, ExpressionMembers(), &expression);
    });
    ReadMap(doc, "Extensions", brain.Extensions, [&](const json& j, ExtensionNode& n, const std::string& p) {
      ReadRecord(j, n, p, ExtensionMembers(), &extension);
    });
    // Comment nodes carry the attachment keys as well. They are read under the action kind, so a
    // class named there would have to be an action class. Without a kind passed here, the keys
    // that Store writes for comments would be refused as unknown.
    ReadMap(doc, "Comments", brain.Comments, [&](const json& j, CommentNode& n, const std::string& p) {
      ReadRecord(j, n, p, CommentMembers(), &action);
    });
    ReadMap(doc, "Triggers", brain.Triggers,
            [&](const json& j, ai::Trigger& t, const std::string& p) { ReadRecord(j, t, p, TriggerMembers()); });
    ReadMap(doc, "NodeTriggers", brain.NodeTriggers,
            [&](const json& j, NodeTrigger& t, const std::string& p) { ReadRecord(j, t, p, NodeTriggerMembers()); });
    Int(doc, "_id", brain._id, "");
    Ids(doc, "_temp", brain._temp, "");
  }
};

// Writing -----------------------------------------------------------------------------------

json WriteValue(const Value& v) {
  // The counterpart of ReadValue: each key written here must be in the list that ReadValue
  // accepts, or a stored brain could not be loaded again. The keys are written even when they hold
  // defaults.
  json j;
  j["Type"] = static_cast<int>(v.Type);
  j["ID"] = v.ID;
  j["Vector"] = {v.Vector.x, v.Vector.y, v.Vector.z};
  // Only a clip's name is stored, which ReadValue looks up again. An Object without a clip becomes
  // null.
  j["Object"] = v.Object.sound ? json(v.Object.sound->name) : json(nullptr);
  j["Text"] = v.Text;
  if (v.Array) {
    json a = json::array();
    for (const Value& e : *v.Array) a.push_back(WriteValue(e));
    j["Array"] = std::move(a);
  } else {
    j["Array"] = nullptr;
  }
  j["SubType"] = static_cast<int>(v.SubType);
  j["LocalEditorRect"] = {v.LocalEditorRect.x, v.LocalEditorRect.y, v.LocalEditorRect.width, v.LocalEditorRect.height};
  return j;
}

// Writes one of two shapes. Without a class, the lists are null and the trigger, event and value
// array keys are left out, which ReadAttachment takes as nothing stored. With a class, all seven
// keys are written from the fields it describes.
void WriteAttachment(json& j, const LayerNode& n) {
  const NodeClass* cls = n.Attachment ? n.Attachment->Class() : nullptr;
  if (!cls) {
    // A class name that was not found when reading is written back, so that storing the node does
    // not lose what it refers to.
    j["_type"] = n.MissingClass.empty() ? json(nullptr) : json(n.MissingClass);
    j["_fieldNames"] = nullptr;
    j["_serializedValues"] = nullptr;
    j["_serializedVariableReferences"] = nullptr;
    return;
  }
  // The value array starts as null and becomes a list only if the class has a value list field, so
  // reading can tell "no such field" from an empty list.
  json names = json::array(), values = json::array(), variables = json::array(), triggers = json::array(),
       events = json::array(), valueArray = nullptr;
  for (const NodeField& f : cls->fields) {
    if (f.kind == FieldKind::ValueList) {
      valueArray = json::array();
      for (const Value& v : *FieldAddress<std::vector<Value>>(*n.Attachment, f)) valueArray.push_back(WriteValue(v));
      continue;
    }
    // Each named field adds one entry to all five lists, which keeps the positions equal. For A, a
    // Value, and B, a variable reference with ID 5: names ["A", "B"], values [{...}, null],
    // variables [null, {"ID": 5}], triggers [null, null], events [0, 0]. Skipping an entry in one
    // list would hand later fields the wrong data.
    names.push_back(f.name);
    const Value* v = FieldAddress<Value>(*n.Attachment, f);
    const auto* vr = FieldAddress<VariableReference>(*n.Attachment, f);
    const auto* tr = FieldAddress<TriggerReference>(*n.Attachment, f);
    const auto* ev = FieldAddress<AIEvent>(*n.Attachment, f);
    values.push_back(v ? WriteValue(*v) : json(nullptr));
    variables.push_back(vr ? json{{"ID", vr->ID}} : json(nullptr));
    triggers.push_back(tr ? json{{"ID", tr->ID}} : json(nullptr));
    // The 0 merely fills the place of a field that is not an event. It is not read back, because
    // ReadAttachment looks into this list only for event fields.
    events.push_back(ev ? static_cast<int>(*ev) : 0);
  }
  j["_type"] = cls->name;
  j["_fieldNames"] = std::move(names);
  j["_serializedValues"] = std::move(values);
  j["_serializedVariableReferences"] = std::move(variables);
  j["_serializedTriggerReferences"] = std::move(triggers);
  j["_serializedEvents"] = std::move(events);
  j["_serializedValueArray"] = std::move(valueArray);
}

// Writers of the member types.
json WriteOf(bool v) { return v; }
// The library holds numbers as doubles and prints enough digits to restore them, so 0.1f appears
// as 0.10000000149011612 and reads back as the same float.
json WriteOf(float v) { return v; }
json WriteOf(std::int32_t v) { return v; }
json WriteOf(const std::string& v) { return v; }
json WriteOf(Vector2 v) { return {v.x, v.y}; }
json WriteOf(const EditorRect& r) { return {r.x, r.y, r.width, r.height}; }
json WriteOf(const Value& v) { return WriteValue(v); }
json WriteOf(const std::vector<std::int32_t>& ids) { return ids; }
json WriteOf(ValueType v) { return static_cast<int>(v); }
json WriteOf(VariableClass v) { return static_cast<int>(v); }
json WriteOf(NodeTriggerType v) { return static_cast<int>(v); }
json WriteOf(AIEvent v) { return static_cast<int>(v); }
// These three must be declared before the template M. They live in an unnamed namespace, where the
// lookup made when a template is instantiated does not find functions declared only after it, so
// without these lines the entry, any and trigger value members would not compile.
json WriteOf(const EntryNode& n);
json WriteOf(const TriggeredNode& n);
json WriteOf(const std::vector<TriggerValue>& values);

template <class R>
json WriteRecord(const R& record, const Members<R>& members, bool attachment = false) {
  // Starts as an object, not as null, so that a record with an empty description would still be
  // stored as {} and accepted by ReadRecord.
  json j = json::object();
  for (const RecordMember<R>& m : members) j[m.name] = m.write(record);
  if constexpr (std::is_base_of_v<LayerNode, R>)
    if (attachment) WriteAttachment(j, record);
  return j;
}

// The descriptions ------------------------------------------------------------------------------

/// Member `name` of record R, declared in R or a base of it.
template <class R, class C, class V>
RecordMember<R> M(const char* name, V C::*member) {
  static_assert(std::is_base_of_v<C, R>);
  // Turns a pointer to a member of a base into one for R, so that the members of Editable and
  // LayerNode can be described for every record derived from them. R has to be named in the call,
  // as in M<R>(...), because &LayerNode::Parent only tells about LayerNode.
  V R::*m = member;
  return {name, [m](Reader& r, const json& j, R& record, const std::string& place) { r.Read(j, record.*m, place); },
          [m](const R& record) { return WriteOf(record.*m); }};
}

// The base's members come first and the record's own follow, which is also the order of the keys
// in the file. Names must be unique across the joined list: the writer would let the later one
// replace the earlier, while the reader would fill both from one value.
template <class R>
Members<R> Join(Members<R> a, std::initializer_list<RecordMember<R>> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// EditableOf, LayerNodeOf and TriggeredOf follow the inheritance of the records, each adding its
// own level to the one beneath. A member added to a base is described once, at its level, and
// reaches the records built on it.
template <class R>
Members<R> EditableOf() {
  return {M<R>("LabelWidth", &Editable::LabelWidth), M<R>("CurrentLabelWidth", &Editable::CurrentLabelWidth),
          M<R>("PropertyWidth", &Editable::PropertyWidth),
          M<R>("CurrentPropertyWidth", &Editable::CurrentPropertyWidth)};
}
template <class R>
Members<R> LayerNodeOf() {
  return Join(EditableOf<R>(),
              {M<R>("Parent", &LayerNode::Parent), M<R>("EditorPosition", &LayerNode::EditorPosition),
               M<R>("EditorWidth", &LayerNode::EditorWidth), M<R>("EditorHeight", &LayerNode::EditorHeight),
               M<R>("HasEditorTopConnection", &LayerNode::HasEditorTopConnection),
               M<R>("HasEditorLeftConnection", &LayerNode::HasEditorLeftConnection),
               M<R>("HasEditorRightConnection", &LayerNode::HasEditorRightConnection),
               M<R>("HasEditorBottomConnection", &LayerNode::HasEditorBottomConnection)});
}
template <class R>
Members<R> TriggeredOf() {
  return Join(LayerNodeOf<R>(), {M<R>("Triggers", &TriggeredNode::Triggers)});
}

// Built on the first call and kept until the program ends, so the returned reference can be held.
// The same holds for the descriptions that follow.
const Members<TriggeredNode>& TriggeredMembers() {
  static const Members<TriggeredNode> m = TriggeredOf<TriggeredNode>();
  return m;
}
const Members<EntryNode>& EntryMembers() {
  static const Members<EntryNode> m = Join(TriggeredOf<EntryNode>(), {M<EntryNode>("Init", &EntryNode::Init)});
  return m;
}
const Members<ActionNode>& ActionMembers() {
  using A = ActionNode;
  static const Members<A> m =
      Join(TriggeredOf<A>(),
           {M<A>("Name", &A::Name), M<A>("HasLimitedTime", &A::HasLimitedTime), M<A>("TimeLimit", &A::TimeLimit),
            M<A>("TimeOutTrigger", &A::TimeOutTrigger), M<A>("SuccessTrigger", &A::SuccessTrigger),
            M<A>("FailureTrigger", &A::FailureTrigger), M<A>("Extensions", &A::Extensions), M<A>("Entry", &A::Entry),
            M<A>("Any", &A::Any), M<A>("Exit", &A::Exit), M<A>("Fail", &A::Fail),
            M<A>("EditorDebugValue", &A::EditorDebugValue)});
  return m;
}
// Has no members beyond those of a layer node; the rest of what is stored for an expression is in
// its attachment keys.
const Members<ExpressionNode>& ExpressionMembers() {
  static const Members<ExpressionNode> m = LayerNodeOf<ExpressionNode>();
  return m;
}
const Members<ExtensionNode>& ExtensionMembers() {
  static const Members<ExtensionNode> m =
      Join(LayerNodeOf<ExtensionNode>(), {M<ExtensionNode>("Owner", &ExtensionNode::Owner)});
  return m;
}
const Members<CommentNode>& CommentMembers() {
  static const Members<CommentNode> m = Join(LayerNodeOf<CommentNode>(), {M<CommentNode>("Text", &CommentNode::Text)});
  return m;
}
// Starts from the Editable members, not from those of a layer node, so node triggers have neither
// a position in a layer nor attachment keys, and Document passes no kind for them.
const Members<NodeTrigger>& NodeTriggerMembers() {
  using T = NodeTrigger;
  static const Members<T> m =
      Join(EditableOf<T>(),
           {M<T>("Name", &T::Name), M<T>("Target", &T::Target), M<T>("Owner", &T::Owner),
            M<T>("LocalEditorRect", &T::LocalEditorRect), M<T>("EditorDebugValue", &T::EditorDebugValue),
            M<T>("Type", &T::Type), M<T>("ID", &T::ID), M<T>("Event", &T::Event), M<T>("Expression", &T::Expression),
            M<T>("ExpressionValue", &T::ExpressionValue), M<T>("Values", &T::Values), M<T>("Saves", &T::Saves)});
  return m;
}
const Members<Variable>& VariableMembers() {
  using V = Variable;
  static const Members<V> m = {M<V>("Name", &V::Name),
                               M<V>("Value", &V::Value),
                               M<V>("Class", &V::Class),
                               M<V>("LocalEditorRect", &V::LocalEditorRect),
                               M<V>("ScreenEditorRect", &V::ScreenEditorRect),
                               M<V>("OwningNode", &V::OwningNode),
                               M<V>("HasConnection", &V::HasConnection)};
  return m;
}
const Members<TriggerValue>& TriggerValueMembers() {
  static const Members<TriggerValue> m = {M<TriggerValue>("Name", &TriggerValue::Name),
                                          M<TriggerValue>("Type", &TriggerValue::Type)};
  return m;
}
const Members<ai::Trigger>& TriggerMembers() {
  static const Members<ai::Trigger> m = {M<ai::Trigger>("Name", &ai::Trigger::Name),
                                         M<ai::Trigger>("Values", &ai::Trigger::Values)};
  return m;
}
const Members<Layer>& LayerMembers() {
  using L = Layer;
  static const Members<L> m = {M<L>("Name", &L::Name),
                               M<L>("IsFreezingLayersAbove", &L::IsFreezingLayersAbove),
                               M<L>("Actions", &L::Actions),
                               M<L>("Expressions", &L::Expressions),
                               M<L>("GlobalSaves", &L::GlobalSaves),
                               M<L>("Comments", &L::Comments),
                               M<L>("Entry", &L::Entry),
                               M<L>("Any", &L::Any)};
  return m;
}

// Nested records: entry and any nodes carry the layer node's attachment keys too (stored as none).
void Reader::Read(const json& v, EntryNode& out, const std::string& place) {
  // The action kind only serves to let the attachment keys through; they hold null for a node
  // without a class, and ReadAttachment then returns at once.
  static constexpr NodeKind kind = NodeKind::Action;
  ReadRecord(v, out, place, EntryMembers(), &kind);
}
void Reader::Read(const json& v, TriggeredNode& out, const std::string& place) {
  static constexpr NodeKind kind = NodeKind::Action;
  ReadRecord(v, out, place, TriggeredMembers(), &kind);
}
void Reader::Read(const json& v, std::vector<TriggerValue>& out, const std::string& place) {
  // Null stands for no values. Otherwise the entries are appended in stored order, a faulty one
  // included, so the positions stay those of the file.
  if (v.is_null()) return;
  if (!v.is_array()) {
    Error(place, "expects a list of trigger values");
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    TriggerValue tv;
    ReadRecord(v[i], tv, At(place, i), TriggerValueMembers());
    out.push_back(std::move(tv));
  }
}
json WriteOf(const EntryNode& n) { return WriteRecord(n, EntryMembers(), true); }
json WriteOf(const TriggeredNode& n) { return WriteRecord(n, TriggeredMembers(), true); }
json WriteOf(const std::vector<TriggerValue>& values) {
  json list = json::array();
  for (const TriggerValue& v : values) list.push_back(WriteRecord(v, TriggerValueMembers()));
  return list;
}

// std::map runs through its ids in rising order, so the output does not depend on the order of
// insertion: ids added as 7, then 3 are stored as keys [3, 7]. ReadMap expects exactly these two
// lists, of equal length.
template <class T, class F>
json WriteMap(const std::map<std::int32_t, T>& map, F&& write) {
  json keys = json::array(), values = json::array();
  for (const auto& [id, v] : map) {
    keys.push_back(id);
    values.push_back(write(v));
  }
  return json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

// Holds a null asset for a name whose load failed, so finding an entry does not mean that there is
// a brain.
struct Cache {
  std::unordered_map<std::string, BrainAsset> byName;
};
Cache& cache() {
  // The reset listener below is registered together with the cache, on the first call and only
  // once. Its lambda can use `c` without capturing it because `c` is static.
  static Cache c;
  // A world reset forgets the loaded graphs, so that the next load reads the files again.
  static const int listener = World::AddResetListener([] { c.byName.clear(); });
  (void)listener;
  return c;
}
}  // namespace

namespace Brains {

// Goes through four stages: syntax, reading, CheckBrain, and a second check after the result
// triggers are updated. A stage runs only if those before it left no error, and one error anywhere
// gives a null result. The cache is not touched, so this can be used on text that is not an asset
// in the brains folder.
std::shared_ptr<Brain> Parse(std::string_view name, std::string_view text, std::string_view file,
                             std::vector<std::string>* errors, std::vector<std::string>* warnings) {
  std::vector<std::string> found, cautions;
  const std::string fileName(file);
  // Each return goes through here, or the messages gathered so far would be lost. Errors and
  // warnings are handled apart: a list that is given gets them appended after what it holds,
  // otherwise they go to the log. Warnings are passed on for a refused brain too.
  auto finish = [&](std::shared_ptr<Brain> result) {
    if (errors)
      errors->insert(errors->end(), found.begin(), found.end());
    else
      for (auto& e : found) EngineLog::Error(e);
    if (warnings)
      warnings->insert(warnings->end(), cautions.begin(), cautions.end());
    else
      for (auto& w : cautions) EngineLog::Warning(w);
    return result;
  };
  json doc;
  std::string syntax;
  if (!detail::ParseJson(std::string(text), fileName, doc, syntax, detail::RepeatedKeys::Refused)) {
    found.push_back(syntax);
    return finish(nullptr);
  }
  auto brain = std::make_shared<Brain>();
  // The name comes from the caller, as the document has no key for it. The field codec stores this
  // name and later loads by it, so it should be the one Load was asked for.
  brain->name = std::string(name);
  Reader reader{fileName, found, cautions};
  reader.Document(doc, *brain);
  // Stops before the checker when reading had faults, since members left at their defaults would
  // bring up further errors that are not in the file.
  if (!found.empty()) return finish(nullptr);
  for (const Diagnostic& d : CheckBrain(*brain, fileName))
    (d.severity == Diagnostic::Severity::Error ? found : cautions).push_back(d.Text());
  if (!found.empty()) return finish(nullptr);
  // Result triggers follow the classes as they are now, which may have changed since storing. A
  // result parameter that was dropped or changed its kind may still be read: check again.
  if (brain->ManageResultTriggers())
    for (const Diagnostic& d : CheckBrain(*brain, fileName))
      if (d.severity == Diagnostic::Severity::Error)
        found.push_back(d.Text() + " (once the result triggers follow the classes as they are now)");
  // Only errors are taken from the second check. Its warnings are left out, because those of the
  // first check are already in the list.
  if (!found.empty()) return finish(nullptr);
  return finish(brain);
}

// Mirrors Document: each key written here is one Document accepts, and defaults are written out
// too, so a stored file does not change its meaning when a default in the code does. The brain's
// name is not part of the text.
std::string Store(const Brain& brain) {
  json doc;
  for (const auto& s : kBoolSettings) doc[s.name] = brain.*s.field;
  for (const auto& s : kFloatSettings) doc[s.name] = brain.*s.field;
  json layers = json::array();
  for (const Layer& l : brain.Layers) layers.push_back(WriteRecord(l, LayerMembers()));
  doc["Layers"] = std::move(layers);
  // The `true` adds the attachment keys and must agree with the kind passed in Document for the
  // same map. Written without a kind on the reading side, the keys would be refused as unknown.
  doc["Actions"] = WriteMap(brain.Actions, [](const ActionNode& a) { return WriteRecord(a, ActionMembers(), true); });
  doc["Variables"] = WriteMap(brain.Variables, [](const Variable& v) { return WriteRecord(v, VariableMembers()); });
  doc["Expressions"] =
      WriteMap(brain.Expressions, [](const ExpressionNode& e) { return WriteRecord(e, ExpressionMembers(), true); });
  doc["Extensions"] =
      WriteMap(brain.Extensions, [](const ExtensionNode& e) { return WriteRecord(e, ExtensionMembers(), true); });
  doc["Comments"] =
      WriteMap(brain.Comments, [](const CommentNode& c) { return WriteRecord(c, CommentMembers(), true); });
  doc["Triggers"] = WriteMap(brain.Triggers, [](const ai::Trigger& t) { return WriteRecord(t, TriggerMembers()); });
  doc["NodeTriggers"] =
      WriteMap(brain.NodeTriggers, [](const NodeTrigger& t) { return WriteRecord(t, NodeTriggerMembers()); });
  doc["_id"] = brain._id;
  doc["_temp"] = brain._temp;
  // Indents by one space per level. The library's dump throws on text that is not valid UTF-8, so
  // names and texts in the brain have to be UTF-8.
  return doc.dump(1) + "\n";
}

// In each entry exactly one of the two member pointers is set: the first for an on/off setting,
// the second for a number. Callers tell the kind by which one is not null. The list is built once,
// switches first, in table order.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> all = [] {
    std::vector<Setting> list;
    for (const auto& s : kBoolSettings) list.push_back({s.name, s.field, nullptr});
    for (const auto& s : kFloatSettings) list.push_back({s.name, nullptr, s.field});
    return list;
  }();
  return all;
}

BrainAsset Load(std::string_view name) {
  Cache& c = cache();
  // A hit may be a null asset left by an earlier failure. It is returned as it is, without reading
  // the file again.
  if (auto it = c.byName.find(std::string(name)); it != c.byName.end()) return it->second;
  BrainAsset asset;
  if (!Content::IsPlainName(name)) {
    // Names come from scenes; none may reach outside the brains folder.
    EngineLog::Error("graph asset \"" + std::string(name) + "\": not a plain asset name");
  } else {
    // The name "guard" leads to "brains/guard.json" below the content folder. Parse is called
    // without lists, so its errors and warnings go to the log.
    const std::string path = Content::Path("brains/" + std::string(name) + ".json");
    std::string text, error;
    if (!Content::ReadFile(path, text, &error))
      EngineLog::Error(error);
    else
      asset = Parse(name, text, path);
  }
  // A failure is remembered too: the error is logged once, not at every controller that asks.
  c.byName.emplace(std::string(name), asset);
  return asset;
}

// Also forgets failed names. After a file has been changed or repaired, this or a world reset is
// what makes the next Load read it again.
void Clear() { cache().byName.clear(); }

}  // namespace Brains
}  // namespace redoubt::ai

namespace redoubt {

// Null and an empty text both mean "no brain" and succeed. A value of another type fails and
// leaves `out` as it was, while a brain that cannot be loaded fails with `out` set to null.
bool Codec<ai::BrainAsset>::Read(const Variant& v, ai::BrainAsset& out, const FieldContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  const std::string* name = v.as<std::string>();
  if (!name) {
    ctx.Error(std::string("expects a graph asset name, got ") + Variant::TypeName(v.type()));
    return false;
  }
  if (name->empty()) {
    out = nullptr;
    return true;
  }
  out = ai::Brains::Load(*name);
  if (!out) {
    // Reported for each field that names the asset, whereas the cause is logged only by the first
    // Load, as later ones find the remembered failure.
    ctx.Error("graph asset \"" + *name + "\" could not be loaded");
    return false;
  }
  return true;
}

// Stores the name alone. Changes made to the graph in memory are not saved this way; its content
// is written by Store.
Variant Codec<ai::BrainAsset>::Write(const ai::BrainAsset& brain) {
  if (!brain) return {};
  return brain->name;
}

}  // namespace redoubt
