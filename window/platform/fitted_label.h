#pragma once

#include <QLabel>
#include <QPalette>

namespace longcalc {

// A caption's size drawn on one line in the font, in whole pixels of the font's own (an empty
// caption measures as one space).
QSize CaptionSize(const QFont& font, const QString& caption);

// A label that keeps its size equal to its caption drawn on one line in its font (an empty caption
// measures as one space), its left and top edges staying put. It refits whenever its caption or
// font changes, so a message line widens to show a message and narrows again when it is cleared;
// while a HeldCaptionFits lives, it refits when that ends.
class FittedLabel : public QLabel {
  Q_OBJECT
  // Set through these, a text or colour role stored in the layout reaches the label as below.
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QPalette::ColorRole backgroundRole READ backgroundRole WRITE setBackgroundRole)
  Q_PROPERTY(QPalette::ColorRole foregroundRole READ foregroundRole WRITE setForegroundRole)

 public:
  explicit FittedLabel(QWidget* parent = nullptr);

  // Hides QLabel::setText: a caption set through a FittedLabel always refits the label.
  void setText(const QString& caption);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  friend class HeldCaptionFits;

  void FitToCaption();

  bool held_ = false;  // waits for the holds to end
};

// Labels made or changed while one lives fit their captions when the last one ends, once each,
// in the fonts they have then. A window built from its layout and then scaled to the screen holds
// one meanwhile: its labels measure their captions only in the fonts they are shown in.
class HeldCaptionFits {
 public:
  HeldCaptionFits();
  ~HeldCaptionFits();
  HeldCaptionFits(const HeldCaptionFits&) = delete;
  HeldCaptionFits& operator=(const HeldCaptionFits&) = delete;
};

}  // namespace longcalc
