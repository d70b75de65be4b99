/*
 * Turns scenario JSON into a Scenario, checking its structure while copying it. LoadScenario reads
 * the file and hands the text to ParseScenario, which parses the JSON and lets a Parser walk the
 * resulting tree. Each check that finds a fault writes the shared error string through Fail and
 * returns false, and the callers pass that false straight up. The duration has to be read before
 * the steps, because each step's time is compared with it and with the step stored last. Object,
 * component and member names are only checked for being non-empty texts here; they are looked up
 * when the steps run.
 */
#include "app/scenario.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/input_steps.h"

namespace redoubt::app {
namespace {

using Json = nlohmann::ordered_json;

// Builds the dotted place used in errors: "prefs" and "ints" give "prefs.ints", while an empty
// place, the top level, gives the key alone.
std::string Member(const std::string& place, std::string_view key) {
  return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// Used for error messages only. The comparisons work on the doubles, so rounding to float here
// cannot change which steps are accepted.
std::string Number(double d) { return FormatFloat(static_cast<float>(d)); }

// Walks the document and stops at the first fault, keeping its place: a person fixes scenarios
// one error at a time, and the first fault often explains the later ones.
class Parser {
 public:
  Parser(const std::string& file, std::string& error) : file_(file), error_(error) {}

  bool Document(const Json& j, Scenario& out) {
    if (!j.is_object()) return Fail("", std::string("expects a scenario record {\"seconds\": ..., \"steps\": [...]}, got ") +
                                            j.type_name());
    // Checked before any value is read, so that a misspelt optional key is reported instead of
    // silently leaving its default in place.
    if (!Keys(j, "", {"description", "scene", "prefs", "seconds", "fps", "seed", "steps"})) return false;
    if (j.contains("description") && !j["description"].is_string()) return Expect("description", "a text", j["description"]);
    // The contains test must come first, here and below: operator[] on a const Json requires the
    // key to exist and does not add it.
    if (j.contains("scene")) {
      if (!Text(j["scene"], "scene", out.scene)) return false;
    }
    if (j.contains("prefs") && !Prefs(j["prefs"], out)) return false;

    if (!j.contains("seconds")) return Fail("seconds", "missing (real seconds to run)");
    if (!Seconds(j["seconds"], "seconds", out.seconds)) return false;
    if (j.contains("fps")) {
      // Read as 64 bits and range-checked before narrowing; otherwise 4294967356 would wrap to 60
      // and pass as a valid rate.
      int64_t fps = 0;
      if (!Integer(j["fps"], "fps", fps)) return false;
      if (fps < 1 || fps > 1000) return Fail("fps", "expects 1 to 1000 frames per second, got " + std::to_string(fps));
      out.fps = static_cast<int>(fps);
    }
    if (j.contains("seed")) {
      const Json& seed = j["seed"];
      // The JSON library stores non-negative integers as unsigned, so an integer that reaches the
      // second branch is negative. Integer() is not used because it would refuse seeds above
      // INT64_MAX.
      if (seed.is_number_unsigned())
        out.seed = seed.get<uint64_t>();
      else if (seed.is_number_integer())
        return Fail("seed", "expects an integer >= 0, got " + seed.dump());
      else
        return Expect("seed", "an integer >= 0", seed);
    }
    if (j.contains("steps") && !Steps(j["steps"], out)) return false;
    return true;
  }

 private:
  // Returns false in every case, so a check can report and leave in one statement. A fault at the
  // top level has an empty place, which drops out of the text along with its colon.
  bool Fail(const std::string& place, const std::string& message) {
    error_ = file_ + ": " + (place.empty() ? "" : place + ": ") + message;
    return false;
  }
  bool Expect(const std::string& place, const char* what, const Json& got) {
    return Fail(place, std::string("expects ") + what + ", got " + got.type_name());
  }

  bool Keys(const Json& record, const std::string& place, std::initializer_list<std::string_view> allowed) {
    // ordered_json keeps the order of the file, so the key reported is the first unknown one as
    // written.
    for (auto it = record.begin(); it != record.end(); ++it) {
      bool known = false;
      for (auto a : allowed) known = known || it.key() == a;
      if (known) continue;
      std::string list;
      for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      return Fail(Member(place, it.key()), "unknown key (expected one of: " + list + ")");
    }
    return true;
  }

  bool Text(const Json& v, const std::string& place, std::string& out) {
    if (!v.is_string()) return Expect(place, "a text", v);
    out = v.get<std::string>();
    if (out.empty()) return Fail(place, "expects a text that is not empty");
    return true;
  }

  bool Integer(const Json& v, const std::string& place, int64_t& out) {
    // Must precede the conversion: a value above INT64_MAX also counts as an integer and would
    // turn negative in get<int64_t>. A number written with a fraction, such as 2.0, is refused by
    // the next check.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) return Fail(place, "is out of range");
    if (!v.is_number_integer()) return Expect(place, "an integer", v);
    out = v.get<int64_t>();
    return true;
  }

  bool Seconds(const Json& v, const std::string& place, double& out) {
    if (!v.is_number()) return Expect(place, "seconds as a number", v);
    out = v.get<double>();
    if (!std::isfinite(out) || out < 0) return Fail(place, "expects seconds >= 0, got " + v.dump());
    return true;
  }

  bool Prefs(const Json& prefs, Scenario& out) {
    if (!prefs.is_object()) return Expect("prefs", "a record of \"ints\", \"floats\" and \"strings\"", prefs);
    if (!Keys(prefs, "prefs", {"ints", "floats", "strings"})) return false;
    // Sections are visited in this fixed order whatever their order in the file, which also
    // decides which of several faults is reported.
    for (const char* section : {"ints", "floats", "strings"}) {
      if (!prefs.contains(section)) continue;
      const Json& part = prefs[section];
      std::string place = Member("prefs", section);
      if (!part.is_object()) return Expect(place, "a record of key: value", part);
      for (auto it = part.begin(); it != part.end(); ++it) {
        const Json& v = it.value();
        std::string at = Member(place, it.key());
        // The first letter tells the sections apart and anything else is taken as strings, so a
        // further section would need its own branch here.
        if (section[0] == 'i') {
          int64_t n = 0;
          if (!Integer(v, at, n)) return false;
          if (n < INT32_MIN || n > INT32_MAX) return Fail(at, "is out of the integer range of a preference");
          out.prefInts.emplace_back(it.key(), static_cast<int>(n));
        } else if (section[0] == 'f') {
          if (!v.is_number()) return Expect(at, "a number", v);
          // A value beyond float range would be stored as infinity, which the preference file
          // cannot hold: the next start would find the file unreadable.
          if (!std::isfinite(v.get<float>())) return Fail(at, "is out of the range of a float preference");
          out.prefFloats.emplace_back(it.key(), v.get<float>());
        } else {
          // Text() is not used because a preference, unlike a name, may be an empty string.
          if (!v.is_string()) return Expect(at, "a text", v);
          out.prefStrings.emplace_back(it.key(), v.get<std::string>());
        }
      }
    }
    return true;
  }

  bool Steps(const Json& steps, Scenario& out) {
    if (!steps.is_array()) return Expect("steps", "a list of steps", steps);
    for (size_t i = 0; i < steps.size(); ++i) {
      const Json& s = steps[i];
      std::string place = "steps[" + std::to_string(i) + "]";
      if (!s.is_object()) return Expect(place, "a step record {\"at\": ..., \"call\"|\"read\"|\"set\": {...}}", s);
      // An input step: "at" and one input kind, whose record the input layer checks when it runs.
      if (s.size() == 2 && s.contains("at")) {
        // With two keys, one of them "at", the iterator lands on the other in either order. A pair
        // such as "at" and "call" also gets here, but is no input kind and falls through to the
        // general form below.
        auto it = s.begin();
        if (it.key() == "at") ++it;
        if (IsInputStepKind(it.key())) {
          ScenarioStep step;
          if (!Seconds(s["at"], Member(place, "at"), step.at)) return false;
          // Must run before the push_back, while the last stored step is still the previous one.
          if (!Order(step, place, out)) return false;
          step.kind = StepKind::Input;
          // An input step keeps its kind in member and its whole record in value; object and
          // component stay empty.
          step.member = it.key();
          step.hasValue = true;
          step.value = detail::JsonToVariant(it.value());
          out.steps.push_back(std::move(step));
          continue;
        }
      }
      // A misspelt input kind ends up here too and is reported as an unknown key.
      if (!Keys(s, place, {"at", "call", "read", "set"})) return false;

      ScenarioStep step;
      if (!s.contains("at")) return Fail(Member(place, "at"), "missing (real seconds since start)");
      if (!Seconds(s["at"], Member(place, "at"), step.at)) return false;
      if (!Order(step, place, out)) return false;

      // Only a count of one goes on: a step with "at" alone gives 0, one with both "call" and
      // "read" gives 2. The last branch below can therefore take "set" for granted.
      int actions = 0;
      for (const char* kind : {"call", "read", "set"}) actions += s.contains(kind) ? 1 : 0;
      if (actions != 1) return Fail(place, "expects exactly one of \"call\", \"read\" or \"set\"");
      if (s.contains("call")) {
        step.kind = StepKind::Call;
        if (!Action(s["call"], Member(place, "call"), "method", "arg", false, step)) return false;
      } else if (s.contains("read")) {
        step.kind = StepKind::Read;
        // Without a value key, a "value" inside a read is refused as unknown rather than ignored.
        if (!Action(s["read"], Member(place, "read"), "field", nullptr, false, step)) return false;
      } else {
        step.kind = StepKind::Set;
        if (!Action(s["set"], Member(place, "set"), "field", "value", true, step)) return false;
      }
      out.steps.push_back(std::move(step));
    }
    return true;
  }

  // Steps run in order, within the run.
  bool Order(const ScenarioStep& step, const std::string& place, const Scenario& out) {
    // Equal times are allowed: after a step at 2, another at 2 passes and one at 1.5 fails. The
    // run loop relies on this order, as it waits on one step at a time.
    if (!out.steps.empty() && step.at < out.steps.back().at)
      return Fail(Member(place, "at"), Number(step.at) + " is earlier than the step before it (" +
                                           Number(out.steps.back().at) + "); steps run in order");
    if (step.at > out.seconds)
      return Fail(Member(place, "at"), Number(step.at) + " is after the end of the run (seconds: " + Number(out.seconds) + ")");
    return true;
  }

  // The body of one action: object, component, the member (method or field) and, where the kind
  // has one, its value (optional for a call's argument, required for a set).
  bool Action(const Json& body, const std::string& place, const char* memberKey, const char* valueKey, bool valueRequired,
              ScenarioStep& step) {
    if (!body.is_object()) return Expect(place, "a record", body);
    // Two calls, because the allowed names become string_views and one must not be built from a
    // null pointer.
    if (valueKey ? !Keys(body, place, {"object", "component", memberKey, valueKey})
                 : !Keys(body, place, {"object", "component", memberKey}))
      return false;
    for (const char* key : {"object", "component", memberKey})
      if (!body.contains(key)) return Fail(Member(place, key), "missing");
    if (!Text(body["object"], Member(place, "object"), step.object)) return false;
    if (!Text(body["component"], Member(place, "component"), step.component)) return false;
    if (!Text(body[memberKey], Member(place, memberKey), step.member)) return false;
    // An explicit null counts as given: it sets hasValue and stores a null value. That is how a
    // set can clear a reference, while leaving "value" out is an error.
    if (valueKey && body.contains(valueKey)) {
      step.hasValue = true;
      step.value = detail::JsonToVariant(body[valueKey]);
    } else if (valueRequired) {
      return Fail(Member(place, valueKey), "missing (null sets none)");
    }
    return true;
  }

  // Both refer to the caller's strings, which must outlive the parser.
  const std::string& file_;
  std::string& error_;
};

}  // namespace

// The words appear in the text of failed steps; for the first three kinds they are also the JSON
// keys.
const char* StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::Call: return "call";
    case StepKind::Read: return "read";
    case StepKind::Set: return "set";
    case StepKind::Input: return "input";
  }
  return "call";
}

bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error) {
  // Prefs and steps are appended, so a reused Scenario has to be emptied first. For the same
  // reason `file` must not refer to out.file, which this clears.
  out = Scenario{};
  out.file = file;
  Json j;
  if (!detail::ParseJson(std::string(text), file, j, error)) return false;
  return Parser(file, error).Document(j, out);
}

bool LoadScenario(const std::string& path, Scenario& out, std::string& error) {
  std::string text;
  if (!Content::ReadFile(path, text, &error)) return false;
  return ParseScenario(text, path, out, error);
}

}  // namespace redoubt::app
