// Preloaded into the program: the system refuses anonymous memory files (memfd_create), as a
// kernel before 3.17 does, or a sandbox that filters the call. Qt's Wayland platform then makes
// its windows' shared buffers as files in the runtime folder, and asks for that folder to do so.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

extern "C" {

int memfd_create(const char* /*name*/, unsigned /*flags*/) {
  errno = ENOSYS;
  return -1;
}

// The call made by number (as Qt makes it); every other number passes through, with the six
// arguments a system call can have.
long syscall(long number, ...) {  // NOLINT(cert-dcl50-cpp): the C library's own signature
  if (number == SYS_memfd_create) {
    errno = ENOSYS;
    return -1;
  }
  va_list args;
  va_start(args, number);
  long a[6];
  for (long& arg : a) {
    arg = va_arg(args, long);
  }
  va_end(args);
  using Syscall = long (*)(long, ...);
  static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
  return next(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
}
