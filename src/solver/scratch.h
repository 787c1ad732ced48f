// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Working room for `count` values: on the stack up to N of them (a hand's
// usual needs), on the heap beyond. Not thread_local: glibc aborts when
// registering such an object's destructor meets an allocation failure,
// where a run must report out of memory instead. The values start unset.

#include <cstddef>
#include <memory>

namespace tavimo {

template <typename T, std::size_t N>
class Scratch {
 public:
  explicit Scratch(std::size_t count) : heap_(count <= N ? nullptr : new T[count]) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  T* get() noexcept { return heap_ ? heap_.get() : stack_.items; }

 private:
  // A union, so that the room on the stack is not initialised.
  union Stack {
    Stack() noexcept {}
    T items[N];
  } stack_;
  std::unique_ptr<T[]> heap_;
};

}  // namespace tavimo
