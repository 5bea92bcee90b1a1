// The start-up's helper threads: each takes no signal, so that the main thread handles them all
// (a signal ends the program there, with what it started).
#pragma once

#include <pthread.h>

#include <cstddef>

namespace tk::qt {

// Starts `run` on a new thread with every signal blocked, on a stack of `stack` bytes (0: the
// system's default). False when the thread could not be started.
bool StartQuietThread(pthread_t& thread, void* (*run)(void*), std::size_t stack = 0);

}  // namespace tk::qt
