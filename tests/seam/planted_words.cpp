// A toolkit file that spells one of the program's words itself, which the toolkit must never
// do: the check of the toolkit's objects must name it (words_gate_test.sh).
namespace tk {

const char* PlantedProgramWords() { return "the Copy into Clipboard button"; }

}  // namespace tk
