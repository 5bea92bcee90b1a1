// The system's font set, loaded on a thread of its own while the toolkit starts: the window's
// first fonts need it, and loading it (the configuration, then every cache) is the longest
// single step between the toolkit's start and the window's first picture.
#pragma once

#include <pthread.h>

namespace tk::qt {

class FontsLoadedAside {
 public:
  FontsLoadedAside();
  ~FontsLoadedAside();
  FontsLoadedAside(const FontsLoadedAside&) = delete;
  FontsLoadedAside& operator=(const FontsLoadedAside&) = delete;

  // Waits until the font set is loaded; the first call only.
  void Join();

 private:
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace tk::qt
