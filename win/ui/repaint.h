// Keeps the windows painted during long work (a backup, a restore, an
// erasure) that runs on the window's thread: paints what is due and takes no
// input. Clicks and keys wait in the queue until the work is done, as they
// do in the Qt window.
//
//   for (uint32_t mb = 0; mb < total; ++mb) {
//     ...;               // one megabyte; the App updates its progress bar
//     RepaintWindows();  // WindowView::Repaint, the View's Repaint
//   }
#ifndef SEKTORIX_WIN_UI_REPAINT_H_
#define SEKTORIX_WIN_UI_REPAINT_H_

namespace sektorix::win {

// Dispatches the thread's WM_PAINT messages and paints every visible window
// of the thread where it is invalid. Messages sent by other threads are
// answered meanwhile (the system does so inside PeekMessage); input and
// posted messages stay in the queue.
void RepaintWindows();

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_REPAINT_H_
