/*
 * Runs review requests and launches as timed operations kept in one static state. Each call queues
 * an entry with a due time and hands the caller a shared operation to poll; the BeginFrame system
 * settles the entries that have come due. A successful request leaves its info id in a set and a
 * launch takes it out again, so a request must settle before its info can be launched. Settings
 * come from the content folder at the first request after a reset, unless they were set directly.
 */
#include "platform/sdk/review/review_sdk.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt::sdk {
namespace {

// `op` is the same object the caller holds, so filling it in Complete is how the caller learns the
// outcome.
struct Pending {
  double at = 0;
  bool launch = false;
  std::shared_ptr<ReviewOperation> op;
};

struct State {
  ReviewSettings settings;
  bool settingsRead = false;
  std::vector<Pending> pending;
  std::set<int> grantedInfos;  // infos handed out by successful requests
  // Raised before use, so the first id is 1 and 0 stays free to mean no info.
  int lastInfo = 0;
  int requests = 0, launches = 0, shown = 0;
};

State& S() {
  static State s;
  return s;
}

double Now() { return Time::clock().unscaledTime; }

// The codes a settings file may name, in the order an error message lists them. A new code needs
// an entry here as well as in ReviewErrorName.
constexpr ReviewErrorCode kCodes[] = {ReviewErrorCode::NoError,         ReviewErrorCode::StoreNotFound,
                                      ReviewErrorCode::InvalidRequest,  ReviewErrorCode::InternalError,
                                      ReviewErrorCode::OperationFailed, ReviewErrorCode::NoNetwork};

void EnsureSettings() {
  State& s = S();
  if (s.settingsRead) return;
  // Set before the read, so a missing or malformed file is not tried, or its error logged, again
  // at each request.
  s.settingsRead = true;
  const std::string path = Content::Path("review.json");
  std::string text, error;
  bool present = false;
  if (!Content::ReadOptionalFile(path, text, present, &error)) {
    EngineLog::Error(error);  // there but unreadable: the defaults, and said
    return;
  }
  if (!present) return;  // no file: the defaults
  ReviewSettings read;
  if (ReadReviewSettings(text, path, read, error))
    s.settings = read;
  else
    EngineLog::Error(error);
}

void Report(std::string_view event, ReviewErrorCode error) {
  const std::string name(ReviewErrorName(error));
  if (Trace::IsListening()) Trace::Write("review", {{"event", event}, {"error", name}});
  EngineLog::Info("review: " + std::string(event) + " (" + name + ")");
}

void Complete(Pending& p) {
  State& s = S();
  ReviewOperation& op = *p.op;
  if (!p.launch) {
    // The network is looked at when the request settles, not when it was made, and being
    // unreachable overrides the configured requestError.
    op.error = Application::internetReachability() == NetworkReachability::NotReachable ? ReviewErrorCode::NoNetwork
                                                                                        : s.settings.requestError;
    if (op.error == ReviewErrorCode::NoError) {
      op.result.id = ++s.lastInfo;
      s.grantedInfos.insert(op.result.id);
    }
    op.isDone = true;
    Report("request completed", op.error);
    return;
  }
  op.error = s.settings.launchError;
  op.isDone = true;
  if (op.error == ReviewErrorCode::NoError) ++s.shown;
  Report("launch completed", op.error);
}

void Tick() {
  State& s = S();
  if (s.pending.empty()) return;
  const double now = Now();
  // Earlier times first; equal times in the order they were asked for.
  std::stable_sort(s.pending.begin(), s.pending.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
  std::vector<Pending> due;
  // An entry due exactly now counts as due: with times 1.0, 2.0 and 2.5 at now = 2.0, the split
  // falls on 2.5 and the first two complete.
  auto split = std::find_if(s.pending.begin(), s.pending.end(), [now](const Pending& p) { return p.at > now; });
  due.assign(s.pending.begin(), split);
  // The due entries leave the queue before any is completed, so the loop below does not depend on
  // `pending` staying unchanged.
  s.pending.erase(s.pending.begin(), split);
  for (auto& p : due) Complete(p);
}

struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::BeginFrame, [](float) { Tick(); });
    World::AddResetListener([] { Review::Reset(); });
  }
};
const Binding kBinding;

}  // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::InternalError:
      return "InternalError";
    case ReviewErrorCode::OperationFailed:
      return "OperationFailed";
    case ReviewErrorCode::NoNetwork:
      return "NoNetwork";
  }
  return "Unknown";
}

bool ReadReviewSettings(std::string_view text, const std::string& file, ReviewSettings& out, std::string& error) {
  nlohmann::ordered_json j;
  if (!detail::ParseJson(std::string(text), file, j, error)) return false;
  if (!j.is_object()) {
    error = file + ": expects an object, got " + j.type_name();
    return false;
  }
  // Starts from the caller's values, so omitted keys keep them, and an error halfway leaves `out`
  // untouched.
  ReviewSettings read = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const auto& v = it.value();
    const std::string at = file + ": " + key + ": ";
    if (key == "requestError" || key == "launchError") {
      ReviewErrorCode* target = key == "requestError" ? &read.requestError : &read.launchError;
      bool found = false;
      if (v.is_string())
        for (ReviewErrorCode c : kCodes)
          if (ReviewErrorName(c) == v.get<std::string>()) {
            *target = c;
            found = true;
          }
      if (!found) {
        std::string names;
        for (ReviewErrorCode c : kCodes) names += (names.empty() ? "" : ", ") + std::string(ReviewErrorName(c));
        error = at + "expects one of " + names;
        return false;
      }
    } else if (key == "requestSeconds" || key == "launchSeconds") {
      // is_number comes first because get<double> throws on a text.
      if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 3600)) {
        error = at + "expects seconds from 0 to 3600";
        return false;
      }
      (key == "requestSeconds" ? read.requestSeconds : read.launchSeconds) = v.get<double>();
    } else {
      error = at + "unknown key";
      return false;
    }
  }
  out = read;
  return true;
}

std::shared_ptr<const ReviewOperation> ReviewManager::RequestReviewFlow() {
  EnsureSettings();
  State& s = S();
  ++s.requests;
  auto op = std::make_shared<ReviewOperation>();
  // Asked for at 10.0 with the default 0.2, a request settles in the first frame at 10.2 or later.
  // The max covers negative seconds, which SetSettings does not check.
  s.pending.push_back({Now() + std::max(0.0, s.settings.requestSeconds), false, op});
  if (Trace::IsListening()) Trace::Write("review", {{"event", "request"}});
  return op;
}

std::shared_ptr<const ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  State& s = S();
  ++s.launches;
  auto op = std::make_shared<ReviewOperation>();
  // An info is good for one launch: the store hands out a fresh one per request.
  if (s.grantedInfos.erase(info.id) == 0) {
    // Nothing was erased: the id was never granted, or an earlier launch used it up, even one that
    // then failed.
    op->error = ReviewErrorCode::InvalidRequest;
    op->isDone = true;
    Report("launch refused", op->error);
    return op;
  }
  s.pending.push_back({Now() + std::max(0.0, s.settings.launchSeconds), true, op});
  if (Trace::IsListening()) Trace::Write("review", {{"event", "launch"}});
  return op;
}

namespace Review {
void SetSettings(const ReviewSettings& settings) {
  S().settings = settings;
  S().settingsRead = true;
}
// Does not read the file, so before the first request this gives the defaults.
const ReviewSettings& Settings() { return S().settings; }
int RequestCount() { return S().requests; }
int LaunchCount() { return S().launches; }
int ShownCount() { return S().shown; }
// Pending operations are dropped unsettled: a caller still holding one sees isDone stay false.
void Reset() { S() = State{}; }
}  // namespace Review

}  // namespace redoubt::sdk
