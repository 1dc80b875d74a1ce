// Writes the man page of sektorix-cli from its template (cli/man_page.h):
//   make_man_page TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: make_man_page VORLAGE AUSGABE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream page_template;
  page_template << in.rdbuf();
  if (!in) {
    std::cerr << "Kann " << argv[1] << " nicht lesen.\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << sektorix::ManPage(page_template.str());
  // Closing flushes the buffered bytes and sets failbit when that fails, so the test below also
  // catches a write error that would otherwise surface only in the destructor, after the exit code
  // is chosen.
  out.close();
  if (!out) {
    std::cerr << "Kann " << argv[2] << " nicht schreiben.\n";
    return 1;
  }
  return 0;
}
