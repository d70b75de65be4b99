// Graph assets: the JSON reader with its checks, the writer, and the cache of loaded brains.

#include "graph_ai/brain_asset.h"

#include "graph_ai/brain_check.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <initializer_list>
#include <set>
#include <unordered_map>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace redoubt::ai {

namespace {
using json = nlohmann::ordered_json;

// Arrays inside values inside arrays...: real graphs nest a level or two. A deeper document is
// refused rather than read by unbounded recursion.
constexpr int kMaxValueDepth = 16;

struct BoolSetting {
  const char* name;
  bool Brain::*field;
};
struct FloatSetting {
  const char* name;
  float Brain::*field;
};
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

const char* kMapNames[] = {"Actions", "Variables", "Expressions", "Extensions", "Comments", "Triggers", "NodeTriggers"};

const char* TypeName(const json& j) { return j.type_name(); }

// The keys every layer node may carry, and those of each record kind on top.
const std::vector<std::string> kLayerNodeKeys = {"LabelWidth",
                                                 "CurrentLabelWidth",
                                                 "PropertyWidth",
                                                 "CurrentPropertyWidth",
                                                 "Parent",
                                                 "EditorPosition",
                                                 "EditorWidth",
                                                 "EditorHeight",
                                                 "HasEditorTopConnection",
                                                 "HasEditorLeftConnection",
                                                 "HasEditorRightConnection",
                                                 "HasEditorBottomConnection",
                                                 "_type",
                                                 "_fieldNames",
                                                 "_serializedValues",
                                                 "_serializedVariableReferences",
                                                 "_serializedTriggerReferences",
                                                 "_serializedEvents",
                                                 "_serializedValueArray"};

struct Reader {
  std::string file;
  std::vector<std::string>& errors;
  std::vector<std::string>& warnings;

  void Error(const std::string& place, const std::string& message) {
    errors.push_back(file + ": " + place + ": " + message);
  }
  void Warn(const std::string& place, const std::string& message) {
    warnings.push_back(file + ": " + place + ": " + message);
  }
  static std::string At(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
  }
  static std::string At(const std::string& place, size_t i) { return place + "[" + std::to_string(i) + "]"; }

  // A record whose keys are all among `keys` (and `more`).
  bool Record(const json& j, const std::string& place, const std::vector<std::string>& keys,
              std::initializer_list<const char*> more = {}) {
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
  bool FloatOf(const json& v, float& out, const std::string& place) {
    if (!v.is_number()) {
      Error(place, std::string("expects a number, got ") + TypeName(v));
      return false;
    }
    const double d = v.get<double>();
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
    if (!v.is_number_integer()) {
      Error(place, std::string("expects an integer, got ") + TypeName(v));
      return false;
    }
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
    if (!v || v->is_null()) return;
    if (v->is_string())
      out = v->get<std::string>();
    else
      Error(At(place, key), std::string("expects a text, got ") + TypeName(*v));
  }
  bool Floats(const json& v, float* out, size_t n, const std::string& place) {
    if (!v.is_array() || v.size() != n) {
      Error(place, "expects a list of " + std::to_string(n) + " numbers");
      return false;
    }
    bool ok = true;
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
      } else if (depth >= kMaxValueDepth) {
        Error(At(place, "Array"), "nests values too deeply");
      } else {
        v.Array = std::make_shared<std::vector<Value>>();
        for (size_t i = 0; i < a->size(); ++i)
          v.Array->push_back(ReadValue((*a)[i], At(At(place, "Array"), i), depth + 1));
      }
    }
    return v;
  }

  void ReadLayerNode(const json& j, LayerNode& n, const std::string& place, NodeKind kind) {
    Float(j, "LabelWidth", n.LabelWidth, place);
    Float(j, "CurrentLabelWidth", n.CurrentLabelWidth, place);
    Float(j, "PropertyWidth", n.PropertyWidth, place);
    Float(j, "CurrentPropertyWidth", n.CurrentPropertyWidth, place);
    Int(j, "Parent", n.Parent, place);
    Vec2(j, "EditorPosition", n.EditorPosition, place);
    Float(j, "EditorWidth", n.EditorWidth, place);
    Float(j, "EditorHeight", n.EditorHeight, place);
    Bool(j, "HasEditorTopConnection", n.HasEditorTopConnection, place);
    Bool(j, "HasEditorLeftConnection", n.HasEditorLeftConnection, place);
    Bool(j, "HasEditorRightConnection", n.HasEditorRightConnection, place);
    Bool(j, "HasEditorBottomConnection", n.HasEditorBottomConnection, place);
    ReadAttachment(j, n, place, kind);
  }

  void ReadAttachment(const json& j, LayerNode& n, const std::string& place, NodeKind kind) {
    std::string type;
    String(j, "_type", type, place);
    if (type.empty()) return;
    const NodeClass* cls = NodeClasses::Find(type);
    if (!cls) {
      // The checker refuses the brain, naming the node; the name is kept for it.
      n.MissingClass = type;
      return;
    }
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
            names.emplace_back();
          }
        }
      }
    }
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
      if (field.kind == FieldKind::ValueList) {
        if (!valueArray) continue;
        auto* out = FieldAddress<std::vector<Value>>(*object, field);
        out->clear();
        for (size_t i = 0; i < valueArray->size(); ++i)
          out->push_back(ReadValue((*valueArray)[i], At(At(place, "_serializedValueArray"), i)));
        continue;
      }
      auto found = std::find(names.begin(), names.end(), field.name);
      if (found == names.end()) continue;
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
    n.Attachment = std::move(object);
  }

  void ReadReference(const json& j, std::int32_t& id, const std::string& place) {
    if (j.is_null()) return;
    if (Record(j, place, {"ID"})) Int(j, "ID", id, place);
  }

  void ReadTriggered(const json& j, TriggeredNode& n, const std::string& place, NodeKind kind = NodeKind::Action) {
    ReadLayerNode(j, n, place, kind);
    Ids(j, "Triggers", n.Triggers, place);
  }

  void ReadEntry(const json& j, EntryNode& n, const std::string& place) {
    if (!Record(j, place, kLayerNodeKeys, {"Triggers", "Init"})) return;
    ReadTriggered(j, n, place);
    Int(j, "Init", n.Init, place);
  }
  void ReadPlainTriggered(const json& j, TriggeredNode& n, const std::string& place) {
    if (!Record(j, place, kLayerNodeKeys, {"Triggers"})) return;
    ReadTriggered(j, n, place);
  }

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
    if (keys->size() != values->size()) {
      Error(place, "has " + std::to_string(keys->size()) + " keys and " + std::to_string(values->size()) + " values");
      return;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
      std::int32_t id = 0;
      const std::string keyPlace = At(At(place, "keys"), i);
      if (!IntOf((*keys)[i], id, keyPlace)) continue;
      if (id <= 0) {
        Error(keyPlace, "ids are positive, got " + std::to_string(id));
        continue;
      }
      T record;
      readOne((*values)[i], record, At(At(place, "values"), i));
      if (!out.emplace(id, std::move(record)).second) Error(keyPlace, "id " + std::to_string(id) + " appears twice");
    }
  }

  void ReadAction(const json& j, ActionNode& n, const std::string& place) {
    if (!Record(j, place, kLayerNodeKeys,
                {"Triggers", "Name", "HasLimitedTime", "TimeLimit", "TimeOutTrigger", "SuccessTrigger",
                 "FailureTrigger", "Extensions", "Entry", "Any", "Exit", "Fail", "EditorDebugValue"}))
      return;
    ReadTriggered(j, n, place, NodeKind::Action);
    String(j, "Name", n.Name, place);
    Bool(j, "HasLimitedTime", n.HasLimitedTime, place);
    if (const json* t = Member(j, "TimeLimit")) n.TimeLimit = ReadValue(*t, At(place, "TimeLimit"));
    Int(j, "TimeOutTrigger", n.TimeOutTrigger, place);
    Int(j, "SuccessTrigger", n.SuccessTrigger, place);
    Int(j, "FailureTrigger", n.FailureTrigger, place);
    Ids(j, "Extensions", n.Extensions, place);
    if (const json* e = Member(j, "Entry")) ReadEntry(*e, n.Entry, At(place, "Entry"));
    if (const json* e = Member(j, "Any")) ReadPlainTriggered(*e, n.Any, At(place, "Any"));
    if (const json* e = Member(j, "Exit")) ReadPlainTriggered(*e, n.Exit, At(place, "Exit"));
    if (const json* e = Member(j, "Fail")) ReadPlainTriggered(*e, n.Fail, At(place, "Fail"));
    Float(j, "EditorDebugValue", n.EditorDebugValue, place);
  }

  void ReadNodeTrigger(const json& j, NodeTrigger& t, const std::string& place) {
    if (!Record(j, place,
                {"LabelWidth", "CurrentLabelWidth", "PropertyWidth", "CurrentPropertyWidth", "Name", "Target", "Owner",
                 "LocalEditorRect", "EditorDebugValue", "Type", "ID", "Event", "Expression", "ExpressionValue",
                 "Values", "Saves"}))
      return;
    Float(j, "LabelWidth", t.LabelWidth, place);
    Float(j, "PropertyWidth", t.PropertyWidth, place);
    String(j, "Name", t.Name, place);
    Int(j, "Target", t.Target, place);
    Int(j, "Owner", t.Owner, place);
    RectOf(j, "LocalEditorRect", t.LocalEditorRect, place);
    Float(j, "EditorDebugValue", t.EditorDebugValue, place);
    if (const json* v = Member(j, "Type")) EnumOf(*v, t.Type, 4, "a trigger type", At(place, "Type"));
    Int(j, "ID", t.ID, place);
    if (const json* v = Member(j, "Event")) EnumOf(*v, t.Event, kAIEventCount, "an event", At(place, "Event"));
    if (const json* v = Member(j, "Expression")) t.Expression = ReadValue(*v, At(place, "Expression"));
    Bool(j, "ExpressionValue", t.ExpressionValue, place);
    Ids(j, "Values", t.Values, place);
    Ids(j, "Saves", t.Saves, place);
  }

  void ReadVariable(const json& j, Variable& v, const std::string& place) {
    if (!Record(j, place,
                {"Name", "Value", "Class", "LocalEditorRect", "ScreenEditorRect", "OwningNode", "HasConnection"}))
      return;
    String(j, "Name", v.Name, place);
    if (const json* x = Member(j, "Value")) v.Value = ReadValue(*x, At(place, "Value"));
    if (const json* x = Member(j, "Class")) EnumOf(*x, v.Class, 3, "a variable class", At(place, "Class"));
    RectOf(j, "LocalEditorRect", v.LocalEditorRect, place);
    RectOf(j, "ScreenEditorRect", v.ScreenEditorRect, place);
    Int(j, "OwningNode", v.OwningNode, place);
    Bool(j, "HasConnection", v.HasConnection, place);
  }

  void ReadCustomTrigger(const json& j, ai::Trigger& t, const std::string& place) {
    if (!Record(j, place, {"Name", "Values"})) return;
    String(j, "Name", t.Name, place);
    const json* values = Member(j, "Values");
    if (!values || values->is_null()) return;
    if (!values->is_array()) {
      Error(At(place, "Values"), "expects a list of trigger values");
      return;
    }
    for (size_t i = 0; i < values->size(); ++i) {
      const std::string at = At(At(place, "Values"), i);
      TriggerValue tv;
      if (!Record((*values)[i], at, {"Name", "Type"})) continue;
      String((*values)[i], "Name", tv.Name, at);
      if (const json* x = Member((*values)[i], "Type"))
        EnumOf(*x, tv.Type, kValueTypeCount, "a value kind", At(at, "Type"));
      t.Values.push_back(std::move(tv));
    }
  }

  void ReadLayer(const json& j, Layer& l, const std::string& place) {
    if (!Record(j, place,
                {"Name", "IsFreezingLayersAbove", "Actions", "Expressions", "GlobalSaves", "Comments", "Entry", "Any"}))
      return;
    String(j, "Name", l.Name, place);
    Bool(j, "IsFreezingLayersAbove", l.IsFreezingLayersAbove, place);
    Ids(j, "Actions", l.Actions, place);
    Ids(j, "Expressions", l.Expressions, place);
    Ids(j, "GlobalSaves", l.GlobalSaves, place);
    Ids(j, "Comments", l.Comments, place);
    if (const json* e = Member(j, "Entry")) ReadEntry(*e, l.Entry, At(place, "Entry"));
    if (const json* e = Member(j, "Any")) ReadPlainTriggered(*e, l.Any, At(place, "Any"));
  }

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
          ReadLayer((*layers)[i], l, At("Layers", i));
          brain.Layers.push_back(std::move(l));
        }
      }
    }
    ReadMap(doc, "Actions", brain.Actions,
            [&](const json& j, ActionNode& n, const std::string& p) { ReadAction(j, n, p); });
    ReadMap(doc, "Variables", brain.Variables,
            [&](const json& j, Variable& v, const std::string& p) { ReadVariable(j, v, p); });
    ReadMap(doc, "Expressions", brain.Expressions, [&](const json& j, ExpressionNode& n, const std::string& p) {
      if (Record(j, p, kLayerNodeKeys)) ReadLayerNode(j, n, p, NodeKind::Expression);
    });
    ReadMap(doc, "Extensions", brain.Extensions, [&](const json& j, ExtensionNode& n, const std::string& p) {
      if (!Record(j, p, kLayerNodeKeys, {"Owner"})) return;
      ReadLayerNode(j, n, p, NodeKind::Extension);
      Int(j, "Owner", n.Owner, p);
    });
    ReadMap(doc, "Comments", brain.Comments, [&](const json& j, CommentNode& n, const std::string& p) {
      if (!Record(j, p, kLayerNodeKeys, {"Text"})) return;
      ReadLayerNode(j, n, p, NodeKind::Action);
      String(j, "Text", n.Text, p);
    });
    ReadMap(doc, "Triggers", brain.Triggers,
            [&](const json& j, ai::Trigger& t, const std::string& p) { ReadCustomTrigger(j, t, p); });
    ReadMap(doc, "NodeTriggers", brain.NodeTriggers,
            [&](const json& j, NodeTrigger& t, const std::string& p) { ReadNodeTrigger(j, t, p); });
    Int(doc, "_id", brain._id, "");
    Ids(doc, "_temp", brain._temp, "");
  }
};

// Writing -----------------------------------------------------------------------------------

json WriteValue(const Value& v) {
  json j;
  j["Type"] = static_cast<int>(v.Type);
  j["ID"] = v.ID;
  j["Vector"] = {v.Vector.x, v.Vector.y, v.Vector.z};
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

void WriteLayerNode(json& j, const LayerNode& n) {
  j["LabelWidth"] = n.LabelWidth;
  j["PropertyWidth"] = n.PropertyWidth;
  j["Parent"] = n.Parent;
  j["EditorPosition"] = {n.EditorPosition.x, n.EditorPosition.y};
  j["EditorWidth"] = n.EditorWidth;
  j["EditorHeight"] = n.EditorHeight;
  const NodeClass* cls = n.Attachment ? n.Attachment->Class() : nullptr;
  if (!cls) {
    j["_type"] = n.MissingClass.empty() ? json(nullptr) : json(n.MissingClass);
    j["_fieldNames"] = nullptr;
    j["_serializedValues"] = nullptr;
    j["_serializedVariableReferences"] = nullptr;
    return;
  }
  json names = json::array(), values = json::array(), variables = json::array(), triggers = json::array(),
       events = json::array(), valueArray = nullptr;
  for (const NodeField& f : cls->fields) {
    if (f.kind == FieldKind::ValueList) {
      valueArray = json::array();
      for (const Value& v : *FieldAddress<std::vector<Value>>(*n.Attachment, f)) valueArray.push_back(WriteValue(v));
      continue;
    }
    names.push_back(f.name);
    const Value* v = FieldAddress<Value>(*n.Attachment, f);
    const auto* vr = FieldAddress<VariableReference>(*n.Attachment, f);
    const auto* tr = FieldAddress<TriggerReference>(*n.Attachment, f);
    const auto* ev = FieldAddress<AIEvent>(*n.Attachment, f);
    values.push_back(v ? WriteValue(*v) : json(nullptr));
    variables.push_back(vr ? json{{"ID", vr->ID}} : json(nullptr));
    triggers.push_back(tr ? json{{"ID", tr->ID}} : json(nullptr));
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

json WriteTriggered(const TriggeredNode& n) {
  json j;
  WriteLayerNode(j, n);
  j["Triggers"] = n.Triggers;
  return j;
}
json WriteEntry(const EntryNode& n) {
  json j = WriteTriggered(n);
  j["Init"] = n.Init;
  return j;
}

template <class T, class F>
json WriteMap(const std::map<std::int32_t, T>& map, F&& write) {
  json keys = json::array(), values = json::array();
  for (const auto& [id, v] : map) {
    keys.push_back(id);
    values.push_back(write(v));
  }
  return json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

struct Cache {
  std::unordered_map<std::string, BrainAsset> byName;
};
Cache& cache() {
  static Cache c;
  // A world reset forgets the loaded graphs, so that the next load reads the files again.
  static const int listener = World::AddResetListener([] { c.byName.clear(); });
  (void)listener;
  return c;
}
}  // namespace

namespace Brains {

std::shared_ptr<Brain> Parse(std::string_view name, std::string_view text, std::string_view file,
                             std::vector<std::string>* errors, std::vector<std::string>* warnings) {
  std::vector<std::string> found, cautions;
  const std::string fileName(file);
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
  if (!detail::ParseJson(std::string(text), fileName, doc, syntax)) {
    found.push_back(syntax);
    return finish(nullptr);
  }
  auto brain = std::make_shared<Brain>();
  brain->name = std::string(name);
  Reader reader{fileName, found, cautions};
  reader.Document(doc, *brain);
  if (!found.empty()) return finish(nullptr);
  for (const Diagnostic& d : CheckBrain(*brain, fileName))
    (d.severity == Diagnostic::Severity::Error ? found : cautions).push_back(d.Text());
  if (!found.empty()) return finish(nullptr);
  // Result triggers follow the classes as they are now, which may have changed since storing.
  brain->ManageResultTriggers();
  return finish(brain);
}

std::string Store(const Brain& brain) {
  json doc;
  for (const auto& s : kBoolSettings) doc[s.name] = brain.*s.field;
  for (const auto& s : kFloatSettings) doc[s.name] = brain.*s.field;
  json layers = json::array();
  for (const Layer& l : brain.Layers) {
    layers.push_back(json{{"Name", l.Name},
                          {"IsFreezingLayersAbove", l.IsFreezingLayersAbove},
                          {"Actions", l.Actions},
                          {"Expressions", l.Expressions},
                          {"GlobalSaves", l.GlobalSaves},
                          {"Comments", l.Comments},
                          {"Entry", WriteEntry(l.Entry)},
                          {"Any", WriteTriggered(l.Any)}});
  }
  doc["Layers"] = std::move(layers);
  doc["Actions"] = WriteMap(brain.Actions, [](const ActionNode& a) {
    json j = WriteTriggered(a);
    j["Name"] = a.Name;
    j["HasLimitedTime"] = a.HasLimitedTime;
    j["TimeLimit"] = WriteValue(a.TimeLimit);
    j["TimeOutTrigger"] = a.TimeOutTrigger;
    j["SuccessTrigger"] = a.SuccessTrigger;
    j["FailureTrigger"] = a.FailureTrigger;
    j["Extensions"] = a.Extensions;
    j["Entry"] = WriteEntry(a.Entry);
    j["Any"] = WriteTriggered(a.Any);
    j["Exit"] = WriteTriggered(a.Exit);
    j["Fail"] = WriteTriggered(a.Fail);
    return j;
  });
  doc["Variables"] = WriteMap(brain.Variables, [](const Variable& v) {
    return json{{"Name", v.Name},
                {"Value", WriteValue(v.Value)},
                {"Class", static_cast<int>(v.Class)},
                {"OwningNode", v.OwningNode},
                {"HasConnection", v.HasConnection}};
  });
  doc["Expressions"] = WriteMap(brain.Expressions, [](const ExpressionNode& e) {
    json j;
    WriteLayerNode(j, e);
    return j;
  });
  doc["Extensions"] = WriteMap(brain.Extensions, [](const ExtensionNode& e) {
    json j;
    WriteLayerNode(j, e);
    j["Owner"] = e.Owner;
    return j;
  });
  doc["Comments"] = WriteMap(brain.Comments, [](const CommentNode& c) {
    json j;
    WriteLayerNode(j, c);
    j["Text"] = c.Text;
    return j;
  });
  doc["Triggers"] = WriteMap(brain.Triggers, [](const ai::Trigger& t) {
    json values = json::array();
    for (const TriggerValue& v : t.Values) values.push_back(json{{"Name", v.Name}, {"Type", static_cast<int>(v.Type)}});
    return json{{"Name", t.Name}, {"Values", std::move(values)}};
  });
  doc["NodeTriggers"] = WriteMap(brain.NodeTriggers, [](const NodeTrigger& t) {
    return json{{"Name", t.Name},
                {"Target", t.Target},
                {"Owner", t.Owner},
                {"Type", static_cast<int>(t.Type)},
                {"ID", t.ID},
                {"Event", static_cast<int>(t.Event)},
                {"Expression", WriteValue(t.Expression)},
                {"ExpressionValue", t.ExpressionValue},
                {"Values", t.Values},
                {"Saves", t.Saves}};
  });
  doc["_id"] = brain._id;
  return doc.dump(1) + "\n";
}

BrainAsset Load(std::string_view name) {
  Cache& c = cache();
  if (auto it = c.byName.find(std::string(name)); it != c.byName.end()) return it->second;
  BrainAsset asset;
  if (!Content::IsPlainName(name)) {
    // Names come from scenes; none may reach outside the brains folder.
    EngineLog::Error("graph asset \"" + std::string(name) + "\": not a plain asset name");
  } else {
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

void Clear() { cache().byName.clear(); }

}  // namespace Brains
}  // namespace redoubt::ai

namespace redoubt {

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
    ctx.Error("graph asset \"" + *name + "\" could not be loaded");
    return false;
  }
  return true;
}

Variant Codec<ai::BrainAsset>::Write(const ai::BrainAsset& brain) {
  if (!brain) return {};
  return brain->name;
}

}  // namespace redoubt
