// Every word of the program's design, one to a line: what the toolkit must never hold itself,
// since it takes them from the design (knows_no_words.sh).
#include <cstdio>
#include <string>
#include <string_view>

#include "program/form1.h"

namespace {

void Say(std::string_view word) {
  if (!word.empty()) {
    std::printf("%.*s\n", static_cast<int>(word.size()), word.data());
  }
}

void SayFont(const tk::FontDesign& font) {
  Say(font.face);
  for (std::string_view face : font.same_widths) {
    Say(face);
  }
}

}  // namespace

int main() {
  const tk::WindowDesign& design = Form1Design();
  Say(design.words.command);
  Say(design.words.name);
  for (char code = 0; code <= 8; ++code) {
    Say(design.words.copied(std::string(1, code)));
  }
  Say(design.caption);
  Say(design.desktop_entry);
  SayFont(design.font);
  for (const tk::ControlDesign& control : design.controls) {
    for (std::string_view word :
         {control.name, control.caption, control.accessible_name, control.accessible_description}) {
      Say(word);
    }
    if (control.font) {
      SayFont(*control.font);
    }
  }
  return 0;
}
