// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into tavimo-cli to make memory run out on demand:
//
//   FAIL_AFTER=N   the first N allocations succeed
//   FAIL_EVERY=M   after those, every M-th allocation fails (default 1: all)
//   FAIL_TIMES=K   at most K allocations fail (default: no limit)
//   FAIL_REPORT=1  at exit, write "allocations: COUNT" to standard error
//
// Without FAIL_AFTER nothing fails. malloc, calloc and realloc are counted
// together; operator new comes through malloc.

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {

std::atomic<long long> calls{0};
long long failAfter = -1;  // -1: not read yet; -2: never fail
long long failEvery = 1;
long long failTimes = -1;
std::atomic<long long> failures{0};

long long ReadNumber(const char* name, long long fallback) {
  // getenv allocates nothing, so it is safe here.
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

bool ShouldFail() {
  if (failAfter == -1) {
    failEvery = ReadNumber("FAIL_EVERY", 1);
    if (failEvery < 1) failEvery = 1;
    failTimes = ReadNumber("FAIL_TIMES", -1);
    failAfter = ReadNumber("FAIL_AFTER", -2);
  }
  const long long call = calls.fetch_add(1, std::memory_order_relaxed) + 1;
  if (failAfter < 0 || call <= failAfter || (call - failAfter) % failEvery != 0) return false;
  return failTimes < 0 || failures.fetch_add(1) < failTimes;
}

__attribute__((destructor)) void Report() {
  if (ReadNumber("FAIL_REPORT", 0) == 0) return;
  char text[48] = "allocations: ";
  char digits[24];
  int n = 0;
  long long count = calls.load();
  do {
    digits[n++] = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count > 0);
  std::size_t length = 13;
  while (n > 0) text[length++] = digits[--n];
  text[length++] = '\n';
  [[maybe_unused]] const ssize_t written = write(2, text, length);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  if (ShouldFail()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  if (ShouldFail()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
  if (size != 0 && ShouldFail()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(pointer, size);
}

}  // extern "C"
