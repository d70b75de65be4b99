// The catalogue, from the class declarations.

#include "graph_ai/catalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "graph_ai/node_class.h"

namespace redoubt::ai {

namespace {
using json = nlohmann::ordered_json;

// Turns the registered node classes into one text, as JSON or as Markdown. Catalogue picks the
// writer, and both writers walk the list from Sorted, so both formats show the classes in the same
// order. Defaults aren't stored in the declarations as text: a writer creates an instance of the
// class and Default reads the untouched fields out of it. The Markdown writer depends on the
// sorting, because it opens a new heading whenever the kind or folder differs from the previous
// class.
std::vector<const NodeClass*> Sorted() {
  std::vector<const NodeClass*> classes;
  // The list only borrows the classes. The registry keeps ownership, so the pointers are good only
  // while its entries exist.
  for (const auto& c : NodeClasses::All()) classes.push_back(c.get());
  // Kinds compare by enum value, so reordering NodeKind reorders the catalogue. Two classes equal
  // in kind, folder and name have no fixed order, since std::sort is not stable.
  std::sort(classes.begin(), classes.end(), [](const NodeClass* a, const NodeClass* b) {
    if (a->kind != b->kind) return a->kind < b->kind;
    if (a->folder != b->folder) return a->folder < b->folder;
    return a->name < b->name;
  });
  return classes;
}

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Value:
      return "Value";
    case FieldKind::VariableReference:
      return "VariableReference";
    case FieldKind::TriggerReference:
      return "TriggerReference";
    case FieldKind::Event:
      return "Event";
    case FieldKind::ValueList:
      return "ValueList";
  }
  // Reached only for a value outside the enumerators. With no default label, a compiler can warn
  // when a new kind lacks a case.
  return "Value";
}

std::string Kinds(const FieldOptions& o) {
  std::string text;
  for (const AcceptedType& t : o.types) {
    if (!text.empty()) text += ", ";
    text += ValueTypeName(t.type);
    if (t.acceptArrays) text += "[]";
  }
  return text;
}

// Tries the field as a single value, then a list, then an event, and uses the first address that
// is not null. The object must be freshly created, or the text shows its current values instead of
// the defaults.
std::string Default(const NodeBehaviour& object, const NodeField& f) {
  if (const Value* v = FieldAddress<Value>(object, f)) return v->GetText(nullptr);
  if (const auto* list = FieldAddress<std::vector<Value>>(object, f)) {
    std::string text = "[";
    // Elements with the texts 0 and 1 give "[0, 1]", and an empty list gives "[]".
    for (size_t i = 0; i < list->size(); ++i) text += (i ? ", " : "") + (*list)[i].GetText(nullptr);
    return text + "]";
  }
  // A null name becomes an empty string, because a std::string must not be built from a null
  // pointer.
  if (const auto* e = FieldAddress<AIEvent>(object, f)) return AIEventName(*e) ? AIEventName(*e) : "";
  return "";
}

// Move, aim and fire together give "M AF", aim alone gives "A", and no permission gives an empty
// string, which the Markdown writer shows as "none".
std::string Permissions(const NodeClass& c) {
  std::string text;
  auto add = [&](bool on, const char* word) {
    if (on) text += (text.empty() ? "" : " ") + std::string(word);
  };
  add(c.allowMove, "M");
  if (c.allowAim && c.allowFire)
    add(true, "AF");
  else
    add(c.allowAim, "A"), add(c.allowFire, "F");
  add(c.allowCrouch, "Cr");
  return text;
}

json Results(const std::string& name, const std::vector<ResultParameter>& parameters) {
  // An unnamed result becomes JSON null, which a reader can tell from a named result with an empty
  // parameter list.
  if (name.empty()) return nullptr;
  json list = json::array();
  for (const ResultParameter& p : parameters)
    list.push_back({{"name", p.Name}, {"kind", ValueTypeName(p.Type)}, {"array", p.IsArray}});
  return {{"name", name}, {"parameters", std::move(list)}};
}

std::string JsonCatalogue() {
  json classes = json::array();
  for (const NodeClass* c : Sorted()) {
    const auto object = c->Create();
    json fields = json::array();
    for (const NodeField& f : c->fields) {
      json entry = {{"name", f.name}, {"field", FieldKindName(f.kind)}};
      if (!f.options.types.empty()) {
        json kinds = json::array();
        for (const AcceptedType& t : f.options.types)
          kinds.push_back({{"kind", ValueTypeName(t.type)}, {"arrays", t.acceptArrays}});
        entry["accepts"] = std::move(kinds);
      }
      entry["default"] = Default(*object, f);
      // Limits that don't apply are left out, so a missing key means there is no such limit.
      if (f.options.minimumCount) entry["minimumCount"] = f.options.minimumCount;
      // The first item is not a string, so the braces build a two-element array and not a key with
      // its value.
      if (f.options.hasRange) entry["range"] = {f.options.rangeMin, f.options.rangeMax};
      if (f.options.noConstant) entry["noConstant"] = true;
      if (f.options.onlyArithmeticType) entry["onlyArithmetic"] = true;
      fields.push_back(std::move(entry));
    }
    json record = {{"name", c->name},
                   {"kind", NodeKindName(c->kind)},
                   {"folder", c->folder},
                   {"description", c->description},
                   {"parameters", std::move(fields)}};
    if (c->kind == NodeKind::Action) {
      record["success"] = Results(c->successName, c->successParameters);
      record["failure"] = Results(c->failureName, c->failureParameters);
      record["immediate"] = c->immediate;
      record["permits"] = Permissions(*c);
    }
    if (c->kind == NodeKind::Extension) record["extensionClass"] = ExtensionClassName(c->extensionClass);
    if (c->isSave) record["save"] = true;
    classes.push_back(std::move(record));
  }
  return json{{"classes", std::move(classes)}}.dump(1) + "\n";
}

std::string MarkdownCatalogue() {
  std::string text = "# Graph AI catalogue\n\nWritten from the class declarations by `redoubt brain catalogue`.\n";
  NodeKind kind = NodeKind::Action;
  std::string folder;
  bool first = true;
  for (const NodeClass* c : Sorted()) {
    // The first flag forces a heading for the first class even when its kind equals the initial
    // value of kind.
    if (first || c->kind != kind) {
      kind = c->kind;
      text += std::string("\n## ") +
              (kind == NodeKind::Action       ? "Actions"
               : kind == NodeKind::Expression ? "Expressions"
                                              : "Extensions") +
              "\n";
      folder = "\n";  // no folder name: the next class opens its folder
      first = false;
    }
    // Classes without a folder sort first within their kind, so they come under one heading before
    // the named folders.
    if (c->folder != folder) {
      folder = c->folder;
      text += "\n### " + (folder.empty() ? std::string("Without a folder") : folder) + "\n";
    }
    text += "\n#### " + c->name + "\n\n" + c->description + "\n\n";
    if (c->kind == NodeKind::Action) {
      auto result = [](const std::string& name, const std::vector<ResultParameter>& ps) {
        if (name.empty()) return std::string("none");
        std::string t = "\"" + name + "\"";
        for (const ResultParameter& p : ps)
          t += " " + p.Name + " (" + ValueTypeName(p.Type) + (p.IsArray ? "[]" : "") + ")";
        return t;
      };
      text += "Success: " + result(c->successName, c->successParameters) +
              "; failure: " + result(c->failureName, c->failureParameters) + (c->immediate ? "; immediate" : "") +
              "; permits: " + (Permissions(*c).empty() ? "none" : Permissions(*c)) + "\n\n";
    }
    if (c->kind == NodeKind::Extension)
      text += std::string("Extension class: ") + ExtensionClassName(c->extensionClass) + "\n\n";
    // Whatever is written below this line is skipped for classes without parameters.
    if (c->fields.empty()) continue;
    const auto object = c->Create();
    text += "| Parameter | Accepts | Default | Limits |\n|---|---|---|---|\n";
    for (const NodeField& f : c->fields) {
      // Limits are joined with commas: a minimum of 2 on a field without constants reads "at least
      // 2, reference only". With no limits the cell stays empty.
      std::string limits;
      if (f.options.minimumCount) limits += "at least " + std::to_string(f.options.minimumCount);
      if (f.options.hasRange)
        limits += (limits.empty() ? "" : ", ") + Value(f.options.rangeMin).GetText(nullptr) + " to " +
                  Value(f.options.rangeMax).GetText(nullptr);
      if (f.options.noConstant) limits += (limits.empty() ? "" : ", ") + std::string("reference only");
      text += "| " + f.name + " | " + (f.options.types.empty() ? FieldKindName(f.kind) : Kinds(f.options)) + " | " +
              Default(*object, f) + " | " + limits + " |\n";
    }
  }
  return text;
}
}  // namespace

std::string Catalogue(CatalogueFormat format) {
  return format == CatalogueFormat::Json ? JsonCatalogue() : MarkdownCatalogue();
}

}  // namespace redoubt::ai
