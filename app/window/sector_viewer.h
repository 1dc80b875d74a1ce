// The window's sector view: the current sector (the status bar's "akt.
// Sektor=", where "< Sektor" and "Sektor >" step from, and each tab page's
// own while the other page is shown), the 512 bytes of the last sector read
// into the view and whether that read succeeded, and the hex dump a page
// shows of them. The window's single-sector reads go through it, and the
// sectors a use case reads on its way (ops::OpeningEvents::sector_read) are
// taken into it; nothing else keeps a sector for the window.
//
//   SectorViewer& sectors = app.sectors();
//   sectors.set_current(sectors.current() + 1);
//   sectors.Read(sectors.current());   // status bar, buffer, a failure in the log
//   sectors.Dump(Page::kDvhd);         // the dump, or "Disk zuende."
#ifndef SEKTORIX_APP_WINDOW_SECTOR_VIEWER_H_
#define SEKTORIX_APP_WINDOW_SECTOR_VIEWER_H_

#include <array>
#include <cstdint>

#include "app/ops/open_ops.h"
#include "app/window/ui_state.h"
#include "core/medium/disk_id.h"

namespace sektorix {

class App;

class SectorViewer {
 public:
  explicit SectorViewer(App& app) : app_(app) {}
  SectorViewer(const SectorViewer&) = delete;
  SectorViewer& operator=(const SectorViewer&) = delete;

  // The current sector of the page shown. Setting it shows nothing.
  uint32_t current() const { return current_; }
  void set_current(uint32_t sector) { current_ = sector; }
  // The current sector a page had when the other page was shown last.
  uint32_t saved(Page page) const { return saved_[static_cast<int>(page)]; }
  void set_saved(Page page, uint32_t sector) { saved_[static_cast<int>(page)] = sector; }
  // The shown page changes from `from` to `to`: the sector of `from` is kept,
  // that of `to` becomes current and shows in the status bar.
  void SwitchPage(Page from, Page to);

  // "akt. Sektor=" with `sector` in status part 2.
  void ShowInStatus(uint32_t sector);
  // Reads `sector` into the buffer: the status bar shows it first, a failure
  // is in the log; the buffer keeps its bytes when the read fails.
  void Read(uint32_t sector);
  // The first DVHD directory sector read into the view, the current sector
  // set to it: what the window shows after listing or changing the area.
  void ReadDirectoryStart();
  // A sector a use case read: shown in the status bar and taken into the
  // buffer as Read would have.
  void Take(const ops::SectorView& read);
  // The buffer's bytes as a flow knows them (the DiskID sector it found or
  // wrote); whether they are good is set_ok's.
  void set_bytes(const SectorBytes& bytes) { bytes_ = bytes; }
  // No good sector in the view (an opening begins, a medium is gone).
  void Forget() { ok_ = false; }
  // The last read succeeded. The CP/M page's two jump buttons show their
  // sector's dump even after a failed read.
  bool ok() const { return ok_; }
  void set_ok(bool ok) { ok_ = ok; }
  const SectorBytes& bytes() const { return bytes_; }

  // The page's list: the buffer's hex dump under its header, or "Disk
  // zuende." after a failed read.
  void Dump(Page page);

 private:
  App& app_;
  uint32_t current_ = 0;
  std::array<uint32_t, 2> saved_{0, 0};
  bool ok_ = false;
  SectorBytes bytes_{};
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_SECTOR_VIEWER_H_
