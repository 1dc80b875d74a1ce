// The one-line text entry: 270 x 50 dialog units, prompt above the field, OK
// and Cancel to the right. OK with an empty field keeps the box open.
#ifndef SEKTORIX_GUI_INPUT_BOX_H_
#define SEKTORIX_GUI_INPUT_BOX_H_

#include <QDialog>
#include <QString>

#include "gui/table_widgets.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sektorix {

class InputBoxDialog : public QDialog {
  Q_OBJECT

 public:
  // The longest text handed back (the callers' 256-byte buffer).
  static constexpr int kMaxLength = 255;

  InputBoxDialog(const QString& caption, const QString& prompt,
                 QWidget* parent = nullptr);

  // The entered text after OK, "" after Cancel, Escape or close.
  QString result_text() const { return result_; }

  QLineEdit* edit() const { return table_.edit(ctl::kInputEdit); }
  QPushButton* ok_button() const { return table_.button(ctl::kOk); }
  QPushButton* cancel_button() const { return table_.button(ctl::kCancel); }
  QLabel* prompt_label() const { return table_.label(ctl::kInputPrompt); }

  // Runs the box modally and returns its result.
  static QString Ask(const QString& caption, const QString& prompt, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void reject() override;

 private:
  void OnOk();

  TableWidgets table_;
  QString result_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_INPUT_BOX_H_
