// Stands in for sektorix-cli.exe in the installer test while the command
// line does not build for Windows: answers --version as the real program
// does ("sektorix-cli VERSION"), and nothing else.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("sektorix-cli %s\n", SEKTORIX_VERSION);
    return 0;
  }
  std::fprintf(stderr, "Platzhalter: nur --version\n");
  return 1;
}
