// SPDX-License-Identifier: GPL-3.0-or-later
#include "js_hooks.h"

// clang-format off
EM_JS(void, tavimo_js_lines, (int list, const char* text, int size), {
  if (Module.onLines) Module.onLines(list, UTF8ToString(text, size));
});
EM_JS(void, tavimo_js_status, (const char* text), {
  if (Module.onStatus) Module.onStatus(UTF8ToString(text));
});
EM_JS(void, tavimo_js_progress, (double position, double maximum), {
  if (Module.onProgress) Module.onProgress(position, maximum);
});
// clang-format on

namespace tavimo::web {

// The view need not end in a NUL, so its byte count goes along. UTF8ToString makes a JavaScript
// string before the call returns, so the caller may then reuse its buffer.
void SendLines(int list, std::string_view text) {
  tavimo_js_lines(list, text.data(), static_cast<int>(text.size()));
}
// Without a length, the text is read up to the first NUL, which c_str() supplies.
void SendStatus(const std::string& text) { tavimo_js_status(text.c_str()); }
void SendProgress(double position, double maximum) { tavimo_js_progress(position, maximum); }

}  // namespace tavimo::web
