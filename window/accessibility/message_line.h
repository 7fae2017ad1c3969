#pragma once

#include "fitted_label.h"

namespace longcalc {

// The message line, where a refused calculation says why. A class of its own in the layout, so
// that its accessibility, a notification a screen reader speaks, follows the control's type
// rather than its object name.
class MessageLine final : public FittedLabel {
  Q_OBJECT

 public:
  using FittedLabel::FittedLabel;
};

}  // namespace longcalc
