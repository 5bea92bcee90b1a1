/*
 * Blocks every signal around pthread_create, since a new thread inherits its creator's mask and so
 * never runs with one open.
 */
#include "toolkit/qt/startup/qt_quiet_thread.h"

#include <csignal>

namespace tk::qt {

bool StartQuietThread(pthread_t& thread, void* (*run)(void*), std::size_t stack) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);  // inherited by the new thread
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (stack != 0) {
    pthread_attr_setstacksize(&attributes, stack);
  }
  const bool started = pthread_create(&thread, &attributes, run, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  // Restored even when the thread did not start, or the caller would stay blocked.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

}  // namespace tk::qt
