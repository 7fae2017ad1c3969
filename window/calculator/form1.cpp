#include "form1.h"

#include "accessibility.h"
#include "commands.h"
#include "context_menu_key.h"
#include "fitted_label.h"
#include "guarded.h"
#include "legible_text.h"
#include "operand_fields.h"
#include "screen_scaling.h"

namespace longcalc {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  ScreenScale scale{};
  {
    // The labels measure their captions once, in the fonts scaled to the screen.
    const HeldCaptionFits held;
    ScreenFonts fonts(*this);
    // setupUi sets the initial texts before it connects the change signals, so no handler runs
    // while the window is built.
    setupUi(this);
    // The banner and the memo keep their fixed light colours under a dark theme too.
    KeepTextLegible(*Label5, QPalette::Window, QPalette::WindowText);
    KeepTextLegible(*Memo1, QPalette::Base, QPalette::Text);
    texts_ = std::make_unique<ControlTexts>(Edit1, Edit2, Edit3, Edit5, Label4);
    scale = fonts.ScaleControlFonts(*client);
  }
  PlaceOnScreen(*this, *client, scale);
  for (QWidget* field :
       {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
        static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Memo1)}) {
    OpenContextMenuWithShiftF10(*field);
  }
  // The window opens with the focus in the first field of the tab order, its text selected so
  // that typing replaces it.
  Edit1->setFocus();
  Edit1->selectAll();
}

TForm1::~TForm1() = default;

void TForm1::Calculate(void (*command)(FormTexts&)) {
  texts_->TakeMessageWritten();
  command(*texts_);
  if (!texts_->TakeMessageWritten()) Announce(*this, Label3->text() + u' ' + Edit3->text());
}

void TForm1::Button1Click() {
  RunGuarded(this, [this] { Calculate(&Multiply); });
}

void TForm1::Edit1Change() {
  RunGuarded(this, [this] { OnOperandChanged(*texts_, Field::Edit1); });
}

void TForm1::Edit2Change() {
  RunGuarded(this, [this] { OnOperandChanged(*texts_, Field::Edit2); });
}

void TForm1::Button2Click() {
  RunGuarded(this, [this] { Calculate(&Add); });
}

void TForm1::Button3Click() {
  RunGuarded(this, [this] { ClearOperands(*texts_); });
  // The caret goes where the next number is typed: into the first of the fields just emptied,
  // which a screen reader presents as the focus moves there.
  Edit1->setFocus(Qt::OtherFocusReason);
}

}  // namespace longcalc
