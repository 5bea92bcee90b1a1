// Start-up: the toolkit's application with Form1 as its one window, and nothing else.
#include "program/form1.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/startup/qt_startup.h"

int main(int argc, char** argv) {
  // The program takes no command line: the toolkit is given only the program's name.
  static char name[] = "hueplate";
  int toolkit_argc = 1;
  char* toolkit_argv[] = {argc > 0 ? argv[0] : name, nullptr};
  const auto application = tk::qt::OpenApplication(toolkit_argc, toolkit_argv, Form1Design().words);

  tk::qt::QtWindow window(Form1Design());
  Form1 form(window);
  return window.Run(form);
}
