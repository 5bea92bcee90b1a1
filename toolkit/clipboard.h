// The system clipboard as the program sees it, over what a backend can do once.
//
// Another program may hold the clipboard for a moment (on Windows it is locked while anyone has
// it open). A copy must then neither fail silently nor freeze the window, so each operation is
// tried again for a short while, with the window kept alive between tries, and when the text
// still has not landed the platform's alert sounds: the user hears that nothing was copied.
//
// The window answers the user between tries, so more copies may be asked for meanwhile. They
// join the copy that is retrying: its next try puts the newest text, it keeps to its own time,
// and it sounds at most one alert for all of them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/toolkit.h"

namespace tk {

// One attempt at each clipboard operation, as a backend provides it.
class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  virtual bool TryClear() = 0;                         // true when every format is gone
  virtual bool TrySetText(std::string_view text) = 0;  // true when the clipboard holds it
  // Waits, handling the window's events meanwhile, user input included.
  virtual void Pause(std::chrono::milliseconds duration) = 0;
  virtual void Alert() = 0;  // the platform's standard alert sound
};

class PatientClipboard final : public Clipboard {
 public:
  // Each operation gets `attempts` tries with `pause` between them.
  static constexpr int kAttempts = 20;
  static constexpr std::chrono::milliseconds kPause{25};

  explicit PatientClipboard(ClipboardPort& port) : port_(port) {}

  // Told each text that lands on the clipboard (not one that did not: the alert says that).
  using Landed = std::function<void(std::string_view text)>;
  void SetLanded(Landed landed) { landed_ = std::move(landed); }

  void Clear() override;
  void SetText(std::string_view text) override;

 private:
  template <typename Attempt>
  bool Retry(Attempt attempt);

  ClipboardPort& port_;
  bool retrying_ = false;                  // a copy is waiting between two tries
  std::optional<std::string> newer_text_;  // the text of a copy asked for meanwhile
  Landed landed_;
};

}  // namespace tk
