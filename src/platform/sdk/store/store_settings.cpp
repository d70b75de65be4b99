// Reading the store settings file (format in store_settings.h).
//
// The file is read into a fresh set of defaults and handed over only when every value fits, so a
// bad file never leaves half of its values behind.

#include "platform/sdk/store/store_settings.h"

#include <cmath>
#include <utility>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/reflect.h"

namespace redoubt::sdk {
namespace {

// The order must match the enumerators of PurchaseFailureReason, because positions are cast to
// enum values and back. "PaymentDeclined" is at index 5 here and has value 5 there; inserting a
// name in only one of the two would shift every later reason. The next two tables depend on their
// enums in the same way.
constexpr std::string_view kFailureNames[] = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown",
};
constexpr std::string_view kInitialiseNames[] = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
constexpr std::string_view kOutcomeNames[] = {"success", "cancelled", "failed", "deferred"};
// No enum stands behind this table: the index found is used only to fetch the text again for
// StoreSettings::store.
constexpr std::string_view kStores[] = {"GooglePlay", "AppleAppStore"};

constexpr double kLongestSeconds = 3600;
constexpr size_t kLongestId = 128;
constexpr size_t kLongestText = 256;

template <size_t N>
std::string Choices(const std::string_view (&names)[N]) {
  std::string out;
  // The separator is chosen by whether anything was written yet, so kStores gives "GooglePlay",
  // "AppleAppStore" with no leading comma.
  for (auto n : names) out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  return out;
}

template <size_t N>
int IndexOf(const std::string_view (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Product identifiers travel into receipts, logs and analytics: plain characters only.
bool PlainId(std::string_view id) {
  // The ranges are spelt out instead of using isalnum, so the locale has no say and bytes of
  // non-ASCII letters are refused. "com.redoubt.removeads" passes, while "remove-ads" fails at the
  // hyphen.
  if (id.empty() || id.size() > kLongestId) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}

// Collects errors while the values are read. A bad value does not stop the reading; its field
// keeps the default, and the non-empty list later makes ParseStoreSettings reject the whole file.
struct Reader {
  std::vector<std::string> errors;

  const VariantRecord* Record(const Variant& v, const FieldContext& at) {
    auto rec = v.as<VariantRecord>();
    if (!rec) at.Error(std::string("expects a record, got ") + Variant::TypeName(v.type()));
    return rec ? &*rec : nullptr;
  }

  bool Text(const Variant& v, const FieldContext& at, std::string& out, size_t longest = kLongestText) {
    // Reading into a local first means `out` keeps its previous value, normally the default, when
    // the type or the length is refused.
    std::string s;
    if (!Codec<std::string>::Read(v, s, at)) return false;
    if (s.size() > longest) {
      at.Error("expects a text of at most " + std::to_string(longest) + " characters");
      return false;
    }
    out = std::move(s);
    return true;
  }

  bool Id(const Variant& v, const FieldContext& at, std::string& out, bool allowEmpty) {
    std::string id;
    if (!Text(v, at, id, kLongestId)) return false;
    // An empty identifier passes only for callers that allow it. The remove-ads setting does,
    // since "" there means none is configured; catalogue and owned entries do not.
    if (!(allowEmpty && id.empty()) && !PlainId(id)) {
      at.Error("expects a product identifier of letters, digits, '.' and '_'");
      return false;
    }
    out = std::move(id);
    return true;
  }

  bool Flag(const Variant& v, const FieldContext& at, bool& out) {
    // The type is tested before the codec runs, so only a real true or false gets through,
    // whatever conversions the codec might offer.
    if (v.type() != Variant::Type::Bool) {
      at.Error(std::string("expects true or false, got ") + Variant::TypeName(v.type()));
      return false;
    }
    return Codec<bool>::Read(v, out, at);
  }

  bool Seconds(const Variant& v, const FieldContext& at, float& out) {
    double d = v.isNumber() ? v.toDouble() : -1;
    // The range is written as a negated "inside" test so that NaN, for which both comparisons are
    // false, is refused too.
    if (!v.isNumber() || !(d >= 0 && d <= kLongestSeconds)) {
      at.Error("expects seconds from 0 to 3600");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  template <class E, size_t N>
  bool Name(const Variant& v, const FieldContext& at, const std::string_view (&names)[N], E& out) {
    std::string name;
    if (!Codec<std::string>::Read(v, name, at)) return false;
    int i = IndexOf(names, name);
    if (i < 0) {
      at.Error("expects one of " + Choices(names));
      return false;
    }
    // The position becomes the value, so E must number its values from 0 in table order. A plain
    // int works as well, which is how the store name is read.
    out = static_cast<E>(i);
    return true;
  }

  // Fills `p` key by key in whatever order the record gives them; keys that are absent leave the
  // defaults of StoreProductSettings.
  void Product(const Variant& v, const FieldContext& at, StoreProductSettings& p) {
    const VariantRecord* rec = Record(v, at);
    if (!rec) return;
    bool hasId = false;
    for (auto& [key, value] : *rec) {
      FieldContext here = at.Member(key);
      if (key == "id") {
        hasId = Id(value, here, p.id, false);
      } else if (key == "price") {
        Text(value, here, p.price);
      } else if (key == "amount") {
        // Read independently of "price": nothing compares the two, so the file has to keep "$2.99"
        // and 2.99 in step.
        double d = value.isNumber() ? value.toDouble() : -1;
        if (!value.isNumber() || !(d >= 0 && d <= 100000))
          here.Error("expects a price from 0 to 100000");
        else
          p.amount = d;
      } else if (key == "currency") {
        std::string c;
        if (!Codec<std::string>::Read(value, c, here)) continue;
        // Only the form is checked, not whether the code exists: "USD" passes, "Usd" fails at its
        // second letter, and "" fails on length.
        bool iso = c.size() == 3;
        for (char ch : c) iso = iso && ch >= 'A' && ch <= 'Z';
        if (iso)
          p.currency = c;
        else
          here.Error("expects an ISO 4217 currency code of three capital letters");
      } else if (key == "title") {
        Text(value, here, p.title);
      } else if (key == "available") {
        Flag(value, here, p.available);
      } else if (key == "outcome") {
        Name(value, here, kOutcomeNames, p.outcome);
      } else if (key == "failure") {
        Name(value, here, kFailureNames, p.failure);
      } else {
        here.Error("unknown key of a product");
      }
    }
    // `errors` is shared by the whole file and only its first entry is reported. A missing id is
    // therefore added only when nothing else went wrong, which also avoids a second message for an
    // id that was present but refused.
    if (!hasId && errors.empty()) at.Error("a product needs an \"id\"");
  }

  void Products(const Variant& v, const FieldContext& at, StoreSettings& s) {
    auto list = v.as<VariantList>();
    if (!list) {
      at.Error(std::string("expects a list of products, got ") + Variant::TypeName(v.type()));
      return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      StoreProductSettings p;
      const FieldContext here = at.Index(i);
      Product((*list)[i], here, p);
      // `s.products` holds just the earlier entries at this point, so the error names the later of
      // two equal ids. An empty id means it was missing or refused, and is not compared.
      if (!p.id.empty() && s.Find(p.id)) {
        here.Member("id").Error("repeats the product \"" + p.id + "\"");
        continue;
      }
      s.products.push_back(std::move(p));
    }
  }

  void Owned(const Variant& v, const FieldContext& at, StoreSettings& s) {
    auto list = v.as<VariantList>();
    if (!list) {
      at.Error(std::string("expects a list of product identifiers, got ") + Variant::TypeName(v.type()));
      return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      std::string id;
      if (Id((*list)[i], at.Index(i), id, false)) s.owned.push_back(std::move(id));
    }
  }
};

}  // namespace

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  // A value outside the table gets the fallback name instead of reading past the array; a negative
  // one becomes a huge size_t and takes the same route.
  auto i = static_cast<size_t>(reason);
  return i < std::size(kFailureNames) ? kFailureNames[i] : "Unknown";
}

bool PurchaseFailureReasonFromName(std::string_view name, PurchaseFailureReason& out) {
  int i = IndexOf(kFailureNames, name);
  // `out` is written only for a known name, so a caller can preset its own default.
  if (i < 0) return false;
  out = static_cast<PurchaseFailureReason>(i);
  return true;
}

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
  auto i = static_cast<size_t>(reason);
  return i < std::size(kInitialiseNames) ? kInitialiseNames[i] : "PurchasingUnavailable";
}

std::string_view PurchaseOutcomeName(PurchaseOutcome outcome) {
  auto i = static_cast<size_t>(outcome);
  return i < std::size(kOutcomeNames) ? kOutcomeNames[i] : "success";
}

// A linear search that returns the first match. The pointer goes into `products`, so adding
// products may invalidate it.
const StoreProductSettings* StoreSettings::Find(std::string_view id) const {
  for (auto& p : products)
    if (p.id == id) return &p;
  return nullptr;
}

StoreProductSettings* StoreSettings::Find(std::string_view id) {
  for (auto& p : products)
    if (p.id == id) return &p;
  return nullptr;
}

// Works in stages: a syntax error returns at once, value errors are gathered over the whole
// document, and `out` is assigned only after the last check.
bool ParseStoreSettings(std::string_view text, const std::string& file, StoreSettings& out, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), file, json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Variant doc = detail::JsonToVariant(json);
  Reader r;
  // The contexts made from this root report into `r.errors`, which is what the final check looks
  // at.
  FieldContext root{file, "", &r.errors};
  StoreSettings s;
  const Variant* owned = nullptr;
  if (auto rec = doc.as<VariantRecord>()) {
    for (auto& [key, value] : *rec) {
      FieldContext here = root.Member(key);
      if (key == "store") {
        // Name leaves -1 in place when it refuses the text, so the default store stays and the
        // table is not indexed with it.
        int store = -1;
        r.Name(value, here, kStores, store);
        if (store >= 0) s.store = std::string(kStores[store]);
      } else if (key == "initialiseSeconds") {
        r.Seconds(value, here, s.initialiseSeconds);
      } else if (key == "initialiseFailure") {
        std::string name;
        if (!Codec<std::string>::Read(value, name, here)) continue;
        // An empty text means the store starts normally. The reason is left alone, as it has
        // meaning only together with `initialiseFails`.
        if (name.empty()) {
          s.initialiseFails = false;
        } else if (int i = IndexOf(kInitialiseNames, name); i >= 0) {
          s.initialiseFails = true;
          s.initialiseFailure = static_cast<InitializationFailureReason>(i);
        } else {
          here.Error("expects \"\" or one of " + Choices(kInitialiseNames));
        }
      } else if (key == "purchaseSeconds") {
        r.Seconds(value, here, s.purchaseSeconds);
      } else if (key == "deferredSeconds") {
        r.Seconds(value, here, s.deferredSeconds);
      } else if (key == "products") {
        r.Products(value, here, s);
      } else if (key == "owned") {
        // Only remembered here. If "owned" came before "products", the catalogue would still be
        // empty and every identifier would look unknown.
        owned = &value;
      } else if (key == "removeAdsProductId") {
        r.Id(value, here, s.removeAdsProductId, true);
      } else if (key == "billingBridgeClass") {
        r.Text(value, here, s.billingBridgeClass);
      } else {
        here.Error("unknown key of the store settings");
      }
    }
  } else {
    r.errors.push_back(file + ": expects a record of store settings at the top, got " + Variant::TypeName(doc.type()));
  }
  // Owned products are checked against the catalogue, wherever the file lists them.
  if (owned) {
    const FieldContext ownedAt = root.Member("owned");
    r.Owned(*owned, ownedAt, s);
    // `i` equals the file's index only if Owned refused no entry, since refused ones are not
    // appended. When one was refused, its error is already ahead in the list and is the one
    // reported.
    for (size_t i = 0; i < s.owned.size(); ++i)
      if (!s.Find(s.owned[i])) ownedAt.Index(i).Error("names no product of \"products\"");
  }
  if (!r.errors.empty()) {
    if (error) *error = r.errors.front();
    return false;
  }
  out = std::move(s);
  return true;
}

bool LoadStoreSettings(const std::string& path, StoreSettings& out, std::string* error) {
  std::string text;
  bool present = false;
  if (!Content::ReadOptionalFile(path, text, present, error)) return false;
  if (!present) {
    // A missing file overwrites `out` with the defaults, unlike a failed read or parse, which
    // leaves it as it was.
    out = StoreSettings{};
    return true;
  }
  return ParseStoreSettings(text, path, out, error);
}

}  // namespace redoubt::sdk
