// The page's C library has no renameat2. Its file system is the page's own
// memory, used by one thread, so nothing comes between the look and the
// rename. Given to the teacher's tools built for the page (app/CMakeLists.txt).
#pragma once
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1u
inline int renameat2(int, const char* from, int, const char* to, unsigned flags) {
  struct stat st {};
  if ((flags & RENAME_NOREPLACE) && ::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}
#endif
