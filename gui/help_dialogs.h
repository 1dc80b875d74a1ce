// The short help ("Kurzanleitung Sektorix") and the about dialog ("Autor und
// Download") with its three links.
#ifndef SEKTORIX_GUI_HELP_DIALOGS_H_
#define SEKTORIX_GUI_HELP_DIALOGS_H_

#include <QDialog>
#include <QLabel>
#include <QUrl>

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
  QListWidget* list() const { return list_; }
  QPushButton* ok_button() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QListWidget* list_;
  QPushButton* ok_;
};

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  LinkLabel* mail_link() const { return mail_; }
  LinkLabel* web_link1() const { return web1_; }
  LinkLabel* web_link2() const { return web2_; }
  QPushButton* ok_button() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  LinkLabel* mail_;
  LinkLabel* web1_;
  LinkLabel* web2_;
  QPushButton* ok_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_HELP_DIALOGS_H_
