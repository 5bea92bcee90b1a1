#include "toolkit/clipboard.h"

namespace tk {

template <typename Attempt>
bool PatientClipboard::Retry(Attempt attempt) {
  for (int i = 1; i < kAttempts; ++i) {
    if (attempt()) {
      return true;
    }
    retrying_ = true;  // what the window handles now may ask for another copy
    port_.Pause(kPause);
    retrying_ = false;
  }
  return attempt();
}

// A clear that fails is no failure of the copy: setting the text replaces every format too.
// Asked for while a copy retries, the clear is that copy's.
void PatientClipboard::Clear() {
  if (retrying_) {
    return;
  }
  newer_text_.reset();
  Retry([this] { return port_.TryClear(); });
}

// The alert means that the text did not land, so it sounds only then, and once for all the
// copies that joined this one.
void PatientClipboard::SetText(std::string_view text) {
  if (retrying_) {
    newer_text_ = std::string(text);
    return;
  }
  std::string wanted(text);
  const bool landed = Retry([this, &wanted] {
    if (newer_text_) {
      wanted = *newer_text_;
      newer_text_.reset();
    }
    return port_.TrySetText(wanted);
  });
  if (!landed) {
    port_.Alert();
  } else if (landed_) {
    landed_(wanted);
  }
}

}  // namespace tk
