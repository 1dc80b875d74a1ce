// The short help ("Kurzanleitung Sektorix") and the about dialog ("Autor und
// Download") with its three links.
#ifndef SEKTORIX_GUI_HELP_DIALOGS_H_
#define SEKTORIX_GUI_HELP_DIALOGS_H_

#include <QDialog>
#include <QLabel>
#include <QUrl>

#include "gui/table_widgets.h"

class QListWidget;
class QPushButton;

namespace sektorix {

// A static text that behaves as a hyperlink: underlined, blue, black while
// the pointer is over it (only while its window is active), a hand cursor,
// and a click opens its target with the desktop's default handler.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& text, const QUrl& target, QWidget* parent = nullptr);
  const QUrl& target() const { return target_; }
  void SetTarget(const QUrl& target) { target_ = target; }
  bool hovered() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetHovered(bool hovered);

  QUrl target_;
  bool hovered_ = false;
};

class HelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HelpDialog(QWidget* parent = nullptr);
  QListWidget* list() const { return table_.list(ctl::kHelpList); }
  QPushButton* ok_button() const { return table_.button(ctl::kHelpOk); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TableWidgets table_;
};

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  LinkLabel* mail_link() const { return Link(ctl::kMailLink); }
  LinkLabel* web_link1() const { return Link(ctl::kWebLink1); }
  LinkLabel* web_link2() const { return Link(ctl::kWebLink2); }
  QPushButton* ok_button() const { return table_.button(ctl::kClose); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  LinkLabel* Link(int id) const;

  TableWidgets table_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_HELP_DIALOGS_H_
