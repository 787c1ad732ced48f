// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the program's texts as one JSON object, name to text, for the
// site's build: the pages read the same texts as the windows.

#include <cstdio>
#include <string_view>

#include "json_text.h"
#include "tavimo/texts.h"

int main() {
  tavimo::web::JsonObject texts;
  // One line per text of texts.h, listed from the header by the build.
#define TAVIMO_TEXT(name) texts.Text(#name, tavimo::texts::name);
#include "texts_table.inc"
#undef TAVIMO_TEXT
  const std::string json = texts.Close();
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
