// One running copy per session: the first start holds a named mutex in the
// session namespace ("Local\..."); a second start says so in a box and, once
// the box is closed, asks the first to come to the front (a registered
// window message to the top-level windows, which the main window answers)
// and ends. The box comes first, so that the first window cannot cover it.
//
//   SingleInstance instance;
//   if (!instance.Acquire()) {
//     ShowAlreadyRunning();
//     SingleInstance::ActivateFirst();
//     return 0;
//   }
#ifndef SEKTORIX_WIN_UI_SINGLE_INSTANCE_H_
#define SEKTORIX_WIN_UI_SINGLE_INSTANCE_H_

#include <windows.h>

#include <string>

namespace sektorix::win {

// The name of the program's mutex.
inline constexpr wchar_t kInstanceMutexName[] = L"Local\\Sektorix.Einzelstart";
// The text of a refused second start (caption "Fehler", OK, no icon).
inline constexpr wchar_t kAlreadyRunningText[] =
    L">>> Hey, der Sektorix ist bereits gestartet <<<";

// The registered message a second start sends to the top-level windows; the
// main window comes to the front on it.
UINT ActivationMessage();

class SingleInstance {
 public:
  explicit SingleInstance(std::wstring name = kInstanceMutexName)
      : name_(std::move(name)) {}
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True for the first copy, which holds the mutex from now until it ends;
  // false when another copy holds it. A mutex that cannot be made at all
  // counts as first (nothing keeps the user from working).
  bool Acquire();
  // Gives the claim up (a restart as administrator, which would otherwise be
  // refused as a second copy); Acquire takes it again.
  void Release();
  // A second copy: lets the first take the foreground and asks it to.
  static void ActivateFirst();

 private:
  std::wstring name_;
  HANDLE mutex_ = nullptr;
};

// The box of a refused second start: no owner.
void ShowAlreadyRunning();

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_SINGLE_INSTANCE_H_
