// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Switches the C and C++ locales to one whose decimal separator is a comma,
// for tests that show a conversion does not follow the C library's locale.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <optional>
#include <string>

namespace tavimo::testing {

// Names of comma locales that may be installed; the build tree holds a
// generated de_DE.UTF-8 under TAVIMO_TEST_LOCPATH when localedef was there.
inline constexpr const char* kCommaLocaleNames[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8",
                                                     "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"};

inline bool HasCommaRadix() {
  const std::lconv* conventions = std::localeconv();
  return conventions != nullptr && std::strcmp(conventions->decimal_point, ",") == 0;
}

// Finds a comma locale name that setlocale accepts, trying the generated
// locales as a fallback. Leaves the C locale as "C".
inline std::optional<std::string> FindCommaLocale() {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
#ifdef TAVIMO_TEST_LOCPATH
      setenv("LOCPATH", TAVIMO_TEST_LOCPATH, 1);
#else
      break;
#endif
    }
    for (const char* name : kCommaLocaleNames) {
      if (std::setlocale(LC_ALL, name) != nullptr && HasCommaRadix()) {
        std::setlocale(LC_ALL, "C");
        return std::string(name);
      }
    }
  }
  std::setlocale(LC_ALL, "C");
  return std::nullopt;
}

// Puts the C library and the C++ global locale on a comma locale for its
// lifetime, then back on "C" and the classic locale.
class CommaLocaleScope {
 public:
  CommaLocaleScope() {
    std::optional<std::string> name = FindCommaLocale();
    if (!name) return;
    std::setlocale(LC_ALL, name->c_str());
    try {
      std::locale::global(std::locale(name->c_str()));
    } catch (const std::runtime_error&) {
      // The C locale alone still shows the point.
    }
    std::setlocale(LC_ALL, name->c_str());
    active_ = HasCommaRadix();
  }
  ~CommaLocaleScope() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
  CommaLocaleScope(const CommaLocaleScope&) = delete;
  CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace tavimo::testing
