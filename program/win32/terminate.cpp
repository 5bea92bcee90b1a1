// A GUI program has no console to print to when it must terminate, so the standard library's
// verbose terminate handler, which prints the exception's name and pulls in a 37 KB C++
// demangler to do it, is replaced by the plain abort it ends with anyway.
#include <cstdlib>

namespace __gnu_cxx {  // NOLINT(bugprone-reserved-identifier,cert-dcl58-cpp): the library's own
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }  // NOLINT
}  // namespace __gnu_cxx
