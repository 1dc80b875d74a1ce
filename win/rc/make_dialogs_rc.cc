// Writes the resource script of the dialog templates and the menu
// (win/rc/dialog_script.h) to the file it is given:
//   make_dialogs_rc OUT.rc
// Exit status 0 when written, 1 when not, 2 on wrong usage.
#include <cstdio>
#include <fstream>

#include "win/rc/dialog_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Aufruf: make_dialogs_rc AUSGABE.rc\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << sektorix::DialogScript();
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: kann nicht geschrieben werden\n", argv[1]);
    return 1;
  }
  return 0;
}
