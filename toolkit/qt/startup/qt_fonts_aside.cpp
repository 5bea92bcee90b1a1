#include "toolkit/qt/startup/qt_fonts_aside.h"

#include <fontconfig/fontconfig.h>

#include <csignal>

namespace tk::qt {

namespace {

void* LoadFonts(void* /*unused*/) {
  static_cast<void>(FcInit());  // the toolkit's own call then finds the set in place
  return nullptr;
}

}  // namespace

// The thread takes no signal (the main thread handles them). Where it cannot be started, the
// toolkit loads the fonts itself, as it would anyway.
FontsLoadedAside::FontsLoadedAside() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  started_ = pthread_create(&thread_, nullptr, LoadFonts, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

FontsLoadedAside::~FontsLoadedAside() { Join(); }

void FontsLoadedAside::Join() {
  if (started_) {
    pthread_join(thread_, nullptr);
    started_ = false;
  }
}

}  // namespace tk::qt
