// A toolkit file that calls into the program, which the toolkit must never do: the build of
// the toolkit alone with it must fail to link (seam_gate_test.sh).
#include "program/form1.h"

namespace tk {

const WindowDesign& PlantedCallIntoTheProgram() { return Form1Design(); }

}  // namespace tk
