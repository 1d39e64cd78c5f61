/*
 * Checks THTTPLabel, a label that highlights while the mouse is over it. The fixture makes a
 * visible form with one label on it and sets its normal colours, focused style and sound as the
 * program's forms do. It hooks all six focus events so each firing appends its name to fired_. The
 * tests call mouseEnter and mouseLeave directly and read back the current colours and style.
 * Whether the form is the active window selects the highlight, and a blank URL suppresses
 * highlighting unless setHighLightOnBlankURL is on.
 */
#include "app/http_label.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ui/handles.h"

namespace klipora {
namespace {

class HttpLabelTest : public testing::Test {
 protected:
  HttpLabelTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KliporaTestForm";
    // In later tests the class already exists, so registration fails. The result is ignored, and
    // the class from the first registration is used.
    RegisterClassW(&wc);
    form_.reset(CreateWindowExW(0, wc.lpszClassName, L"Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 300, 200, nullptr, nullptr, wc.hInstance, nullptr));
    label_ = std::make_unique<THTTPLabel>(
        ui::ControlArgs{form_.get(), {10, 10, 200, 20}, "Klipora im Netz"});
    // As the program's forms set every instance up.
    label_->setBGColorNormal(systemColor(COLOR_WINDOW));
    label_->setFontColorNormal(systemColor(COLOR_BTNTEXT));
    label_->setFontStyleHighlightFocused(fsUnderline);
    label_->setPlaySoundOnFocus(false);
    using Event = THTTPLabel::TNotifyEvent THTTPLabel::*;
    const std::pair<Event, const char*> events[] = {
        {&THTTPLabel::OnGetFocus, "GetFocus"},
        {&THTTPLabel::OnLooseFocus, "LooseFocus"},
        {&THTTPLabel::OnGetFocusWindowActive, "GetFocusActive"},
        {&THTTPLabel::OnLooseFocusWindowActive, "LooseFocusActive"},
        {&THTTPLabel::OnGetFocusWindowInActive, "GetFocusInActive"},
        {&THTTPLabel::OnLooseFocusWindowInActive, "LooseFocusInActive"},
    };
    // Each handler keeps its own copy of the name and ignores the label passed to it.
    for (const auto& [event, name] : events) {
      (*label_).*event = [this, name = std::string(name)](THTTPLabel&) { fired_.push_back(name); };
    }
  }

  ui::WindowHandle form_;
  // Declared after form_, so the label is destroyed before the form window it sits on.
  std::unique_ptr<THTTPLabel> label_;
  std::vector<std::string> fired_;
};

TEST_F(HttpLabelTest, DefaultsAtConstruction) {
  // A second label without the fixture's setup shows the constructor's defaults, which the fixture
  // overrides for label_.
  THTTPLabel plain({form_.get(), {0, 40, 100, 20}, "x"});
  EXPECT_FALSE(plain.HighLightOnBlankURL());
  EXPECT_EQ(plain.Url(), "");
  EXPECT_EQ(plain.BGColorNormal(), systemColor(COLOR_BACKGROUND));
  EXPECT_EQ(plain.BGColorHighlight(), systemColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(plain.FontColorNormal(), systemColor(COLOR_CAPTIONTEXT));
  EXPECT_EQ(plain.FontColHighlightFocused(), systemColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(plain.FontColHighlightNoneFocused(), systemColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(plain.FontStyleNormal(), 0u);
  EXPECT_EQ(plain.FontStyleHighlightFocused(), fsBold | fsUnderline);
  EXPECT_EQ(plain.FontStyleHighlightNoneFocused(), fsUnderline);
  EXPECT_FALSE(plain.ShowUrlAsHint());
  EXPECT_TRUE(plain.PlaySoundOnFocus());
  EXPECT_EQ(plain.formHandle(), form_.get());
}

TEST_F(HttpLabelTest, HoverHighlightsByTheFormsActiveStateAndFiresEventsInOrder) {
  // A URL is set so that hovering highlights.
  label_->setUrl("https://example.org/");
  SetActiveWindow(form_.get());
  ASSERT_EQ(GetActiveWindow(), form_.get());
  label_->mouseEnter();
  EXPECT_TRUE(label_->mouseOver());
  EXPECT_EQ(label_->currentTextColor(), GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(label_->currentBackground(), GetSysColor(COLOR_HIGHLIGHT));
  // The fixture set only underline as the focused style, replacing the default bold underline.
  EXPECT_EQ(label_->currentStyle(), fsUnderline);
  label_->mouseLeave();
  EXPECT_FALSE(label_->mouseOver());
  EXPECT_EQ(label_->currentTextColor(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(label_->currentBackground(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(label_->currentStyle(), 0u);
  // For an active form, the window-specific event fires before the general one, both on entering
  // and on leaving.
  EXPECT_EQ(fired_, (std::vector<std::string>{"GetFocusActive", "GetFocus", "LooseFocusActive",
                                              "LooseFocus"}));

  fired_.clear();
  // Deactivating the form switches the label to the highlight for an inactive window.
  SetActiveWindow(nullptr);
  ASSERT_NE(GetActiveWindow(), form_.get());
  label_->mouseEnter();
  // Not focused: the unfocused colour and style, the background stays.
  EXPECT_EQ(label_->currentTextColor(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(label_->currentBackground(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(label_->currentStyle(), fsUnderline);
  label_->mouseLeave();
  EXPECT_EQ(fired_, (std::vector<std::string>{"GetFocusInActive", "GetFocus", "LooseFocusInActive",
                                              "LooseFocus"}));
}

TEST_F(HttpLabelTest, WithoutUrlHighlightsOnlyWhenAskedTo) {
  SetActiveWindow(form_.get());
  label_->mouseEnter();
  // With no URL and the default setting, hovering keeps the normal colour and style.
  EXPECT_EQ(label_->currentTextColor(), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(label_->currentStyle(), 0u);
  label_->mouseLeave();
  label_->setHighLightOnBlankURL(true);
  label_->mouseEnter();
  // Once asked, a blank URL highlights as a set one does.
  EXPECT_EQ(label_->currentTextColor(), GetSysColor(COLOR_HIGHLIGHTTEXT));
}

TEST_F(HttpLabelTest, UrlBecomesTheHintWhenAsked) {
  label_->setShowUrlAsHint(true);
  // Turning the option on also turns ShowHint on.
  EXPECT_TRUE(label_->ShowHint());
  label_->setUrl("https://example.org/a");
  EXPECT_EQ(label_->Hint(), "https://example.org/a");
  label_->setShowUrlAsHint(false);
  EXPECT_FALSE(label_->ShowHint());
  label_->setUrl("https://example.org/b");
  // With the option off, a later URL does not replace the hint, which keeps the earlier one.
  EXPECT_EQ(label_->Hint(), "https://example.org/a");
}

}  // namespace
}  // namespace klipora
