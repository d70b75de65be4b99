/*
 * Gives a misuse report one of three outcomes: the innermost live MisuseCapture stores it,
 * otherwise the process aborts where MisuseAborts is true, otherwise it becomes an engine error
 * line.
 */
#include "platform/engine/misuse.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define REDOUBT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define REDOUBT_SANITIZED 1
#endif

namespace redoubt {
namespace {
MisuseCapture* gCapture = nullptr;
}

bool MisuseAborts() {
#if !defined(NDEBUG) || defined(REDOUBT_SANITIZED)
  return true;
#else
  return false;
#endif
}

void ReportMisuse(std::string_view text) {
  if (gCapture) {
    gCapture->reports_.emplace_back(text);
    return;
  }
  if (MisuseAborts()) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "misuse: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    std::abort();
  }
  EngineLog::Error("misuse: " + std::string(text));
}

MisuseCapture::MisuseCapture() : previous_(gCapture) { gCapture = this; }
MisuseCapture::~MisuseCapture() { gCapture = previous_; }

}  // namespace redoubt
