// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the stress tests: a thread with a small stack.

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>


namespace tavimo::testing {

// Runs `work` on a thread with a stack of `stackBytes` and waits for it. An
// exception thrown by `work` is rethrown here.
inline void RunOnStack(std::size_t stackBytes, const std::function<void()>& work) {
  struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
  } job{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (pthread_attr_setstacksize(&attributes, stackBytes) != 0) {
    pthread_attr_destroy(&attributes);
    throw std::runtime_error("cannot set the thread's stack size");
  }
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        Job& j = *static_cast<Job*>(argument);
        try {
          (*j.work)();
        } catch (...) {
          j.failure = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

inline constexpr std::size_t kOneMiB = std::size_t{1} << 20;

}  // namespace tavimo::testing
