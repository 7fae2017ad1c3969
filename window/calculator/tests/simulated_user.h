#pragma once

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

namespace longcalc {

// A user at the keyboard and mouse: every key goes to the widget that has the focus, as the
// window system would send it.
class SimulatedUser {
 public:
  explicit SimulatedUser(QWidget* window) : window_(window) {}

  QWidget* Focus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window_;
  }

  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    QTest::sendKeyEvent(QTest::Click, Focus(), key, text, modifiers);
  }

  void Type(const QString& text) { TypeInto(Focus(), text); }

  // Types `text` into `widget` one character per key: a surrogate pair is one key, and so is a
  // lone surrogate. The widget filters what it takes as it does from a keyboard (a line edit
  // takes no control characters).
  static void TypeInto(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const bool pair =
          text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      const QString character = text.mid(i, pair ? 2 : 1);
      if (pair) ++i;
      QTest::sendKeyEvent(QTest::Click, widget, KeyOf(character), character, Qt::NoModifier);
    }
  }

  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(Focus(), QKeySequence::Paste);
  }

  void Tab() { Press(Qt::Key_Tab); }
  void ShiftTab() { Press(Qt::Key_Backtab, Qt::ShiftModifier); }

  // A left click in the middle of `widget`: it takes the focus (a field puts its caret there
  // without selecting) or, for a button, runs it.
  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

 private:
  // Keys for printable ASCII carry the character's own code (Qt's codes for Latin letters are
  // the capitals), so that a space typed on a button presses it; other characters come from no
  // key of their own, as from an input method.
  static Qt::Key KeyOf(const QString& character) {
    const char16_t c = character.size() == 1 ? character[0].unicode() : 0;
    if (c > 0x20 && c < 0x7F) return Qt::Key(QChar(c).toUpper().unicode());
    return c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
  }

  QWidget* window_;
};

}  // namespace longcalc
