// Writes its first argument as the contents of each further path (ASCII)
// through PcFileWriter and prints a line per path: "PATH ok" or
// "PATH error ERRNO step STEP". What tests/windows/links_test.sh runs.
#include <cstdio>
#include <cstring>

#include "core/device/pc_files.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (int i = 2; i < argc; ++i) {
    sektorix::PcWriterCreate created = sektorix::PcFileWriter::Create(argv[i]);
    sektorix::PcFileStatus status = created.status;
    if (created.writer) {
      status = created.writer->Append(argv[1], std::strlen(argv[1]));
      if (status.ok()) status = created.writer->Commit();
    }
    if (status.ok()) {
      std::printf("%s ok\n", argv[i]);
    } else {
      std::printf("%s error %d step %d\n", argv[i], status.error,
                  static_cast<int>(status.step));
    }
  }
  return 0;
}
