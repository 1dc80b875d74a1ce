// Runs a program and returns once it and every process it started have
// ended: an uninstaller hands its work to a copy of itself in %TEMP% and
// returns at once, so it is done only when that copy is. The program runs
// in a job; the job reports when its last process has ended.
//   run_tree PROGRAM [ARGUMENTS...]
// The rest of the command line after run_tree's own name is the program's,
// as it stands. Exit status: the program's; 124 when processes of it still
// run after two minutes, 125 when it cannot be started.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line without this program's name (quoted or not).
std::wstring ProgramCommandLine() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

int wmain() {
  std::wstring command = ProgramCommandLine();
  if (command.empty()) {
    std::fprintf(stderr, "Aufruf: run_tree PROGRAMM [ARGUMENTE...]\n");
    return 125;
  }
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT association = {job, port};
  if (job == nullptr || port == nullptr ||
      !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation,
                               &association, sizeof association)) {
    std::fprintf(stderr, "Kein Job-Objekt: Fehler %lu\n", GetLastError());
    return 125;
  }
  // Suspended until it is in the job, so that nothing it starts escapes.
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "Nicht gestartet: %ls (Fehler %lu)\n", command.c_str(),
                 GetLastError());
    return 125;
  }
  if (!AssignProcessToJobObject(job, process.hProcess)) {
    std::fprintf(stderr, "Nicht im Job: Fehler %lu\n", GetLastError());
    TerminateProcess(process.hProcess, 125);
    return 125;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);

  const DWORD deadline = GetTickCount() + 120000;
  bool ended = false;
  while (!ended) {
    const DWORD now = GetTickCount();
    const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
    DWORD message = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* detail = nullptr;
    if (!GetQueuedCompletionStatus(port, &message, &key, &detail, left)) break;
    ended = message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO;
  }
  if (!ended) {
    std::fprintf(stderr, "Prozesse von %ls laufen nach zwei Minuten noch\n",
                 command.c_str());
    return 124;
  }
  DWORD status = 125;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
