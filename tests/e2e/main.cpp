// Entry of the end-to-end suite. The program under test is a parameter, so the same tests
// drive the Linux build and the Windows build under Wine:
//
//   e2e_tests --hueplate-command="COMMAND LINE" [--hueplate-platform=wine]
//             [--hueplate-hold-clipboard="COMMAND LINE"] [--hueplate-reference="COMMAND LINE"]
//             [--hueplate-paste-box="COMMAND LINE"] [--hueplate-window-manager="COMMAND LINE"]
//             [--hueplate-msaa-client="COMMAND LINE"] [--hueplate-startup-fault="COMMAND LINE"]
//             [--hueplate-sanitized]
//             [GoogleTest flags]
//
// Without --hueplate-command the HUEPLATE_COMMAND environment variable names the program.
#include <gtest/gtest.h>

#include <string_view>

#include "tests/e2e/x11_session.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--hueplate-command=")) {
      e2e::Target().command = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-hold-clipboard=")) {
      e2e::Target().hold_clipboard = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-paste-box=")) {
      e2e::Target().paste_box = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-reference=")) {
      e2e::Target().reference = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-msaa-client=")) {
      e2e::Target().msaa_client = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-startup-fault=")) {
      e2e::Target().startup_fault = arg.substr(arg.find('=') + 1);
    } else if (arg.starts_with("--hueplate-window-manager=")) {
      e2e::Target().window_manager = arg.substr(arg.find('=') + 1);
    } else if (arg == "--hueplate-sanitized") {
      e2e::Target().sanitized = true;
    } else if (arg == "--hueplate-platform=wine") {
      e2e::Target().wine = true;
    }
  }
  return RUN_ALL_TESTS();
}
