// What a screen reader and a keyboard-only user get from the calculator window, seen through Qt's
// accessibility interface on the offscreen platform: the names of the fields and buttons, the
// announcements of focus and of the message line, and every command run from the keyboard.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "accessible_text.h"
#include "application_settings.h"
#include "commands.h"
#include "form1.h"
#include "messages.h"
#include "qt_fault_guard.h"
#include "qt_text.h"
#include "screen_scaling.h"

namespace {

// One accessibility update as an assistive technology receives it, with the name the object had
// at that moment, and the name a screen reader that caches names holds for it then.
struct Announcement {
  QAccessible::Event type;
  QString object;
  QString name;
  QString heard;
};

std::vector<Announcement>& Announcements() {
  static std::vector<Announcement> announcements;
  return announcements;
}

// The names a screen reader holds, by object as AT-SPI identifies it. As Orca 48 with libatspi
// does, it reads an object's name once, the first time it meets the object, and from then on
// takes a new name only from a name-changed event.
std::map<QAccessible::Id, QString>& CachedNames() {
  static std::map<QAccessible::Id, QString> names;
  return names;
}

QString Meet(QAccessibleInterface* iface) {
  return CachedNames()
      .try_emplace(QAccessible::uniqueId(iface), iface->text(QAccessible::Name))
      .first->second;
}

// The screen reader meets every object of the window, as it does when it walks the tree.
void MeetAll(QAccessibleInterface* iface) {
  Meet(iface);
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) MeetAll(child);
  }
}

void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  QString heard;
  if (iface != nullptr) {
    heard = Meet(iface);
    if (event->type() == QAccessible::NameChanged) {
      heard = CachedNames()[QAccessible::uniqueId(iface)] = iface->text(QAccessible::Name);
    }
  }
  Announcements().push_back({event->type(), event->object() ? event->object()->objectName() : "",
                             iface ? iface->text(QAccessible::Name) : "", heard});
}

std::vector<Announcement> AnnouncementsOf(QAccessible::Event type, const QString& object) {
  std::vector<Announcement> found;
  for (const Announcement& announcement : Announcements()) {
    if (announcement.type == type && announcement.object == object) found.push_back(announcement);
  }
  return found;
}

QString Digits(int count) {
  QString digits;
  for (int i = 0; i < count; ++i) digits += QChar(u'1' + i % 9);
  return digits;
}

// Operands one character too long for a product, each short enough for a sum: Digits(20) and
// Digits(16), the second with as many leading zeros as the limit asks, so that their sum is the
// same whatever the limit.
constexpr int kRefusedFirstDigits = 20;
QString RefusedFirst() { return Digits(kRefusedFirstDigits); }
QString RefusedSecond() {
  return Digits(16).rightJustified(int(longcalc::kMaxProductChars) + 1 - kRefusedFirstDigits, u'0');
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt reports accessibility updates only while an assistive technology listens; on the
    // offscreen platform none does, so the test stands in for one.
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(accessibility != nullptr);
    accessibility->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(&Record);
    // On a Russian system: Qt's own texts come from its translations, loaded with the window.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The window as the program sets it up.
    longcalc::UseApplicationSettings();
    longcalc::GuardAgainstQtFaults();
  }

  void init() {
    form_ = std::make_unique<longcalc::TForm1>();
    longcalc::ShowAtStoredPlace(*form_);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), Control("Edit1"));
    Announcements().clear();
    CachedNames().clear();
  }

  void cleanup() {
    form_.reset();
    Announcements().clear();
    CachedNames().clear();
  }

  void editFieldsAreNamedByTheLabelAbove_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("announced");
    QTest::newRow("first number") << "Edit1"
                                  << "Label1"
                                  << "число 1";
    QTest::newRow("second number") << "Edit2"
                                   << "Label2"
                                   << "число 2";
    QTest::newRow("result") << "Edit3"
                            << "Label3"
                            << "результат";
    QTest::newRow("previous result") << "Edit5"
                                     << "Label7"
                                     << "предыдущий результат";
    QTest::newRow("notes") << "Edit4"
                           << "Label6"
                           << "для заметок";
  }

  void editFieldsAreNamedByTheLabelAbove() {
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, announced);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(field));
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), announced);
    // The label relation lets a screen reader go from the field to its label and back.
    bool labelled_by_label = false;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
      labelled_by_label = labelled_by_label || other->object() == Control(label);
    }
    QVERIFY2(labelled_by_label, qPrintable(field + " is not labelled by " + label));
  }

  void buttonsAnnounceTheirCaptionsAndPressThroughIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("after_press");
    // With 12 and 34 as operands; "очистить" empties both, the first is checked.
    QTest::newRow("multiplication") << "Button1"
                                    << "умножение"
                                    << "Edit3"
                                    << "408";
    QTest::newRow("addition") << "Button2"
                              << "сложение"
                              << "Edit3"
                              << "46";
    QTest::newRow("clear") << "Button3"
                           << "очистить"
                           << "Edit1"
                           << "";
  }

  void buttonsAnnounceTheirCaptionsAndPressThroughIt() {
    QFETCH(QString, button);
    QFETCH(QString, announced);
    QFETCH(QString, field);
    QFETCH(QString, after_press);
    Edit("Edit1")->setText("12");
    Edit("Edit2")->setText("34");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(button));
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::PushButton);
    QCOMPARE(iface->text(QAccessible::Name), announced);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(qobject_cast<QPushButton*>(Control(button)), &QPushButton::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(Edit(field)->text(), after_press);
  }

  void messageLineIsAnnouncedWhenItChanges_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("product too long") << RefusedFirst() << RefusedSecond() << "Button1"
                                      << longcalc::ToQString(longcalc::kProductTooLong);
    QTest::newRow("first addend too long")
        << Digits(longcalc::kMaxAddendChars + 1) << Digits(1) << "Button2"
        << longcalc::ToQString(longcalc::kFirstAddendTooLong);
    QTest::newRow("second addend too long")
        << Digits(1) << Digits(longcalc::kMaxAddendChars + 1) << "Button2"
        << longcalc::ToQString(longcalc::kSecondAddendTooLong);
  }

  void messageLineIsAnnouncedWhenItChanges() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Edit("Edit1")->setText(first);
    Edit("Edit2")->setText(second);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Control("Label4"));
    QVERIFY(line != nullptr);
    QCOMPARE(line->role(), QAccessible::Notification);
    Announcements().clear();

    QTest::mouseClick(Control(button), Qt::LeftButton);
    std::vector<Announcement> shown = AnnouncementsOf(QAccessible::NameChanged, "Label4");
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].name, message);
    QCOMPARE(line->text(QAccessible::Name), message);

    // Editing an operand clears the message; that change is announced too.
    Announcements().clear();
    QTest::keyClick(Control("Edit1"), Qt::Key_Backspace);
    std::vector<Announcement> cleared = AnnouncementsOf(QAccessible::NameChanged, "Label4");
    QCOMPARE(cleared.size(), std::size_t{1});
    QCOMPARE(cleared[0].name, QString());
  }

  void focusMovesAlongTheTabOrderAndIsAnnounced_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("announced");
    QTest::newRow("Tab once: second number") << int(Qt::Key_Tab) << 1 << "Edit2"
                                             << "число 2";
    QTest::newRow("Tab 2: result") << int(Qt::Key_Tab) << 2 << "Edit3"
                                   << "результат";
    QTest::newRow("Tab 3: multiplication") << int(Qt::Key_Tab) << 3 << "Button1"
                                           << "умножение";
    QTest::newRow("Tab 4: addition") << int(Qt::Key_Tab) << 4 << "Button2"
                                     << "сложение";
    QTest::newRow("Tab 5: notes") << int(Qt::Key_Tab) << 5 << "Edit4"
                                  << "для заметок";
    QTest::newRow("Tab 6: previous result") << int(Qt::Key_Tab) << 6 << "Edit5"
                                            << "предыдущий результат";
    QTest::newRow("Tab 7: clear") << int(Qt::Key_Tab) << 7 << "Button3"
                                  << "очистить";
    QTest::newRow("Tab 8: memo") << int(Qt::Key_Tab) << 8 << "Memo1"
                                 << "веб-адрес";
    // The memo does not keep Tab for itself: the walk goes round to the start.
    QTest::newRow("Tab 9: back to the first number") << int(Qt::Key_Tab) << 9 << "Edit1"
                                                     << "число 1";
    QTest::newRow("Shift+Tab once: memo") << int(Qt::Key_Backtab) << 1 << "Memo1"
                                          << "веб-адрес";
    QTest::newRow("Shift+Tab 2: clear") << int(Qt::Key_Backtab) << 2 << "Button3"
                                        << "очистить";
  }

  void focusMovesAlongTheTabOrderAndIsAnnounced() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(QString, focused);
    QFETCH(QString, announced);
    QString focus_after;
    for (int i = 0; i < presses; ++i) focus_after = Press(Qt::Key(key));
    QCOMPARE(focus_after, focused);
    std::vector<Announcement> focus = AnnouncementsOf(QAccessible::Focus, focused);
    QVERIFY2(!focus.empty(), qPrintable("no focus announcement for " + focused));
    QCOMPARE(focus.back().name, announced);
  }

  // Every method of the text interface of a line edit (Edit4, the notes) and of the memo, with
  // offsets inside the text and outside it. Each row writes `text`, makes one call and gives what
  // it answered, as text, and the field's text afterwards. "a😀b" is three characters, four
  // UTF-16 units.
  void textInterfaceAnswersEveryMethod_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");
    const int big = std::numeric_limits<int>::max();
    const QString emoji = QStringLiteral("a😀b");
    for (const char* field : {"Edit4", "Memo1"}) {
      auto row = [field](const char* name) -> QTestData& {
        return QTest::addRow("%s: %s", field, name) << QString(field);
      };
      row("count in characters") << emoji << "count" << 0 << 0 << "3" << emoji;
      row("all text with -1") << emoji << "text" << 0 << -1 << emoji << emoji;
      row("all text with 2^31 - 1") << emoji << "text" << 0 << big << emoji << emoji;
      row("text of one character") << emoji << "text" << 1 << 2 << "😀" << emoji;
      row("text from a negative start") << emoji << "text" << -5 << 2 << "a😀" << emoji;
      row("text of a reversed range") << emoji << "text" << 2 << 1 << "" << emoji;
      row("text of an empty range at the start") << emoji << "text" << 0 << 0 << "" << emoji;
      row("value") << emoji << "value" << 0 << 0 << emoji << emoji;
      row("character at 1") << emoji << "at char" << 1 << 0 << "😀 1 2" << emoji;
      row("character at the end") << emoji << "at char" << 3 << 0 << " 3 3" << emoji;
      row("character before the start") << emoji << "before char" << 0 << 0 << " -1 -1" << emoji;
      row("character before the end") << emoji << "before char" << 3 << 0 << "b 2 3" << emoji;
      row("character after 1") << emoji << "after char" << 1 << 0 << "b 2 3" << emoji;
      row("character at -1") << emoji << "at char" << -1 << 0 << " -1 -1" << emoji;
      row("character at 2^31 - 1") << emoji << "at char" << big << 0 << " -1 -1" << emoji;
      row("word after an emoji") << "😀 ab cd"
                                 << "at word" << 2 << 0 << "ab  2 5"
                                 << "😀 ab cd";
      row("select a range") << emoji << "select" << 1 << 3 << "1 3 😀b" << emoji;
      row("select past both ends") << emoji << "select" << -5 << big << "0 3 " + emoji << emoji;
      row("select backwards") << emoji << "select" << 2 << 0 << "0 2 a😀" << emoji;
      row("select as a second selection") << emoji << "select 1" << 0 << 2 << "0 0 " << emoji;
      // An empty selection is a caret: the one there was is gone, and the caret stands there.
      row("select an empty range") << emoji << "select empty" << 2 << 2 << "0 2" << emoji;
      row("add a selection") << emoji << "add selection" << 0 << 1 << "0 1 a" << emoji;
      row("remove the selection") << emoji << "remove selection" << 0 << 0 << "0 0 " << emoji;
      row("remove a selection there is not")
          << emoji << "remove selection" << 1 << 0 << "1 3 😀b" << emoji;
      row("caret to 2") << emoji << "caret" << 2 << 0 << "2" << emoji;
      row("caret to -1") << emoji << "caret" << -1 << 0 << "0" << emoji;
      row("caret to 2^31 - 1") << emoji << "caret" << big << 0 << "3" << emoji;
      row("scroll to 2") << emoji << "scroll" << 2 << 3 << "2" << emoji;
      row("scroll to the start") << emoji << "scroll" << 0 << 1 << "0" << emoji;
      row("scroll to -1") << emoji << "scroll" << -1 << 1 << "0" << emoji;
      row("attributes at 0") << emoji << "attributes" << 0 << 0 << "0 3" << emoji;
      row("attributes at the end") << emoji << "attributes" << 3 << 0 << "0 3" << emoji;
      row("attributes at the caret") << emoji << "attributes" << -2 << 0 << "0 3" << emoji;
      row("attributes past the end") << emoji << "attributes" << 4 << 0 << "-1 -1" << emoji;
      row("attributes at -1") << emoji << "attributes" << -1 << 0 << "-1 -1" << emoji;
      row("insert after the emoji") << emoji << "insert" << 2 << 0 << ""
                                    << "a😀xb";
      row("insert at the end") << emoji << "insert" << 3 << 0 << ""
                               << "a😀bx";
      row("insert past the end") << emoji << "insert" << 4 << 0 << "" << emoji;
      row("insert at -1") << emoji << "insert" << -1 << 0 << "" << emoji;
      row("delete the emoji") << emoji << "delete" << 1 << 2 << ""
                              << "ab";
      row("delete to the end with -1") << emoji << "delete" << 1 << -1 << ""
                                       << "a";
      row("delete a reversed range") << emoji << "delete" << 2 << 1 << "" << emoji;
      row("delete past the end") << emoji << "delete" << 0 << 4 << "" << emoji;
      row("replace all") << emoji << "replace" << 0 << 3 << ""
                         << "x";
      row("replace past the end") << emoji << "replace" << 1 << big << "" << emoji;
      row("set the value") << emoji << "set value" << 0 << 0 << ""
                           << "x";
      row("edit a read-only field") << emoji << "read-only insert" << 0 << 0 << "" << emoji;
      row("state") << emoji << "state" << 0 << 0
                   << (QString(field) == "Memo1" ? "editable selectable multi-line"
                                                 : "editable selectable")
                   << emoji;
      row("read-only state") << emoji << "read-only state" << 0 << 0
                             << (QString(field) == "Memo1" ? "read-only selectable multi-line"
                                                           : "read-only selectable")
                             << emoji;
    }
    const QString lines = QStringLiteral("ab\ncd");
    QTest::addRow("memo: line at its start")
        << "Memo1" << lines << "at line" << 0 << 0 << "ab\n 0 3" << lines;
    QTest::addRow("memo: second line")
        << "Memo1" << lines << "at line" << 3 << 0 << "cd 3 5" << lines;
    QTest::addRow("memo: line at the end")
        << "Memo1" << lines << "at line" << 5 << 0 << "cd 3 5" << lines;
    QTest::addRow("memo: line before the second")
        << "Memo1" << lines << "before line" << 4 << 0 << "ab\n 0 3" << lines;
    QTest::addRow("memo: line after the last")
        << "Memo1" << lines << "after line" << 4 << 0 << " -1 -1" << lines;
    QTest::addRow("memo: paragraph")
        << "Memo1" << lines << "at paragraph" << 4 << 0 << "cd 3 5" << lines;
    const QString short_last = QStringLiteral("ab\nc");
    QTest::addRow("memo: a last paragraph of one character")
        << "Memo1" << short_last << "at paragraph" << 3 << 0 << "c 3 4" << short_last;
    const QString blank_first = QStringLiteral("\nab");
    QTest::addRow("memo: an empty first paragraph")
        << "Memo1" << blank_first << "at paragraph" << 0 << 0 << "\n 0 1" << blank_first;
    QTest::addRow("line edit: one line") << "Edit4"
                                         << "ab cd"
                                         << "at line" << 4 << 0 << "ab cd 0 5"
                                         << "ab cd";
  }

  void textInterfaceAnswersEveryMethod() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, answer);
    QFETCH(QString, after);
    SetText(field, text);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(field));
    QAccessibleTextInterface* t = iface->textInterface();
    QAccessibleEditableTextInterface* edit = iface->editableTextInterface();
    QVERIFY(t != nullptr);
    QVERIFY(edit != nullptr);
    auto segment = [&](int step, QAccessible::TextBoundaryType type) {
      int start = -5;
      int end = -5;
      const QString found = step < 0   ? t->textBeforeOffset(a, type, &start, &end)
                            : step > 0 ? t->textAfterOffset(a, type, &start, &end)
                                       : t->textAtOffset(a, type, &start, &end);
      return found + ' ' + QString::number(start) + ' ' + QString::number(end);
    };
    auto selection = [&] {
      int start = -5;
      int end = -5;
      t->selection(0, &start, &end);
      return QString::number(start) + ' ' + QString::number(end) + ' ' + SelectedText(field);
    };
    auto state = [&] {
      const QAccessible::State s = iface->state();
      QStringList names;
      if (s.editable) names << "editable";
      if (s.readOnly) names << "read-only";
      if (s.selectableText) names << "selectable";
      if (s.multiLine) names << "multi-line";
      return names.join(' ');
    };
    QString got;
    if (call == "count") got = QString::number(t->characterCount());
    if (call == "text") got = t->text(a, b);
    if (call == "value") got = iface->text(QAccessible::Value);
    if (call == "at char") got = segment(0, QAccessible::CharBoundary);
    if (call == "before char") got = segment(-1, QAccessible::CharBoundary);
    if (call == "after char") got = segment(1, QAccessible::CharBoundary);
    if (call == "at word") got = segment(0, QAccessible::WordBoundary);
    if (call == "at line") got = segment(0, QAccessible::LineBoundary);
    if (call == "before line") got = segment(-1, QAccessible::LineBoundary);
    if (call == "after line") got = segment(1, QAccessible::LineBoundary);
    if (call == "at paragraph") got = segment(0, QAccessible::ParagraphBoundary);
    if (call == "select") {
      t->setSelection(0, a, b);
      QCOMPARE(t->selectionCount(), 1);
      got = selection();
    }
    if (call == "select 1") {
      t->setSelection(1, a, b);
      QCOMPARE(t->selectionCount(), 0);
      got = selection();
    }
    if (call == "select empty") {
      t->setSelection(0, 1, 3);
      t->setSelection(0, a, b);
      got = QString::number(t->selectionCount()) + ' ' + QString::number(t->cursorPosition());
    }
    if (call == "add selection") {
      t->addSelection(a, b);
      got = selection();
    }
    if (call == "remove selection") {
      t->setSelection(0, 1, 3);
      t->removeSelection(a);
      got = selection();
    }
    if (call == "caret") {
      t->setCursorPosition(a);
      got = QString::number(t->cursorPosition());
    }
    if (call == "scroll") {
      t->scrollToSubstring(a, b);
      got = QString::number(t->cursorPosition());
    }
    if (call == "attributes") {
      int start = -5;
      int end = -5;
      t->setCursorPosition(1);
      t->attributes(a, &start, &end);
      got = QString::number(start) + ' ' + QString::number(end);
    }
    if (call == "insert") edit->insertText(a, "x");
    if (call == "delete") edit->deleteText(a, b);
    if (call == "replace") edit->replaceText(a, b, "x");
    if (call == "set value") iface->setText(QAccessible::Value, "x");
    if (call == "state") got = state();
    if (call.startsWith("read-only")) {
      Control(field)->setProperty("readOnly", true);
      edit->insertText(a, "x");
      iface->setText(QAccessible::Value, "x");
      if (call == "read-only state") got = state();
    }
    QCOMPARE(got, answer);
    QCOMPARE(TextOf(field, nullptr), after);
  }

  // Where a character stands: its rectangle runs from the caret before it to the caret after it,
  // and the offset under a point inside it is its own. Outside the text there is neither.
  void charactersStandWhereTheCaretDoes_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("line edit") << "Edit4";
    QTest::newRow("memo") << "Memo1";
  }

  void charactersStandWhereTheCaretDoes() {
    QFETCH(QString, field);
    const QString text = QStringLiteral("a😀b");
    SetText(field, text);
    QAccessibleTextInterface* t = TextOf(field);
    QVERIFY(t != nullptr);
    QRect all;
    for (int offset = 0; offset < 3; ++offset) {
      t->setCursorPosition(offset);
      const QRect caret = CaretRect(field);
      t->setCursorPosition(offset + 1);
      const QRect next = CaretRect(field);
      const QRect character = t->characterRect(offset);
      QCOMPARE(character.left(), caret.center().x());
      QCOMPARE(character.right() + 1, next.center().x());
      QCOMPARE(character.top(), caret.top());
      QVERIFY(character.width() > 0);
      QCOMPARE(t->offsetAtPoint(character.center() + QPoint(-character.width() / 4, 0)), offset);
      // Past the middle, where the nearest caret is the next one.
      QCOMPARE(t->offsetAtPoint(character.center() + QPoint(character.width() / 4, 0)), offset);
      QCOMPARE(t->offsetAtPoint(QPoint(character.right(), character.center().y())), offset);
      all |= character;
    }
    for (const int outside : {-1, 3, 4, std::numeric_limits<int>::max()}) {
      QVERIFY(t->characterRect(outside).isNull());
    }
    const QWidget* control = Control(field);
    QCOMPARE(t->offsetAtPoint(control->mapToGlobal(QPoint(-3, 2))), -1);
    QCOMPARE(t->offsetAtPoint(control->mapToGlobal(QPoint(control->width() + 3, 2))), -1);
    // The range's rectangle, which Qt's bridge no longer walks offset by offset.
    auto* ours = dynamic_cast<longcalc::AccessibleText*>(
        QAccessible::queryAccessibleInterface(Control(field)));
    QVERIFY(ours != nullptr);
    QCOMPARE(ours->rangeRect(0, 3), all);
    QCOMPARE(ours->rangeRect(-1, std::numeric_limits<int>::max()), all);
    QCOMPARE(ours->rangeRect(1, 2), t->characterRect(1));
    QVERIFY(ours->rangeRect(2, 2).isNull());
    QVERIFY(ours->rangeRect(3, 1).isNull());
    const QList<std::pair<int, int>> everything{{0, 3}};
    QCOMPARE(ours->rangesIn(all), everything);
    QVERIFY(ours->rangesIn(all.translated(0, 200)).isEmpty());
  }

  // A text far longer than its control shows: the characters near what is shown have a place,
  // those far from it none, and a range's rectangle and runs cover only the ones with a place.
  void onlyCharactersNearWhatIsShownHaveAPlace_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("near");  // an offset with a place
    QTest::addColumn<int>("far");   // one without
    QTest::newRow("line edit: the caret at the end")
        << "Edit4" << 100'000 << 100'000 << 99'999 << 0;
    QTest::newRow("line edit: the caret at the start") << "Edit4" << 100'000 << 0 << 0 << 99'999;
    QTest::newRow("line edit: the caret in the middle")
        << "Edit4" << 100'000 << 50'000 << 50'000 << 0;
    QTest::newRow("memo: its start in view") << "Memo1" << 100'000 << 0 << 0 << 99'999;
  }

  void onlyCharactersNearWhatIsShownHaveAPlace() {
    QFETCH(QString, field);
    QFETCH(int, length);
    QFETCH(int, caret);
    QFETCH(int, near);
    QFETCH(int, far);
    SetText(field, Digits(length));
    auto* ours = dynamic_cast<longcalc::AccessibleText*>(
        QAccessible::queryAccessibleInterface(Control(field)));
    QVERIFY(ours != nullptr);
    ours->setCursorPosition(caret);
    QVERIFY(!ours->characterRect(near).isEmpty());
    QVERIFY(ours->characterRect(far).isNull());
    const QRect all = ours->rangeRect(0, -1);
    QVERIFY(all.contains(ours->characterRect(near)));
    QVERIFY(all.width() > 0 && all.height() > 0);
    QVERIFY(ours->rangeRect(far, far + 1).isNull());
    int placed = 0;
    for (const auto& [start, end] : ours->rangesIn(all)) {
      QVERIFY2(far < start || far >= end, qPrintable(QString("%1 %2").arg(start).arg(end)));
      placed += end - start;
    }
    QVERIFY(placed > 0 && placed < length);
  }

  // A range's rectangle covers its characters on each line it meets: a line ends where its last
  // character does, whether a line break or the field's end follows.
  void rangesCoverTheirCharacters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("characters");  // the offsets of the characters shown
    const QString memo = QStringLiteral("Memo1");
    const QString lines = QStringLiteral("ab\ncd");
    QTest::newRow("line edit: all")
        << QString("Edit4") << QString("ab cd") << 0 << 5 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("memo: first line with its break") << memo << lines << 0 << 3 << QList<int>{0, 1};
    QTest::newRow("memo: across the break") << memo << lines << 1 << 4 << QList<int>{1, 3};
    QTest::newRow("memo: last line") << memo << lines << 3 << 5 << QList<int>{3, 4};
    QTest::newRow("memo: all") << memo << lines << 0 << 5 << QList<int>{0, 1, 3, 4};
    QTest::newRow("memo: an empty range at the start") << memo << lines << 0 << 0 << QList<int>{};
    QTest::newRow("memo: an empty range at the end") << memo << lines << 5 << 5 << QList<int>{};
  }

  void rangesCoverTheirCharacters() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, characters);
    SetText(field, text);
    auto* ours = dynamic_cast<longcalc::AccessibleText*>(
        QAccessible::queryAccessibleInterface(Control(field)));
    QVERIFY(ours != nullptr);
    QRect covered;
    for (const int offset : characters) covered |= ours->characterRect(offset);
    QCOMPARE(ours->rangeRect(start, end), covered);
  }

  // The runs of characters whose rectangles meet a box, one per line: each row's box is made of
  // the rectangles of the characters `first` to `last`, or only the right edge of them.
  void boundedRangesHoldTheCharactersInTheBox_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("right_edge");
    QTest::addColumn<QString>("runs");
    const QString memo = QStringLiteral("Memo1");
    const QString edit = QStringLiteral("Edit4");
    const QString letters = QStringLiteral("abcdef");
    // The memo shows one line: a line break ends the run.
    const QString lines = QStringLiteral("ab\ncd");
    QTest::newRow("line edit: one character") << edit << letters << 1 << 1 << false << "1 2";
    QTest::newRow("line edit: two characters") << edit << letters << 1 << 2 << false << "1 3";
    QTest::newRow("line edit: a character's right edge")
        << edit << letters << 1 << 1 << true << "1 2";
    QTest::newRow("line edit: the first character") << edit << letters << 0 << 0 << false << "0 1";
    QTest::newRow("line edit: the last character") << edit << letters << 5 << 5 << false << "5 6";
    // Past the field's right edge, where the field can tell no character, the run goes on to the
    // line's end.
    QTest::newRow("line edit: a text longer than the field")
        << edit << Digits(60) << 0 << 59 << false << "0 60";
    QTest::newRow("memo: one character") << memo << letters << 1 << 1 << false << "1 2";
    QTest::newRow("memo: a character's right edge") << memo << letters << 2 << 2 << true << "2 3";
    QTest::newRow("memo: two characters") << memo << lines << 0 << 1 << false << "0 2";
    // A line scrolled out of view, where the memo can tell no character, is given whole.
    QTest::newRow("memo: a line out of view")
        << memo << QString("ab\ncd\nef\ngh\nij") << 13 << 13 << false << "12 14";
  }

  void boundedRangesHoldTheCharactersInTheBox() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, right_edge);
    QFETCH(QString, runs);
    SetText(field, text);
    auto* ours = dynamic_cast<longcalc::AccessibleText*>(
        QAccessible::queryAccessibleInterface(Control(field)));
    QVERIFY(ours != nullptr);
    // The text's start in view.
    ours->setCursorPosition(0);
    QRect box;
    for (int offset = first; offset <= last; ++offset) box |= ours->characterRect(offset);
    if (right_edge) box.setLeft(box.right());
    QStringList found;
    for (const auto& [start, end] : ours->rangesIn(box)) {
      found << QString::number(start) + ' ' + QString::number(end);
    }
    QCOMPARE(found.join(", "), runs);
  }

  // Lines as the control shows them, a wrapped paragraph's included: every character of a line
  // stands on it, the next one below, and the character that ends a wrapped line is as wide as
  // it is within a line. The texts are of the BMP, where offsets and QString indexes agree.
  void linesAreTheLinesShown_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");
    const QString words = QStringLiteral("abc def ghi jkl mno pqr stu vwx yz abc def ghi jkl mno");
    const QString memo = QStringLiteral("Memo1");
    QTest::newRow("memo: wrapped words") << memo << words << true;
    QTest::newRow("memo: wrapped digits") << memo << Digits(60) << true;
    QTest::newRow("memo: a wrapped paragraph and a short one") << memo << words + "\nab" << true;
    QTest::newRow("line edit: one line however long") << QString("Edit4") << words << false;
  }

  void linesAreTheLinesShown() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, wraps);
    SetText(field, text);
    QAccessibleTextInterface* t = TextOf(field);
    QVERIFY(t != nullptr);
    const int count = t->characterCount();
    auto top = [t](int offset) { return t->characterRect(offset).top(); };
    int lines = 0;
    for (int start = 0; start < count; ++lines) {
      int from = -5;
      int to = -5;
      t->textAtOffset(start, QAccessible::LineBoundary, &from, &to);
      QCOMPARE(from, start);
      QVERIFY(to > from && to <= count);
      for (int offset = from; offset < to; ++offset) QCOMPARE(top(offset), top(from));
      if (to < count) QVERIFY(top(to) > top(from));
      // The same character within a line, where it reaches from one caret to the next.
      const int last = to - 1;
      for (int other = 0; other + 1 < count && text[last] != u'\n'; ++other) {
        if (other == last || text[other] != text[last] || top(other + 1) != top(other)) continue;
        QVERIFY2(std::abs(t->characterRect(last).width() - t->characterRect(other).width()) <= 1,
                 qPrintable(QString("characters %1 and %2").arg(last).arg(other)));
        break;
      }
      start = to;
    }
    QCOMPARE(lines > 1, wraps);
  }

  // A client may ask any object for a child at any index: outside the children it gets none.
  // Qt's own scroll area indexes its list of children unchecked.
  void everyObjectRefusesIndexesOutsideItsChildren() {
    std::vector<QAccessibleInterface*> objects{QAccessible::queryAccessibleInterface(form_.get())};
    QStringList seen;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      QAccessibleInterface* iface = objects[i];
      const int count = iface->childCount();
      const QString name = iface->object() ? iface->object()->objectName() : QString();
      seen << name;
      for (const int index : {-1, count, count + 1, std::numeric_limits<int>::max()}) {
        QVERIFY2(
            iface->child(index) == nullptr,
            qPrintable(QString("%1 gives a child at %2 of %3").arg(name).arg(index).arg(count)));
      }
      for (int index = 0; index < count; ++index) {
        QAccessibleInterface* child = iface->child(index);
        QVERIFY2(child != nullptr, qPrintable(QString("%1 has no child %2").arg(name).arg(index)));
        QCOMPARE(iface->indexOfChild(child), index);
        objects.push_back(child);
      }
    }
    for (const char* name : {"scrollArea", "qt_scrollarea_viewport", "client", "Memo1", "Edit1",
                             "Label4", "Button1"}) {
      QVERIFY2(seen.contains(name), name);
    }
  }

  // Shift+F10 opens a field's context menu as the Menu key does, in the system's language.
  void shiftF10OpensTheContextMenu_data() {
    QTest::addColumn<QString>("field");
    for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Memo1"}) {
      QTest::newRow(field) << field;
    }
  }

  void shiftF10OpensTheContextMenu() {
    QFETCH(QString, field);
    QWidget* control = Control(field);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList captions;
    // A caption is followed by its shortcut after a tab.
    for (const QAction* action : menu->actions()) captions << action->text().section(u'\t', 0, 0);
    menu->close();
    QVERIFY2(captions.contains("&Отменить действие") && captions.contains("Выделить всё"),
             qPrintable(captions.join(", ")));
    // Shift alone with F10, or F10 without it, opens nothing.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
      QTest::keyClick(control, Qt::Key_F10, modifiers);
      QTest::qWait(20);
      QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }
  }

  // Pressed on the window, as a keyboard does, the key first meets the shortcuts: no Shift+F10
  // of the application may take it from the field, before the menu opens or while it is open.
  void shiftF10IsTheFieldsBeforeAnyShortcut() {
    QWidget* control = Control("Edit1");
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QShortcut shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), form_.get());
    shortcut.setContext(Qt::ApplicationShortcut);
    QSignalSpy taken(&shortcut, &QShortcut::activated);
    QTest::keyClick(form_->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    QApplication::activePopupWidget()->close();
    QCOMPARE(taken.count(), 0);
  }

  void windowIsAFrameNamedByItsTitle() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), "Form1");
    // The banner says what the window does; a screen reader speaks it after the title.
    QCOMPARE(iface->text(QAccessible::Description), "сложение/умножение чисел");
  }

  // What assistive technologies hear while the focus moves: the focus update of the control that
  // gains it, and no caret or selection update of a control without the focus, nor of the one
  // gaining it before its focus update. Each row starts with the focus in the first number, its
  // text selected, and presses keys on the control that has the focus.
  void focusMovesWithoutSelectionUpdates_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Tab from a selected field to the next")
        << "Edit1" << QList<int>{Qt::Key_Tab} << "Edit2";
    QTest::newRow("Shift+Tab back") << "Edit2" << QList<int>{Qt::Key_Backtab} << "Edit1";
    QTest::newRow("Tab from a field to a button")
        << "Edit3" << QList<int>{Qt::Key_Tab} << "Button1";
    QTest::newRow("Tab from a button to a field")
        << "Button2" << QList<int>{Qt::Key_Tab} << "Edit4";
    // "очистить" empties both numbers, then the first takes the focus.
    QTest::newRow("clear") << "Button3" << QList<int>{Qt::Key_Space} << "Edit1";
  }

  void focusMovesWithoutSelectionUpdates() {
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    Edit("Edit1")->setText("12");
    Edit("Edit2")->setText("34");
    Control(start)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Control(start));
    Announcements().clear();
    for (const int key : keys) Press(Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), Control(focused));
    std::vector<Announcement> focus = AnnouncementsOf(QAccessible::Focus, focused);
    QCOMPARE(focus.size(), std::size_t{1});
    QStringList heard;
    bool focus_heard = false;
    for (const Announcement& announcement : Announcements()) {
      const bool selection = announcement.type == QAccessible::TextSelectionChanged ||
                             announcement.type == QAccessible::TextCaretMoved;
      if (selection && !(focus_heard && announcement.object == focused)) {
        heard << announcement.object;
      }
      focus_heard = focus_heard || announcement.type == QAccessible::Focus;
    }
    QVERIFY2(heard.isEmpty(), qPrintable("caret or selection updates of " + heard.join(", ")));
    // The field is presented with the selection it has.
    if (auto* field = qobject_cast<QLineEdit*>(Control(focused)); field && start != "Button3") {
      QCOMPARE(field->selectedText(), field->text());
    }
  }

  // Once the focus is presented, the caret and selection of the focused field are heard as they
  // change: typing, selecting and moving the caret are not dropped.
  void focusedFieldTellsItsCaretAndSelection() {
    QCOMPARE(Press(Qt::Key_Tab), "Edit2");
    Announcements().clear();
    QTest::keyClick(Control("Edit2"), Qt::Key_Home);
    QTest::keyClick(Control("Edit2"), Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(!AnnouncementsOf(QAccessible::TextCaretMoved, "Edit2").empty());
    QVERIFY(!AnnouncementsOf(QAccessible::TextSelectionChanged, "Edit2").empty());
  }

  // A menu opened from the keyboard, by Shift+F10 or the Menu key, opens with the item chosen that
  // Down chooses, the first that can be chosen, and the item's focus update comes at once. With
  // the mouse, no item is chosen. Nothing is on the clipboard; a field written by the program has
  // nothing to undo.
  void keyboardMenuOpensOnItsFirstItem_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("first");
    QTest::newRow("selected text: cut") << "Edit1"
                                        << "12" << true << "&Вырезать";
    QTest::newRow("text, none selected: select all") << "Edit1"
                                                     << "12" << false << "Выделить всё";
    QTest::newRow("the memo: select all") << "Memo1"
                                          << "" << false << "Выделить всё";
    QTest::newRow("an empty field: nothing to choose") << "Edit2"
                                                       << "" << false << "";
  }

  void keyboardMenuOpensOnItsFirstItem() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(QString, first);
    QWidget* control = Control(field);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      edit->setText(text);
      if (selected) edit->selectAll();
    }
    for (const bool shift_f10 : {true, false}) {
      Announcements().clear();
      if (shift_f10) {
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
      } else {
        QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                   control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &menu_key);
      }
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      const QAction* chosen = menu->activeAction();
      QCOMPARE(chosen ? chosen->text().section(u'\t', 0, 0) : QString(), first);
      std::vector<Announcement> focus = AnnouncementsOf(QAccessible::Focus, menu->objectName());
      QCOMPARE(focus.size(), first.isEmpty() ? std::size_t{0} : std::size_t{1});
      menu->close();
      QTRY_COMPARE(QApplication::focusWidget(), control);
    }
    // The mouse's menu event goes to the memo's viewport, the area clicked.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* clicked = area ? area->viewport() : control;
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            clicked->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(clicked, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->activeAction(), nullptr);
    menu->close();
  }

  // Text queries as a screen reader makes them, by offset and boundary. Each row's text is
  // written into the notes field, which keeps spaces; offset -2 stands for the caret, which
  // setText leaves at the end.
  void fieldTextIsQueriedAtEveryOffset_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("step");  // -1 before, 0 at, 1 after the offset
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int chars = QAccessible::CharBoundary;
    const int words = QAccessible::WordBoundary;
    const int sentences = QAccessible::SentenceBoundary;
    const int lines = QAccessible::LineBoundary;
    QTest::newRow("word at the end of 123") << "123" << 3 << words << 0 << "123" << 0 << 3;
    QTest::newRow("word at the end of 20 digits")
        << Digits(20) << 20 << words << 0 << Digits(20) << 0 << 20;
    QTest::newRow("sentence at the end") << "123" << 3 << sentences << 0 << "123" << 0 << 3;
    QTest::newRow("line at the end") << "123" << 3 << lines << 0 << "123" << 0 << 3;
    QTest::newRow("word at the caret") << "123" << -2 << words << 0 << "123" << 0 << 3;
    QTest::newRow("character at the end is empty") << "123" << 3 << chars << 0 << "" << 3 << 3;
    QTest::newRow("character before the end") << "123" << 3 << chars << -1 << "3" << 2 << 3;
    QTest::newRow("character after the last") << "123" << 2 << chars << 1 << "" << 3 << 3;
    QTest::newRow("character past the end") << "123" << 3 << chars << 1 << "" << -1 << -1;
    QTest::newRow("character before the start") << "123" << 0 << chars << -1 << "" << -1 << -1;
    QTest::newRow("word after the end") << "123" << 3 << words << 1 << "" << -1 << -1;
    // A word runs from its start to the next word's start, as AT-SPI's word does.
    QTest::newRow("second word from the first") << "12 345" << 0 << words << 1 << "345" << 3 << 6;
    QTest::newRow("word before the end of two") << "12 345" << 6 << words << -1 << "12 " << 0 << 3;
    QTest::newRow("word holds the space after it")
        << "12 345" << 2 << words << 0 << "12 " << 0 << 3;
    QTest::newRow("word holds the punctuation after it")
        << "ab cd. Ef gh" << 5 << words << 0 << "cd. " << 3 << 7;
    QTest::newRow("word after a word with punctuation")
        << "ab cd. Ef gh" << 3 << words << 1 << "Ef " << 7 << 10;
    QTest::newRow("text before the first word") << "  ab" << 0 << words << 0 << "  " << 0 << 2;
    QTest::newRow("word in the middle") << "12 345" << 4 << words << 0 << "345" << 3 << 6;
    QTest::newRow("word in an empty field") << "" << 0 << words << 0 << "" << 0 << 0;
    QTest::newRow("character in an empty field") << "" << 0 << chars << 0 << "" << 0 << 0;
    QTest::newRow("line in an empty field") << "" << 0 << lines << 0 << "" << 0 << 0;
    QTest::newRow("offset beyond the text") << "123" << 4 << words << 0 << "" << -1 << -1;
    QTest::newRow("negative offset") << "123" << -1 << chars << 0 << "" << -1 << -1;
  }

  void fieldTextIsQueriedAtEveryOffset() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(int, step);
    QFETCH(QString, found);
    QFETCH(int, start);
    QFETCH(int, end);
    Edit("Edit4")->setText(text);
    QAccessibleTextInterface* iface = TextOf("Edit4");
    QVERIFY(iface != nullptr);
    const auto type = QAccessible::TextBoundaryType(boundary);
    int found_start = -5;
    int found_end = -5;
    const QString answer =
        step < 0   ? iface->textBeforeOffset(offset, type, &found_start, &found_end)
        : step > 0 ? iface->textAfterOffset(offset, type, &found_start, &found_end)
                   : iface->textAtOffset(offset, type, &found_start, &found_end);
    QCOMPARE(answer, found);
    QCOMPARE(found_start, start);
    QCOMPARE(found_end, end);
  }

  // Edit1 after an input method typed "😀5" and then erased UTF-16 unit 0, the emoji's high half:
  // the field begins with a lone low surrogate, which is a character of its own. Qt erases from
  // the front of a string by moving its data pointer, so the erased high half still lies just
  // before the text; an offset must never pair the first unit with it.
  void aLowHalfLeftFirstIsACharacter_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("answer");
    const QString low = QString(QChar(0xDE00));
    QTest::newRow("caret") << "caret"
                           << "0";
    QTest::newRow("selection of all") << "select all"
                                      << "0 2";
    QTest::newRow("character at 0") << "at char" << low + " 0 1";
    QTest::newRow("character count") << "count"
                                     << "2";
  }

  void aLowHalfLeftFirstIsACharacter() {
    QFETCH(QString, query);
    QFETCH(QString, answer);
    QLineEdit* edit = Edit("Edit1");
    edit->clear();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("😀5"));
    QApplication::sendEvent(edit, &typed);
    QInputMethodEvent erase;
    erase.setCommitString(QString(), -3, 1);
    QApplication::sendEvent(edit, &erase);
    QCOMPARE(edit->text(), QString(QChar(0xDE00)) + u'5');
    QAccessibleTextInterface* t = TextOf("Edit1");
    QVERIFY(t != nullptr);
    QString got;
    if (query == "caret") {
      QTest::keyClick(edit, Qt::Key_Home);
      got = QString::number(t->cursorPosition());
    }
    if (query == "select all") {
      edit->selectAll();
      int start = -5;
      int end = -5;
      t->selection(0, &start, &end);
      got = QString::number(start) + ' ' + QString::number(end);
    }
    if (query == "at char") {
      int start = -5;
      int end = -5;
      got = t->textAtOffset(0, QAccessible::CharBoundary, &start, &end);
      got += ' ' + QString::number(start) + ' ' + QString::number(end);
    }
    if (query == "count") got = QString::number(t->characterCount());
    QCOMPARE(got, answer);
  }

  // A screen reader splits a line where its attribute runs end: one run covers a field's text,
  // from any offset, the end included.
  void attributeRunCoversTheFieldText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("4 digits") << "5535";
    QTest::newRow("20 digits") << Digits(20);
    QTest::newRow("empty") << "";
  }

  void attributeRunCoversTheFieldText() {
    QFETCH(QString, text);
    Edit("Edit2")->setText(text);
    QAccessibleTextInterface* iface = TextOf("Edit2");
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->characterCount(), text.size());
    for (int offset = 0; offset <= text.size(); ++offset) {
      int start = -5;
      int end = -5;
      iface->attributes(offset, &start, &end);
      QCOMPARE(start, 0);
      QCOMPARE(end, text.size());
    }
  }

  // A screen reader presents no change of a control that is not focused, but speaks a
  // notification that is shown: the message line is one, and each new message shows it again.
  void refusalShowsTheMessageLineAgain_data() { messageLineIsAnnouncedWhenItChanges_data(); }

  void refusalShowsTheMessageLineAgain() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(QString, message);
    Edit("Edit1")->setText(first);
    Edit("Edit2")->setText(second);
    // The screen reader has met the line while it was empty.
    MeetAll(QAccessible::queryAccessibleInterface(form_.get()));
    Announcements().clear();
    QTest::mouseClick(Control(button), Qt::LeftButton);
    std::vector<Announcement> shown = AnnouncementsOf(QAccessible::ObjectShow, "Label4");
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].name, message);
    QCOMPARE(shown[0].heard, message);

    // The same refusal again leaves the message as it stands, and tells it again.
    Announcements().clear();
    QTest::mouseClick(Control(button), Qt::LeftButton);
    shown = AnnouncementsOf(QAccessible::ObjectShow, "Label4");
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].name, message);
    QCOMPARE(shown[0].heard, message);
    QVERIFY(AnnouncementsOf(QAccessible::NameChanged, "Label4").empty());
    QVERIFY(AnnouncementsOf(QAccessible::ObjectShow, "longcalc-announcement").empty());

    // Clearing the message is no news either.
    Announcements().clear();
    QTest::keyClick(Control("Edit1"), Qt::Key_Backspace);
    QCOMPARE(qobject_cast<QLabel*>(Control("Label4"))->text(), "");
    QVERIFY(AnnouncementsOf(QAccessible::ObjectShow, "Label4").empty());
  }

  // A screen reader presents no change of the result field, which has no focus: each calculation
  // announces its result, named by the result's label, as a notification shown.
  void resultIsAnnouncedOnceWithItsLabel_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message_before");
    QTest::addColumn<QString>("announced");
    QTest::newRow("product") << "12"
                             << "34"
                             << "Button1"
                             << ""
                             << "результат 408";
    QTest::newRow("sum") << "12"
                         << "34"
                         << "Button2"
                         << ""
                         << "результат 46";
    QTest::newRow("empty operands") << ""
                                    << ""
                                    << "Button1"
                                    << ""
                                    << "результат 0";
    // A message left by an earlier refusal stays on screen, and is not announced again.
    QTest::newRow("sum after a refused product")
        << RefusedFirst() << RefusedSecond() << "Button2"
        << longcalc::ToQString(longcalc::kProductTooLong) << "результат 12346913480236913479";
  }

  void resultIsAnnouncedOnceWithItsLabel() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(QString, message_before);
    QFETCH(QString, announced);
    // An earlier result, other than every row's, that the screen reader has heard and holds.
    Edit("Edit1")->setText("5");
    Edit("Edit2")->setText("5");
    QTest::mouseClick(Control("Button1"), Qt::LeftButton);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    MeetAll(window);
    QCOMPARE(Meet(window->child(window->childCount() - 1)), "результат 25");
    Edit("Edit1")->setText(first);
    Edit("Edit2")->setText(second);
    if (!message_before.isEmpty()) QTest::mouseClick(Control("Button1"), Qt::LeftButton);
    QCOMPARE(Label("Label4")->text(), message_before);
    // The same result twice is announced twice: the user asked twice.
    for (int press = 0; press < 2; ++press) {
      Announcements().clear();
      QTest::mouseClick(Control(button), Qt::LeftButton);
      const std::vector<Announcement> shown =
          AnnouncementsOf(QAccessible::ObjectShow, "longcalc-announcement");
      QCOMPARE(shown.size(), std::size_t{1});
      QCOMPARE(shown[0].name, announced);
      QCOMPARE(shown[0].heard, announced);
      QVERIFY(AnnouncementsOf(QAccessible::ObjectShow, "Label4").empty());
      QCOMPARE(Label("Label4")->text(), message_before);
      QCOMPARE("результат " + Edit("Edit3")->text(), announced);
    }
    // The announcement is the window's last child to a screen reader, a notification that
    // nothing draws.
    QAccessibleInterface* last = window->child(window->childCount() - 1);
    QVERIFY(last != nullptr);
    QCOMPARE(last->role(), QAccessible::Notification);
    QCOMPARE(last->text(QAccessible::Name), announced);
    QCOMPARE(last->parent(), window);
    QCOMPARE(last->childCount(), 0);
    QCOMPARE(last->child(0), nullptr);
    QCOMPARE(last->indexOfChild(window), -1);
    QCOMPARE(window->indexOfChild(last), window->childCount() - 1);
    QVERIFY(last->rect().isEmpty());
  }

  // A result longer than its field is shown from its first digit, where a reader starts.
  void resultsAreShownFromTheirFirstDigit_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("result") << "Edit3";
    QTest::newRow("previous result") << "Edit5";
  }

  void resultsAreShownFromTheirFirstDigit() {
    QFETCH(QString, field);
    Edit("Edit1")->setText(Digits(19));
    Edit("Edit2")->setText(Digits(16));
    // The second product is copied into the previous result.
    QTest::mouseClick(Control("Button1"), Qt::LeftButton);
    QTest::mouseClick(Control("Button1"), Qt::LeftButton);
    QCOMPARE(Edit("Edit5")->text().size(), 34);
    QLineEdit* shown = Edit(field);
    QVERIFY(QFontMetrics(shown->font()).horizontalAdvance(shown->text()) > shown->width());
    QAccessibleTextInterface* iface = TextOf(field);
    // A line edit scrolls its text when it paints.
    shown->repaint();
    // Just inside the frame, left of the first digit's middle.
    const QPoint left_edge = shown->mapToGlobal(QPoint(2, shown->height() / 2));
    QCOMPARE(iface->offsetAtPoint(left_edge), 0);
  }

  // A number typed with a digit-group space and multiplied, then the other two commands, all from
  // the keyboard alone.
  void keyboardAloneRunsEveryCommand() {
    Type("12 345");
    QCOMPARE(Edit("Edit1")->text(), "12345");
    QCOMPARE(Press(Qt::Key_Tab), "Edit2");
    Type("6789");
    QCOMPARE(Press(Qt::Key_Tab), "Edit3");
    QCOMPARE(Press(Qt::Key_Tab), "Button1");
    QCOMPARE(Press(Qt::Key_Space), "Button1");
    QCOMPARE(Edit("Edit3")->text(), "83810205");
    QCOMPARE(Edit("Edit5")->text(), "0");

    QCOMPARE(Press(Qt::Key_Tab), "Button2");
    QCOMPARE(Press(Qt::Key_Space), "Button2");
    QCOMPARE(Edit("Edit3")->text(), "19134");
    QCOMPARE(Edit("Edit5")->text(), "83810205");

    QCOMPARE(Press(Qt::Key_Tab), "Edit4");
    Type("see 12345");
    QCOMPARE(Press(Qt::Key_Tab), "Edit5");
    QCOMPARE(Press(Qt::Key_Tab), "Button3");
    // The caret goes into the first number, emptied.
    QCOMPARE(Press(Qt::Key_Space), "Edit1");
    QCOMPARE(Edit("Edit1")->text(), "");
    QCOMPARE(Edit("Edit2")->text(), "");
    QCOMPARE(Edit("Edit4")->text(), "see 12345");

    // A refused input, then a correction, without leaving the keyboard.
    QCOMPARE(Press(Qt::Key_Backtab), "Memo1");
    QCOMPARE(Press(Qt::Key_Tab), "Edit1");
    QCOMPARE(Press(Qt::Key_Tab), "Edit2");
    Type(Digits(longcalc::kMaxAddendChars + 1));
    QCOMPARE(Press(Qt::Key_Tab), "Edit3");
    QCOMPARE(Press(Qt::Key_Tab), "Button1");
    QCOMPARE(Press(Qt::Key_Tab), "Button2");
    QCOMPARE(Press(Qt::Key_Space), "Button2");
    QCOMPARE(qobject_cast<QLabel*>(Control("Label4"))->text(),
             longcalc::ToQString(longcalc::kSecondAddendTooLong));
  }

 private:
  QWidget* Control(const QString& name) const {
    auto* control = form_->findChild<QWidget*>(name);
    if (control == nullptr) qFatal("no control named %s", qPrintable(name));
    return control;
  }

  QLineEdit* Edit(const QString& name) const { return qobject_cast<QLineEdit*>(Control(name)); }

  QLabel* Label(const QString& name) const { return qobject_cast<QLabel*>(Control(name)); }

  // The text of a line edit or of the memo.
  void SetText(const QString& name, const QString& text) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(name))) {
      memo->setPlainText(text);
    } else {
      Edit(name)->setText(text);
    }
  }

  QString TextOf(const QString& name, std::nullptr_t) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(name))) return memo->toPlainText();
    return Edit(name)->text();
  }

  QString SelectedText(const QString& name) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(name))) {
      return memo->textCursor().selectedText();
    }
    return Edit(name)->selectedText();
  }

  // The caret's rectangle on the screen.
  QRect CaretRect(const QString& name) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(name))) {
      return memo->cursorRect().translated(memo->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QLineEdit* edit = Edit(name);
    return edit->inputMethodQuery(Qt::ImCursorRectangle)
        .toRect()
        .translated(edit->mapToGlobal(QPoint(0, 0)));
  }

  QAccessibleTextInterface* TextOf(const QString& name) const {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(name));
    return iface ? iface->textInterface() : nullptr;
  }

  // Types into the focused control.
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

  // Presses a key in the focused control, as a keyboard sends it, and gives the name of the control
  // that has the focus afterwards.
  static QString Press(Qt::Key key) {
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString("(nothing)");
  }

  std::unique_ptr<longcalc::TForm1> form_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
