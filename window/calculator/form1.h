#pragma once

#include <QWidget>
#include <memory>

#include "control_texts.h"
#include "ui_form1.h"

namespace longcalc {

// The calculator's one window, Form1. The layout, captions, colours, tab order and the bindings
// of the controls' signals to the slots below all come from form1.ui; the controls are public
// fields named as in the layout (Edit1, Label4, Button1, ...). Every value the window shows lives
// in its controls. The application is set up for it first (application_settings.h).
class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

 public slots:
  void Button1Click();
  void Edit1Change();
  void Edit2Change();
  void Button2Click();
  void Button3Click();

 private:
  // Runs a calculation, then tells a screen reader its result, named by the result's label; a
  // refusal has told its message already.
  void Calculate(void (*command)(FormTexts&));

  std::unique_ptr<ControlTexts> texts_;
};

}  // namespace longcalc
