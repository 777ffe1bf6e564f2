// Starts a program with its address space limited, so that a test can see how
// the program meets memory that runs out:
//
//   address_space_limit BYTES PROGRAM [ARGS...]
//
// Exit status 125 when the limit cannot be set, 127 when PROGRAM cannot be
// started; otherwise PROGRAM's own.

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: address_space_limit BYTES PROGRAM [ARGS...]\n", stderr);
    return 125;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long long bytes = std::strtoull(argv[1], &end, 10);
  if (errno != 0 || end == argv[1] || *end != '\0') {
    std::fprintf(stderr, "address_space_limit: not a byte count: %s\n", argv[1]);
    return 125;
  }
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    std::perror("address_space_limit: setrlimit");
    return 125;
  }
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 127;
}
