#include "app/clipboard.h"

namespace tk {

template <typename Attempt>
bool PatientClipboard::Retry(Attempt attempt) {
  for (int i = 1; i < kAttempts; ++i) {
    if (attempt()) {
      return true;
    }
    port_.Pause(kPause);
  }
  return attempt();
}

// A copy is a Clear followed by a SetText; when both fail the alert sounds once.
void PatientClipboard::Alert() {
  if (!alerted_) {
    port_.Alert();
    alerted_ = true;
  }
}

void PatientClipboard::Clear() {
  alerted_ = false;
  if (!Retry([this] { return port_.TryClear(); })) {
    Alert();
  }
}

void PatientClipboard::SetText(std::string_view text) {
  if (!Retry([this, text] { return port_.TrySetText(text); })) {
    Alert();
  }
  alerted_ = false;
}

}  // namespace tk
