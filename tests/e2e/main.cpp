// Entry of the end-to-end suite. The program under test is a parameter, so the same tests
// drive the Linux build and the Windows build under Wine:
//
//   e2e_tests --hueplate-command="COMMAND LINE" [--hueplate-platform=wine]
//             [--hueplate-hold-clipboard="COMMAND LINE"] [--hueplate-reference="COMMAND LINE"]
//             [--hueplate-paste-box="COMMAND LINE"] [--hueplate-window-manager="COMMAND LINE"]
//             [--hueplate-msaa-client="COMMAND LINE"] [--hueplate-startup-fault="COMMAND LINE"]
//             [--hueplate-post-message="COMMAND LINE"] [--hueplate-wine-end="COMMAND LINE"]
//             [--hueplate-wine-pool=FOLDER --hueplate-wine-keeper="COMMAND LINE"]
//             [--hueplate-desktop=NAME] [--hueplate-sanitized]
//             [GoogleTest flags]
//
// Without --hueplate-command the HUEPLATE_COMMAND environment variable names the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tests/e2e/harness.h"

namespace {

// The options that name a command line, and where each goes.
using Field = std::string e2e::TargetProgram::*;
struct CommandOption {
  std::string_view prefix;
  Field field;
};
constexpr CommandOption kCommandOptions[] = {
    {"--hueplate-command=", &e2e::TargetProgram::command},
    {"--hueplate-hold-clipboard=", &e2e::TargetProgram::hold_clipboard},
    {"--hueplate-paste-box=", &e2e::TargetProgram::paste_box},
    {"--hueplate-reference=", &e2e::TargetProgram::reference},
    {"--hueplate-msaa-client=", &e2e::TargetProgram::msaa_client},
    {"--hueplate-startup-fault=", &e2e::TargetProgram::startup_fault},
    {"--hueplate-post-message=", &e2e::TargetProgram::post_message},
    {"--hueplate-window-manager=", &e2e::TargetProgram::window_manager},
    {"--hueplate-wine-end=", &e2e::TargetProgram::wine_end},
    {"--hueplate-desktop=", &e2e::TargetProgram::desktop},
    {"--hueplate-wine-pool=", &e2e::TargetProgram::wine_pool},
    {"--hueplate-wine-keeper=", &e2e::TargetProgram::wine_keeper},
};

// A test whose X server ended under it says so, with the server's last words.
class XServerWatch : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    if (e2e::XServer* server = e2e::XServer::Started()) {
      const std::string obituary = server->Obituary();
      if (!obituary.empty()) {
        std::cerr << obituary;
      }
    }
  }
};

// On a kept X server, each case ends by clearing away what it started: the next one finds the
// server as new. Its failures are the case's.
class KeptServerEnd : public testing::Environment {
  void TearDown() override {
    if (e2e::XServer* server = e2e::XServer::Started()) {
      server->EndCase();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The programs under test use the suite's fonts (and their cache) unless told otherwise.
  setenv("FONTCONFIG_FILE", HUEPLATE_FONTS_CONF, 0);
  testing::InitGoogleTest(&argc, argv);
  e2e::TargetProgram& target = e2e::Target();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    for (const CommandOption& option : kCommandOptions) {
      if (arg.starts_with(option.prefix)) {
        target.*option.field = arg.substr(option.prefix.size());
      }
    }
    if (arg == "--hueplate-sanitized") {
      target.sanitized = true;
    } else if (arg == "--hueplate-platform=wine") {
      target.wine = true;
    }
  }
  testing::UnitTest::GetInstance()->listeners().Append(new XServerWatch);  // gtest owns it
  testing::AddGlobalTestEnvironment(new KeptServerEnd);                    // and this
  return RUN_ALL_TESTS();
}
