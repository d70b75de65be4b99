// Reading device and application facts from a services file (format in device.h).
//
// The file is read into a fresh set of defaults (a file describes the whole device) and committed
// only when every value fits, so a bad file never leaves half of its values behind.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/device.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

// Reads the sections into a DeviceFacts and gathers errors instead of stopping. The value readers
// return false on a misfit and leave a scalar target untouched; the section readers carry on with
// the next key. The caller must look at `errors` before it uses the facts, which may be partly
// filled.
struct Reader {
  // Filled through the FieldContext objects, which are given a pointer to it, so it must outlive
  // them. Empty means that everything fitted.
  std::vector<std::string> errors;

  bool Text(const Variant& v, const FieldContext& at, std::string& out) {
    return Codec<std::string>::Read(v, out, at);
  }

  // Numbers are checked as doubles before they are converted, so that no value out of range is
  // ever cast.
  bool Number(const Variant& v, const FieldContext& at, double& out) {
    if (!v.isNumber()) {
      at.Error(std::string("expects a number, got ") + Variant::TypeName(v.type()));
      return false;
    }
    out = v.toDouble();
    return true;
  }

  // Both bounds are inclusive. They are compared as doubles, which is exact for the largest one
  // used here, 2^50, since doubles hold whole numbers exactly up to 2^53.
  template <class N>
  bool Whole(const Variant& v, const FieldContext& at, N lo, N hi, N& out) {
    double d = 0;
    if (!Number(v, at, d)) return false;
    // The negated range test also refuses NaN, and the floor test refuses fractions such as 1.5.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::floor(d)) {
      at.Error("expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return false;
    }
    out = static_cast<N>(d);
    return true;
  }

  bool Battery(const Variant& v, const FieldContext& at, float& out) {
    double d = 0;
    if (!Number(v, at, d)) return false;
    // -1 is matched exactly: -0.5 is refused, while 0 and 1 both pass.
    if (!(d == -1.0 || (d >= 0.0 && d <= 1.0))) {
      at.Error("expects a level from 0 to 1, or -1 when unknown");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool Dpi(const Variant& v, const FieldContext& at, float& out) {
    double d = 0;
    if (!Number(v, at, d)) return false;
    // Zero is refused and 100000 accepted; NaN fails the comparison and is refused as well.
    if (!(d > 0.0 && d <= 100000.0)) {
      at.Error("expects a number of dots per inch above 0 and up to 100000");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  // Enumerations by name only: a number could name no member at all.
  template <class E>
  bool Named(const Variant& v, const FieldContext& at, E& out) {
    const EnumInfo* info = EnumRegistry::Find(typeid(E));
    auto name = v.as<std::string>();
    // A value that is no text, an enumeration that is not registered and an unknown name all end
    // up as null here and share the error below. The list of names in it is empty when the
    // enumeration is not registered.
    const int64_t* value = name && info ? info->ValueOf(*name) : nullptr;
    if (!value) {
      std::string names;
      if (info)
        for (auto& [n, x] : info->values) names += (names.empty() ? "" : ", ") + n;
      at.Error("expects one of " + names);
      return false;
    }
    out = static_cast<E>(*value);
    return true;
  }

  // Stops at the first element that is no number, so `out` may be partly written; use it only when
  // this returns true.
  bool Rectangle(const Variant& v, const FieldContext& at, double out[4]) {
    auto list = v.as<VariantList>();
    if (!list || list->size() != 4) {
      at.Error("expects [x, y, width, height]");
      return false;
    }
    for (size_t i = 0; i < 4; ++i)
      if (!Number((*list)[i], at.Index(i), out[i])) return false;
    return true;
  }

  // Unknown keys are errors, so a misspelt key fails the load instead of quietly leaving a default
  // in place.
  void UnknownKey(const FieldContext& at, const std::string& section) { at.Error("unknown key of \"" + section + "\""); }

  void Screen(const Variant& v, const FieldContext& at, DeviceFacts& f) {
    auto rec = v.as<VariantRecord>();
    if (!rec) {
      at.Error(std::string("expects a record, got ") + Variant::TypeName(v.type()));
      return;
    }
    // Points into the record, which stays alive until the function returns. The area is only noted
    // in the loop, because "width" and "height" may come after it.
    const Variant* safe = nullptr;
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "width")
        Whole<int>(value, here, 1, 16384, f.screenWidth);
      else if (key == "height")
        Whole<int>(value, here, 1, 16384, f.screenHeight);
      else if (key == "dpi")
        Dpi(value, here, f.dpi);
      else if (key == "safeArea")
        safe = &value;
      else
        UnknownKey(here, "screen");
    }
    // Without the key, `hasSafeArea` and `safeArea` keep their defaults.
    if (!safe) return;
    // The safe area is checked against the screen of the same file, whatever the key order.
    FieldContext here = at.Member("safeArea");
    double r[4];
    if (!Rectangle(*safe, here, r)) return;
    // On a 1080x1920 screen [0, 100, 1080, 1820] just fits, as 100 + 1820 = 1920; a height of 1821
    // is refused. If the width or height itself was refused, the comparison uses the default still
    // in `f`, which may add a second error after the first.
    if (!(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= f.screenWidth &&
          r[1] + r[3] <= f.screenHeight)) {
      here.Error("expects a rectangle of positive size inside the " + std::to_string(f.screenWidth) + "x" +
                 std::to_string(f.screenHeight) + " screen");
      return;
    }
    // Set only after the checks, so the flag never goes with a rectangle that was refused.
    f.hasSafeArea = true;
    f.safeArea = {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3])};
  }

  void Device(const Variant& v, const FieldContext& at, DeviceFacts& f) {
    auto rec = v.as<VariantRecord>();
    if (!rec) {
      at.Error(std::string("expects a record, got ") + Variant::TypeName(v.type()));
      return;
    }
    // The readers' results are ignored on purpose: a misfit is already in `errors`, and the
    // remaining keys are still read.
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "operatingSystem")
        Text(value, here, f.operatingSystem);
      else if (key == "deviceModel")
        Text(value, here, f.deviceModel);
      else if (key == "systemMemorySize")
        Whole<int>(value, here, 0, 1 << 30, f.systemMemorySize);
      else if (key == "graphicsMemorySize")
        Whole<int>(value, here, 0, 1 << 30, f.graphicsMemorySize);
      else if (key == "batteryLevel")
        Battery(value, here, f.batteryLevel);
      else if (key == "internetReachability")
        Named(value, here, f.internetReachability);
      else if (key == "managedMemory")
        Whole<int64_t>(value, here, 0, int64_t{1} << 50, f.managedMemory);
      else if (key == "screen")
        Screen(value, here, f);
      else
        UnknownKey(here, "device");
    }
  }

  // Works as Device does: one misfit does not end the section, and a key that is not given keeps
  // its default.
  void Application(const Variant& v, const FieldContext& at, DeviceFacts& f) {
    auto rec = v.as<VariantRecord>();
    if (!rec) {
      at.Error(std::string("expects a record, got ") + Variant::TypeName(v.type()));
      return;
    }
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "platform")
        Named(value, here, f.platform);
      else if (key == "version")
        Text(value, here, f.version);
      else if (key == "productName")
        Text(value, here, f.productName);
      else if (key == "identifier")
        Text(value, here, f.identifier);
      else
        UnknownKey(here, "application");
    }
  }
};

}  // namespace

// Parses, reads into a local DeviceFacts and commits at the very end. Each earlier return leaves
// the current device facts as they were. A section that is absent is no error; its facts take
// their defaults, not the values of an earlier load.
bool LoadServicesFromText(std::string_view text, const std::string& file, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), file, json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Variant doc = detail::JsonToVariant(json);
  auto rec = doc.as<VariantRecord>();
  if (!rec) {
    if (error) *error = file + ": expects a record of sections at the top, got " + Variant::TypeName(doc.type());
    return false;
  }
  Reader r;
  // Holds a pointer to the reader's error list, so `r` has to be declared before it. The contexts
  // made with Member and Index report into the same list.
  const FieldContext root(file, "", &r.errors);
  DeviceFacts facts;
  for (auto& [key, value] : *rec) {
    if (key == "device")
      r.Device(value, root.Member(key), facts);
    else if (key == "application")
      r.Application(value, root.Member(key), facts);
    // Other sections belong to the services that read them.
  }
  // Only the first error is passed on. Errors come in the order of reading, so one about the safe
  // area follows those of the other screen keys, even if it stands first in the file.
  if (!r.errors.empty()) {
    if (error) *error = r.errors.front();
    return false;
  }
  SetDeviceFacts(facts);
  return true;
}

// The path doubles as the file name in the error messages. When the file cannot be read, ReadFile
// is left to fill in the error and nothing changes.
bool LoadServices(const std::string& path, std::string* error) {
  std::string text;
  if (!Content::ReadFile(path, text, error)) return false;
  return LoadServicesFromText(text, path, error);
}

// The file is optional: when it does not exist this succeeds and leaves the current facts alone. A
// file that exists but does not fit is a failure.
bool LoadDefaultServices(std::string* error) {
  const std::string path = Content::Path("services.json");
  std::error_code ec;
  // The overload taking an error_code returns false instead of throwing when the path cannot be
  // examined, which counts as no file here.
  if (!std::filesystem::exists(path, ec)) return true;
  return LoadServices(path, error);
}

}  // namespace redoubt
