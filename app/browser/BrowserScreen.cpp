/*
 * Turns each call on the window's screen into one call of a C function that the page implements.
 * Only a field's text travels back: FieldText asks for it, the page takes room through PageBuffer
 * and writes there, and FieldText copies it out. That shared buffer is the only state kept here.
 */
#include "BrowserScreen.h"

#include <cstddef>

// The page's half (page-library.js). Every text goes as its UTF-8 bytes and their length.
extern "C" {
// The pointers come from string views, which promise no closing zero: the length alone ends a
// text. It counts bytes, not letters, so "für" has 4.
void quintaro_set_caption(const char* id, std::size_t length, const char* text,
                          std::size_t textLength);
void quintaro_set_visible(const char* id, std::size_t length, bool visible);
void quintaro_set_colour(const char* id, std::size_t length, int red, int green, int blue);
void quintaro_set_description(const char* id, std::size_t length, const char* text,
                              std::size_t textLength);
void quintaro_set_checked(const char* id, std::size_t length, bool checked);
void quintaro_show_page(const char* id, std::size_t length);
std::size_t quintaro_field_text(const char* id, std::size_t length);
void quintaro_empty_field(const char* id, std::size_t length);
void quintaro_focus(const char* id, std::size_t length);
void quintaro_start_timer(int milliseconds);
void quintaro_stop_timer();
void quintaro_announce(const char* text, std::size_t length);
}

namespace quintaro::browser {

namespace {

// Outlives PageBuffer, so the page can still write through the pointer it was given; holds one
// text at a time.
std::string buffer;

} // namespace

// The pointer is good only until the next call, whose resize may move the bytes.
char* PageBuffer(std::size_t size) {
    buffer.resize(size);
    return buffer.data();
}

void BrowserScreen::SetCaption(std::string_view control, std::string_view text) {
    quintaro_set_caption(control.data(), control.size(), text.data(), text.size());
}

void BrowserScreen::SetVisible(std::string_view control, bool visible) {
    quintaro_set_visible(control.data(), control.size(), visible);
}

void BrowserScreen::SetTextColour(std::string_view control, window::Colour colour) {
    quintaro_set_colour(control.data(), control.size(), colour.red, colour.green, colour.blue);
}

void BrowserScreen::SetDescription(std::string_view control, std::string_view text) {
    quintaro_set_description(control.data(), control.size(), text.data(), text.size());
}

void BrowserScreen::SetChecked(std::string_view control, bool checked) {
    quintaro_set_checked(control.data(), control.size(), checked);
}

void BrowserScreen::ShowPage(std::string_view page) {
    quintaro_show_page(page.data(), page.size());
}

std::string BrowserScreen::FieldText(std::string_view field) const {
    // Has to come before buffer is read: the text arrives there during this call, and only its
    // length is returned.
    const std::size_t length = quintaro_field_text(field.data(), field.size());
    // A copy, which the next text cannot overwrite. For "12" the length is 2; a length of 0 gives
    // an empty string, whatever buffer still holds.
    return buffer.substr(0, length);
}

void BrowserScreen::EmptyField(std::string_view field) {
    quintaro_empty_field(field.data(), field.size());
}

void BrowserScreen::FocusIfPossible(std::string_view control) {
    quintaro_focus(control.data(), control.size());
}

void BrowserScreen::StartTimer(int milliseconds) { quintaro_start_timer(milliseconds); }

void BrowserScreen::StopTimer() { quintaro_stop_timer(); }

void BrowserScreen::Announce(std::string_view message) {
    quintaro_announce(message.data(), message.size());
}

} // namespace quintaro::browser
