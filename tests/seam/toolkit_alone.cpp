// Nothing runs: this program exists to be linked. Its build takes every object of the toolkit
// layer and of one backend, and nothing of the program, so a toolkit file that calls into the
// program leaves a reference the linker cannot resolve.
int main() { return 0; }
