/*
 * Turns key presses into control ids from the design table alone, keeping no state. ClickOfKey
 * drops presses with a modifier, tries the arrows, then falls back to Space and Enter; Alt with a
 * letter goes separately through ControlWithAccessKey. Ids are table indexes, and -1 means that
 * nothing is clicked.
 */
#include "toolkit/keys.h"

#include <cctype>
#include <cstddef>

namespace tk {

int ControlClickedByKey(const WindowDesign& design, int focused, Key key) {
  if (focused < 0 || static_cast<std::size_t>(focused) >= design.controls.size()) {
    return -1;
  }
  const ClickKeys keys = design.controls[static_cast<std::size_t>(focused)].click_keys;
  const bool clicks = (key == Key::Space && keys != ClickKeys::None) ||
                      (key == Key::Enter && keys == ClickKeys::SpaceAndEnter);
  return clicks ? focused : -1;
}

int ControlWithAccessKey(const WindowDesign& design, char letter) {
  // The cast keeps a negative char out of toupper, which is undefined for one.
  const int wanted = std::toupper(static_cast<unsigned char>(letter));
  for (std::size_t id = 0; id < design.controls.size(); ++id) {
    const char key = design.controls[id].access_key;
    if (key != 0 && std::toupper(static_cast<unsigned char>(key)) == wanted) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

namespace {

bool IsChoiceAt(const WindowDesign& design, int control) {
  if (control < 0 || static_cast<std::size_t>(control) >= design.controls.size()) {
    return false;
  }
  return IsChoice(design.controls[static_cast<std::size_t>(control)]);
}

}  // namespace

std::optional<Arrow> ArrowOf(Key key) {
  switch (key) {
    case Key::NextArrow:
      return Arrow::Next;
    case Key::PreviousArrow:
      return Arrow::Previous;
    default:
      return std::nullopt;
  }
}

int ControlReachedByArrow(const WindowDesign& design, int focused, Arrow arrow) {
  if (!IsChoiceAt(design, focused)) {
    return -1;
  }
  // Ids outside the table count as no choice, so both walks stop at its ends.
  int first = focused;
  while (IsChoiceAt(design, first - 1)) {
    --first;
  }
  int last = focused;
  while (IsChoiceAt(design, last + 1)) {
    ++last;
  }
  // In a run of 2 to 5, Next from 5 gives 2 and Previous from 2 gives 5; a run of one gives
  // itself.
  if (arrow == Arrow::Next) {
    return focused == last ? first : focused + 1;
  }
  return focused == first ? last : focused - 1;
}

KeyClick ClickOfKey(const WindowDesign& design, int focused, Key key, std::int16_t modifiers) {
  if (modifiers != 0) {
    return {};
  }
  if (const std::optional<Arrow> arrow = ArrowOf(key)) {
    const int reached = ControlReachedByArrow(design, focused, *arrow);
    return {reached, reached >= 0};
  }
  return {ControlClickedByKey(design, focused, key), false};
}

}  // namespace tk
