#include "toolkit/qt/startup/qt_fonts_aside.h"

#include <fontconfig/fontconfig.h>

#include "toolkit/qt/startup/qt_quiet_thread.h"

namespace tk::qt {

namespace {

void* LoadFonts(void* /*unused*/) {
  static_cast<void>(FcInit());  // the toolkit's own call then finds the set in place
  return nullptr;
}

}  // namespace

// The thread takes no signal (the main thread handles them). Where it cannot be started, the
// toolkit loads the fonts itself, as it would anyway.
FontsLoadedAside::FontsLoadedAside() { started_ = StartQuietThread(thread_, LoadFonts); }

FontsLoadedAside::~FontsLoadedAside() { Join(); }

void FontsLoadedAside::Join() {
  if (started_) {
    pthread_join(thread_, nullptr);
    started_ = false;
  }
}

}  // namespace tk::qt
