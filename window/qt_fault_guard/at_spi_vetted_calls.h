#pragma once

// The calls that the AT-SPI guard (at_spi_guard.h) passes on to Qt's bridge, with the test that
// vetted each against the bridge: it makes the call on every object that declares it, with the
// arguments the guard lets through, and checks that the program lives, answers within 2 s,
// replies with the type the introspection declares, and changes no field unasked. A call that is
// declared but neither here nor answered by the guard is refused as not supported; a new Qt
// release that declares more shows it in tests/at_spi_hostile_test.py.
// Every test named here is a test_ method of tests/at_spi_hostile_test.py or of
// ../accessibility/tests/at_spi_test.py, which tests/at_spi_hostile_test.py checks. Some calls are
// declared only from Qt 6.8 on (DECLARED_FROM in tests/at_spi_hostile_test.py).

namespace longcalc {

struct VettedCall {
  const char* interface;  // after "org.a11y.atspi."
  const char* method;
  const char* test;
};

// Methods the bridge answers without declaring them, which clients call: the guard declares them
// in the object's introspection, with these signatures, where the bridge does not.
struct UndeclaredCall {
  const char* interface;
  const char* method;
  const char* in;
  const char* out;
};

inline constexpr UndeclaredCall kUndeclaredCalls[] = {
    // libatspi asks an object which interfaces it has, when its cache does not say.
    {"Accessible", "GetInterfaces", "", "as"},
};

inline constexpr VettedCall kVettedCalls[] = {
    // The guard answers an index outside the children itself.
    {"Accessible", "GetChildAtIndex", "test_no_object_gives_a_child_past_its_children"},
    {"Accessible", "GetChildren", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetIndexInParent", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetRelationSet", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetRole", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetRoleName", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetLocalizedRoleName", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetState", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetAttributes", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetApplication", "test_vetted_calls_reply_as_declared"},
    {"Accessible", "GetInterfaces", "test_vetted_calls_reply_as_declared"},
    {"Application", "GetLocale", "test_vetted_calls_reply_as_declared"},
    {"Component", "GetAccessibleAtPoint", "test_vetted_calls_reply_as_declared"},
    {"Component", "GetSize", "test_vetted_calls_reply_as_declared"},
    {"Component", "GetLayer", "test_vetted_calls_reply_as_declared"},
    {"Component", "GetMDIZOrder", "test_vetted_calls_reply_as_declared"},
    {"Component", "GrabFocus", "test_vetted_calls_reply_as_declared"},
    {"Component", "GetAlpha", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetText", "test_every_text_query_at_every_offset_answers"},
    {"Text", "SetCaretOffset", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetTextBeforeOffset", "test_every_text_query_at_every_offset_answers"},
    {"Text", "GetTextAtOffset", "test_every_text_query_at_every_offset_answers"},
    {"Text", "GetTextAfterOffset", "test_every_text_query_at_every_offset_answers"},
    // The guard refuses a granularity past paragraph.
    {"Text", "GetStringAtOffset", "test_every_text_query_at_every_offset_answers"},
    {"Text", "GetAttributeValue", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetAttributes", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetDefaultAttributes", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetOffsetAtPoint", "test_long_results_show_their_first_digit"},
    {"Text", "GetNSelections", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetSelection", "test_vetted_calls_reply_as_declared"},
    {"Text", "AddSelection", "test_vetted_calls_reply_as_declared"},
    {"Text", "RemoveSelection", "test_vetted_calls_reply_as_declared"},
    {"Text", "SetSelection", "test_vetted_calls_reply_as_declared"},
    {"Text", "GetAttributeRun", "test_attribute_runs_cover_the_text"},
    {"Text", "GetDefaultAttributeSet", "test_vetted_calls_reply_as_declared"},
    // The guard refuses a scroll type past anywhere; the bridge passes on the range alone.
    {"Text", "ScrollSubstringTo", "test_scrolling_to_a_substring_shows_it"},
    {"EditableText", "SetTextContents", "test_vetted_calls_reply_as_declared"},
    {"EditableText", "CutText", "test_vetted_calls_reply_as_declared"},
    {"EditableText", "DeleteText", "test_vetted_calls_reply_as_declared"},
    {"EditableText", "PasteText", "test_vetted_calls_reply_as_declared"},
    // The guard refuses an index outside the object's actions.
    {"Action", "GetDescription", "test_vetted_calls_reply_as_declared"},
    {"Action", "GetName", "test_vetted_calls_reply_as_declared"},
    {"Action", "GetKeyBinding", "test_vetted_calls_reply_as_declared"},
    {"Action", "GetActions", "test_vetted_calls_reply_as_declared"},
    {"Action", "DoAction", "test_vetted_calls_reply_as_declared"},
};

}  // namespace longcalc
