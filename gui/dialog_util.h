// The Qt side of a DialogModel (app/window/dialog.h): a fixed-size dialog in the
// dialogs' font that shows its model again whenever the model changes and
// ends when the model is closed. The close box and Escape close the model.
#ifndef SEKTORIX_GUI_DIALOG_UTIL_H_
#define SEKTORIX_GUI_DIALOG_UTIL_H_

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace sektorix {

class DialogModel;

class ModelDialog : public QDialog {
  Q_OBJECT

 public:
  // Takes the model's on_change until the dialog is destroyed.
  ModelDialog(DialogModel& model, QWidget* parent);
  ~ModelDialog() override;

  // Shows the current state and runs the dialog modally until the model is
  // closed. A dialog ended otherwise (the application quits) closes the model.
  void Run();

 protected:
  // Brings the widgets to the model's state; called with signals of the
  // dialog's widgets blocked in mind (use QSignalBlocker).
  virtual void Sync() {}
  void reject() override;

  DialogModel& model() const { return model_; }

 private:
  void OnChange();

  DialogModel& model_;
  std::function<void()> previous_;
};

// Widgets as the dialogs use them.
QLabel* NewLabel(const QString& text, QWidget* parent);
// Sets a line edit's text when it differs, keeping the cursor where it was,
// without emitting textEdited.
void SetEditText(QLineEdit* edit, const QString& text);
// A group box whose title stands in its frame line, as the dialog manager
// draws it.
QGroupBox* NewGroup(const QString& title, QWidget* parent);

// Runs a Window over `model` (a Qt dialog of its own) until it is closed.
template <typename Window, typename Model>
void RunWindow(Model& model, QWidget* parent) {
  if (model.closed()) return;
  Window window(model, parent);
  window.Run();
}

// UTF-8 text of the models as a QString and back.
inline QString Qs(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace sektorix

#endif  // SEKTORIX_GUI_DIALOG_UTIL_H_
