#include "win/ui/single_instance.h"

#include "app/texts/common_texts.h"
#include "win/ui/text.h"

namespace sektorix::win {

UINT ActivationMessage() {
  static const UINT message = RegisterWindowMessageW(L"Sektorix.InDenVordergrund");
  return message;
}

SingleInstance::~SingleInstance() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool SingleInstance::Acquire() {
  if (mutex_ != nullptr) return true;
  mutex_ = CreateMutexW(nullptr, FALSE, name_.c_str());
  const DWORD error = GetLastError();
  if (mutex_ == nullptr) {
    // ERROR_ACCESS_DENIED: a copy of another user in this session holds the
    // name; anything else: no mutex, but the program runs.
    return error != ERROR_ACCESS_DENIED;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
    return false;
  }
  return true;
}

void SingleInstance::Release() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
  mutex_ = nullptr;
}

void SingleInstance::ActivateFirst() {
  // A program may take the foreground only when the foreground's owner lets
  // it; this copy was just started by the user, so it may.
  AllowSetForegroundWindow(ASFW_ANY);
  PostMessageW(HWND_BROADCAST, ActivationMessage(), 0, 0);
}

void ShowAlreadyRunning() {
  MessageBoxW(nullptr, kAlreadyRunningText, Wide(kErrorCaption).c_str(),
              MB_OK | MB_SETFOREGROUND);
}

}  // namespace sektorix::win
