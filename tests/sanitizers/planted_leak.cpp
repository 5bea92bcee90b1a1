// A leak planted in the copy button's handler, for the build that proves the leak check sees
// the program's own leaks. The linker sends the program's calls of tk::Chr here (--wrap), so
// the memory is lost below Form1::Clip_Click, called from the toolkit's event loop as every
// handler is.
#include <cstdint>
#include <string>

// The symbol names are those the linker's --wrap gives tk::Chr (see tests/CMakeLists.txt).
std::string RealChr(std::int32_t code) __asm__("__real__ZN2tk3ChrB5cxx11Ei");
std::string LeakingChr(std::int32_t code) __asm__("__wrap__ZN2tk3ChrB5cxx11Ei");

// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks): the leak is what this build is for.
std::string LeakingChr(std::int32_t code) {
  char* volatile lost = new char[64];
  lost[0] = 1;
  return RealChr(code);
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
